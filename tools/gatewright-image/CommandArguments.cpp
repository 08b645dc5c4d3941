/*
 * Sorts a command's arguments into paths, known flags, the help request and the first unknown
 * option, and leaves reporting to the caller.
 */
#include "CommandArguments.h"

#include "NamedConfiguration.h"

CommandArguments CommandArguments::parse(const QStringList &arguments, const QStringList &knownFlags)
{
    CommandArguments result;
    bool optionsEnded = false;
    for (const QString &argument : arguments) {
        // After "--" even "--force" is a path, and a lone "-" is one anywhere. Help does not stop
        // the loop.
        if (optionsEnded || !argument.startsWith(u'-') || argument == u"-")
            result.paths.append(NamedConfiguration::folder(argument));
        else if (argument == u"--")
            optionsEnded = true;
        else if (argument == u"--help" || argument == u"-h")
            result.help = true;
        else if (knownFlags.contains(argument))
            result.flags.insert(argument);
        else if (result.unknownOption.isEmpty())
            result.unknownOption = argument;
    }
    return result;
}
