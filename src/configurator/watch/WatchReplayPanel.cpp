#include "WatchReplayPanel.h"

#include "FileDialog.h"
#include "Icons.h"
#include "LanguageTable.h"
#include "LiveWatch.h"
#include "LogReplay.h"
#include "MessageBox.h"
#include "PictureButton.h"
#include "WatchTexts.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>

WatchReplayPanel::WatchReplayPanel(const LanguageTable &language, QWidget *parent)
    : QWidget(parent), m_language(language)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    Btn_Replay = new PictureButton(Icons::icon(Icons::Kind::Open), QString(), this);
    Btn_Replay->setObjectName(QStringLiteral("Btn_Replay"));
    Btn_Replay->setMinimumSize(120, 28);
    Btn_Replay->setAutoDefault(false);
    connect(Btn_Replay, &QPushButton::clicked, this, &WatchReplayPanel::Btn_ReplayClick);
    CB_ReplaySpeed = new QComboBox(this);
    CB_ReplaySpeed->setObjectName(QStringLiteral("CB_ReplaySpeed"));
    row->addWidget(Btn_Replay);
    row->addWidget(CB_ReplaySpeed);
    Set_Lang();
    setWatch(nullptr, QString(), QString());
}

WatchReplayPanel::~WatchReplayPanel() = default;

void WatchReplayPanel::Set_Lang()
{
    Btn_Replay->setText(m_language[WatchTexts::Replay]);
    Btn_Replay->setToolTip(m_language[WatchTexts::ReplayHint]);
    const int speed = std::max(0, CB_ReplaySpeed->currentIndex());
    CB_ReplaySpeed->clear();
    CB_ReplaySpeed->addItem(m_language[WatchTexts::ReplayLogTiming], 1.0);
    CB_ReplaySpeed->addItem(QStringLiteral("2\u00D7"), 2.0);
    CB_ReplaySpeed->addItem(QStringLiteral("10\u00D7"), 10.0);
    CB_ReplaySpeed->addItem(m_language[WatchTexts::ReplayAsFast], 0.0);
    CB_ReplaySpeed->setCurrentIndex(speed);
    CB_ReplaySpeed->setToolTip(m_language[WatchTexts::ReplayHint]);
}

void WatchReplayPanel::setWatch(LiveWatch *watch, const QString &folder, const QString &logFilter)
{
    if (!watch && replaying())
        stop();
    m_watch = watch;
    m_folder = folder;
    m_logFilter = logFilter;
    Btn_Replay->setEnabled(m_watch && m_watch->isRunning() && !replaying());
    CB_ReplaySpeed->setEnabled(!replaying());
}

bool WatchReplayPanel::replaying() const
{
    return m_replay && m_replay->isRunning();
}

void WatchReplayPanel::stop()
{
    if (replaying())
        m_replay->stop();
}

QString WatchReplayPanel::progressText() const
{
    if (!m_replay)
        return {};
    return m_language[WatchTexts::ReplayEnded].arg(QString::number(m_replay->sent()),
                                                   QString::number(m_total));
}

void WatchReplayPanel::Btn_ReplayClick()
{
    if (!m_watch || !m_watch->isRunning() || replaying())
        return;
    const QString path =
        FileDialog::openFileName(this, m_folder, m_language[WatchTexts::Replay], m_logFilter);
    if (path.isEmpty())
        return;
    const LogReplay::Survey survey = LogReplay::survey(path, QString(), m_language);
    if (!survey.error.isEmpty()) {
        MessageBox::error(this, survey.error);
        return;
    }
    if (survey.frames == 0) {
        MessageBox::error(this, m_language[WatchTexts::SummaryEmptyLog]);
        return;
    }
    const QString question = m_language[WatchTexts::ReplayQuestion].arg(
        QString::number(survey.frames), survey.interfaceName, QDir::toNativeSeparators(path),
        m_watch->interfaceName(), CB_ReplaySpeed->currentText(), survey.identifierText());
    if (!MessageBox::confirm(this, question) || !m_watch || !m_watch->isRunning())
        return;
    auto replay = std::make_unique<LogReplay>(m_language);
    connect(replay.get(), &LogReplay::finished, this, &WatchReplayPanel::Replay_Ended);
    LiveWatch *live = m_watch;
    const QString error = replay->start(
        path, survey.interfaceName, CB_ReplaySpeed->currentData().toDouble(),
        [live](const QCanBusFrame &frame) { return live->send(frame); },
        [live] { return live->framesToWrite(); });
    if (!error.isEmpty()) {
        MessageBox::error(this, error);
        return;
    }
    m_replay = std::move(replay);
    m_total = survey.frames;
    setWatch(m_watch, m_folder, m_logFilter);
    emit changed();
}

void WatchReplayPanel::Replay_Ended(qint64, bool stopped, const QString &error)
{
    if (stopped && m_watch)
        m_watch->clearOutgoing();
    setWatch(m_watch, m_folder, m_logFilter);
    emit changed();
    if (!error.isEmpty())
        MessageBox::error(this, error);
}
