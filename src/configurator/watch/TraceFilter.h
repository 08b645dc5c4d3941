#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <utility>

// Which identifiers the trace shows: a list of identifiers and ranges in hexadecimal
// ("181, 200-2FF"), shown alone, or left out when the text starts with "!". An empty text shows
// every frame.
class TraceFilter {
public:
    static std::optional<TraceFilter> parse(const QString &text, QString &error);
    bool passes(quint32 id) const;
    bool isEmpty() const { return m_ranges.isEmpty(); }

private:
    QList<std::pair<quint32, quint32>> m_ranges;
    bool m_exclude = false;
};
