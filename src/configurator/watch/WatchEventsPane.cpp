#include "WatchEventsPane.h"

#include "LanguageTable.h"
#include "WatchReport.h"
#include "WatchTexts.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>

WatchEventsPane::WatchEventsPane(const LanguageTable &language, QWidget *parent)
    : QWidget(parent), m_language(language)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    L_BusState = new QLabel(this);
    L_BusState->setObjectName(QStringLiteral("L_BusState"));
    LB_Events = new QListWidget(this);
    LB_Events->setObjectName(QStringLiteral("LB_Events"));
    LB_Events->setWordWrap(true);
    layout->addWidget(L_BusState);
    layout->addWidget(LB_Events, 1);
}

void WatchEventsPane::setReport(const WatchReport &report)
{
    L_BusState->setText(m_language.text(WatchTexts::BusStateLabel)
                            .arg(WatchReport::busStateText(report.busState, m_language)));
    const qint64 count = report.eventCount + report.errorFrames;
    if (count == m_shownEvents)
        return;
    m_shownEvents = count;
    QList<WatchReport::Event> events = report.events + report.errorFrameEvents;
    std::stable_sort(
        events.begin(), events.end(),
        [](const WatchReport::Event &a, const WatchReport::Event &b) { return a.timeUs > b.timeUs; });
    LB_Events->clear();
    for (const WatchReport::Event &event : events)
        LB_Events->addItem(WatchReport::clockText(event.timeUs) + QStringLiteral("  ") +
                           event.text(m_language));
}

void WatchEventsPane::languageChanged(const WatchReport &report)
{
    m_shownEvents = -1;
    setReport(report);
}
