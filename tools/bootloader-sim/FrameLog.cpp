/*
 * Collects frame outcomes with their times in arrival order and writes them out as JSON, one
 * object a line.
 */
#include "FrameLog.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

void FrameLog::add(double time, const FrameOutcome &outcome, std::optional<double> opened)
{
    m_entries.push_back({time, outcome, opened});
}

QByteArray FrameLog::toJsonLines() const
{
    QByteArray lines;
    for (const Entry &entry : m_entries) {
        const FrameOutcome &outcome = entry.outcome;
        // Times are rounded to whole microseconds, so 1.23456789 is written as 1.234568. Latin-1
        // maps each byte to one character, which keeps arbitrary line bytes distinguishable.
        QJsonObject object{
            {QStringLiteral("time"), std::round(entry.time * 1e6) / 1e6},
            {QStringLiteral("frame"), QString::fromLatin1(outcome.frame)},
            {QStringLiteral("answer"), QString::fromLatin1(outcome.answer)},
            {QStringLiteral("rx"), outcome.lineBytes},
            {QStringLiteral("tx"), int(outcome.answer.size())},
            {QStringLiteral("note"), outcome.note},
        };
        if (entry.opened)
            object.insert(QStringLiteral("opened"), std::round(*entry.opened * 1e6) / 1e6);
        // Compact form has no line breaks of its own, which keeps each entry on one line.
        lines += QJsonDocument(object).toJson(QJsonDocument::Compact);
        lines += '\n';
    }
    return lines;
}
