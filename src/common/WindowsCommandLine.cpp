#include "WindowsCommandLine.h"

namespace {

constexpr QChar quote = u'"';

bool endsText(const QString &text, qsizetype at)
{
    return at >= text.size() || text.at(at).unicode() == 0;
}

bool isSeparator(QChar c)
{
    return c.unicode() >= 1 && c.unicode() <= 32;
}

// Skips separators and any pairs of double quotes that stand where an argument would begin.
qsizetype skipToArgument(const QString &text, qsizetype at)
{
    for (;;) {
        while (!endsText(text, at) && isSeparator(text.at(at)))
            ++at;
        if (!endsText(text, at + 1) && text.at(at) == quote && text.at(at + 1) == quote)
            at += 2;
        else
            return at;
    }
}

// Reads one argument starting at 'at' and returns the position just after it.
qsizetype readArgument(const QString &text, qsizetype at, QString &argument)
{
    while (!endsText(text, at) && !isSeparator(text.at(at))) {
        if (text.at(at) != quote) {
            argument += text.at(at++);
            continue;
        }
        ++at;
        while (!endsText(text, at) && text.at(at) != quote)
            argument += text.at(at++);
        if (!endsText(text, at))
            ++at;
    }
    return at;
}

} // namespace

QStringList WindowsCommandLine::split(const QString &text)
{
    QStringList arguments;
    qsizetype at = 0;
    for (;;) {
        at = skipToArgument(text, at);
        if (endsText(text, at))
            return arguments;
        QString argument;
        at = readArgument(text, at, argument);
        // Only a lone quote at the very end gives an empty argument; nothing can follow it.
        if (argument.isEmpty())
            return arguments;
        arguments.append(argument);
    }
}

QStringList WindowsCommandLine::arguments(const QString &processCommandLine)
{
    return split(processCommandLine).mid(1);
}
