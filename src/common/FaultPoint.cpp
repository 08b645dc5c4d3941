#include "FaultPoint.h"

#include "PlatformSignals.h"

#include <QByteArray>

void FaultPoint::reached(const char *step)
{
    static const QByteArray killAt = qgetenv("GATEWRIGHT_KILL_AT");
    if (killAt.isEmpty() || killAt != step)
        return;
    PlatformSignals::endAtOnce();
}

bool FaultPoint::fails(const QString &step)
{
    // Read each time: a test may ask for another failure in the same process.
    const QString failAt = qEnvironmentVariable("GATEWRIGHT_FAIL_AT");
    return !failAt.isEmpty() && failAt == step;
}
