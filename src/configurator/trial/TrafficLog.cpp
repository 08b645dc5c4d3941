#include "TrafficLog.h"

TrafficLog::TrafficLog(QObject *parent) : QObject(parent) {}

void TrafficLog::add(const TrafficLine &line)
{
    m_lines.push_back(line);
    while (int(m_lines.size()) > m_kept)
        m_lines.pop_front();
    if (m_keepAllText)
        m_allText += line.text().toUtf8() + '\n';
    emit added(line);
}

void TrafficLog::clear()
{
    m_lines.clear();
    m_allText.clear();
    emit cleared();
}

QByteArray TrafficLog::text() const
{
    if (m_keepAllText)
        return m_allText;
    QByteArray text;
    for (const TrafficLine &line : m_lines)
        text += line.text().toUtf8() + '\n';
    return text;
}
