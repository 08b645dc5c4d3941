#pragma once

#include <QWidget>

class LanguageTable;
class QLabel;
class QListWidget;
struct WatchReport;

// The bus's state as the controller last told it, and the bus events with their times: bus off,
// error passive and warning, restarts, error frames with their classes, the clock going back, the
// recording or the watch ending. The latest come first.
class WatchEventsPane : public QWidget {
    Q_OBJECT
public:
    explicit WatchEventsPane(const LanguageTable &language, QWidget *parent = nullptr);
    void setReport(const WatchReport &report);
    void languageChanged(const WatchReport &report);

private:
    const LanguageTable &m_language;
    QLabel *L_BusState = nullptr;
    QListWidget *LB_Events = nullptr;
    qint64 m_shownEvents = -1; // events and error frames shown, to refill only on a change
};
