#pragma once

#include "TrafficLine.h"

#include <QByteArray>
#include <QObject>
#include <deque>

// The traffic of a trial: the last frames in memory for the pane (bounded), and, when asked for,
// every line of the run as the text of a log file.
class TrafficLog : public QObject {
    Q_OBJECT
public:
    static constexpr int DefaultKept = 5000;

    explicit TrafficLog(QObject *parent = nullptr);

    void setKept(int lines) { m_kept = qMax(1, lines); }
    // Every line from now on is also kept as text, without bound: for a log file of a whole run.
    void keepAllText(bool keep) { m_keepAllText = keep; }

    void add(const TrafficLine &line);
    void clear();

    const std::deque<TrafficLine> &lines() const { return m_lines; }
    // The lines kept, or every line since keepAllText(true), one a line ending in '\n'.
    QByteArray text() const;

signals:
    void added(const TrafficLine &line);
    void cleared();

private:
    std::deque<TrafficLine> m_lines;
    QByteArray m_allText;
    int m_kept = DefaultKept;
    bool m_keepAllText = false;
};
