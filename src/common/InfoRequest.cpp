#include "InfoRequest.h"

#include "ProductIdentity.h"

#include <QTextStream>

#include <cstring>

InfoRequest::Kind InfoRequest::of(int argc, const char *const *argv)
{
    // Later arguments are not looked at: "tool file --help" gives None.
    if (argc < 2 || !argv[1])
        return None;
    const char *const argument = argv[1];
    if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0)
        return Help;
    if (std::strcmp(argument, "--version") == 0)
        return Version;
    return None;
}

QString InfoRequest::text(Kind kind, const QString &program, const QString &help, const QString &ownVersion)
{
    switch (kind) {
    case None:
        break;
    case Help:
        return help;
    case Version:
        if (!ownVersion.isEmpty())
            return QStringLiteral("%1 %2, Gatewright %3\n")
                .arg(program, ownVersion, ProductIdentity::version);
        return QStringLiteral("%1 (Gatewright) %2\n").arg(program, ProductIdentity::version);
    }
    return {};
}

void InfoRequest::answer(Kind kind, const QString &program, const QString &help, const QString &ownVersion)
{
    QTextStream out(stdout);
    out << text(kind, program, help, ownVersion);
}

bool InfoRequest::answerVersion(int argc, const char *const *argv, const QString &program)
{
    if (of(argc, argv) != Version)
        return false;
    answer(Version, program, {});
    return true;
}

QString InfoRequest::unknownOption(int argc, const char *const *argv, const QStringList &known)
{
    if (argc < 2 || !argv[1] || argv[1][0] != '-' || of(argc, argv) != None)
        return {};
    const QString option = QString::fromLocal8Bit(argv[1]);
    return known.contains(option) ? QString() : option;
}

void InfoRequest::refuse(const QString &program, const QString &option, const QString &help)
{
    const QString usage = help.left(help.indexOf(QLatin1String("\n\n")) + 1);
    QTextStream err(stderr);
    err << program << ": unknown option " << option << "\n" << usage << "Try \"" << program << " --help\".\n";
}
