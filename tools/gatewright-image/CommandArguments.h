#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

// The arguments of one gatewright-image command: its paths, the flags it knows, --help, and "--"
// ending the options.
struct CommandArguments {
    QStringList paths;
    QSet<QString> flags;
    bool help = false;
    QString unknownOption; // the first option the command does not know

    static CommandArguments parse(const QStringList &arguments, const QStringList &knownFlags);
};
