#include "InfoRequest.h"

#include "PlatformConsole.h"
#include "ProductIdentity.h"

#include <QTextStream>

#include <cstring>

InfoRequest::Kind InfoRequest::of(int argc, const char *const *argv)
{
    if (argc < 2 || !argv[1])
        return None;
    const char *const argument = argv[1];
    if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0)
        return Help;
    if (std::strcmp(argument, "--version") == 0)
        return Version;
    return None;
}

QString InfoRequest::text(Kind kind, const QString &program, const QString &help)
{
    switch (kind) {
    case None:
        break;
    case Help:
        return help;
    case Version:
        return QStringLiteral("%1 (Gatewright) %2\n").arg(program, ProductIdentity::version);
    }
    return {};
}

void InfoRequest::answer(Kind kind, const QString &program, const QString &help)
{
    // A window program started from a console has none of its own: the answer goes to the one it
    // was started from.
    PlatformConsole::useParentConsole();
    QTextStream out(stdout);
    out << text(kind, program, help);
}
