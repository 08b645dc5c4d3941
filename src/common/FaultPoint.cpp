#include "FaultPoint.h"

#include <QByteArray>

#include <csignal>

void FaultPoint::reached(const char *step)
{
    static const QByteArray killAt = qgetenv("GATEWRIGHT_KILL_AT");
    if (killAt.isEmpty() || killAt != step)
        return;
#ifdef SIGKILL
    std::raise(SIGKILL);
#else
    std::abort();
#endif
}
