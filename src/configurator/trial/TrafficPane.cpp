#include "TrafficPane.h"

#include "LanguageTable.h"
#include "TrafficLog.h"
#include "TrialTexts.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVBoxLayout>

TrafficPane::TrafficPane(const LanguageTable &language, QWidget *parent)
    : QWidget(parent), m_language(language)
{
    setObjectName(QStringLiteral("TrafficPane"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *head = new QHBoxLayout;
    L_Traffic = new QLabel(this);
    L_Traffic->setObjectName(QStringLiteral("L_Traffic"));
    CB_Pause = new QCheckBox(this);
    CB_Pause->setObjectName(QStringLiteral("CB_Pause"));
    head->addWidget(L_Traffic);
    head->addStretch(1);
    head->addWidget(CB_Pause);
    layout->addLayout(head);
    M_Traffic = new QPlainTextEdit(this);
    M_Traffic->setObjectName(QStringLiteral("M_Traffic"));
    M_Traffic->setReadOnly(true);
    M_Traffic->setLineWrapMode(QPlainTextEdit::NoWrap);
    M_Traffic->setMaximumBlockCount(TrafficLog::DefaultKept);
    M_Traffic->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    M_Traffic->setTabStopDistance(M_Traffic->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 10);
    layout->addWidget(M_Traffic, 1);
    connect(CB_Pause, &QCheckBox::toggled, this, [this](bool paused) {
        if (!paused)
            refill();
    });
    Set_Lang();
}

void TrafficPane::follow(TrafficLog &log)
{
    if (m_log)
        m_log->disconnect(this);
    m_log = &log;
    connect(m_log, &TrafficLog::added, this, &TrafficPane::add);
    connect(m_log, &TrafficLog::cleared, M_Traffic, &QPlainTextEdit::clear);
    refill();
}

void TrafficPane::Set_Lang()
{
    L_Traffic->setText(m_language.text(TrialTexts::Traffic));
    CB_Pause->setText(m_language.text(TrialTexts::Pause));
}

QString TrafficPane::text() const
{
    return M_Traffic->toPlainText();
}

void TrafficPane::add(const TrafficLine &line)
{
    if (CB_Pause->isChecked())
        return;
    QScrollBar *bar = M_Traffic->verticalScrollBar();
    const bool atEnd = bar->value() == bar->maximum();
    M_Traffic->appendPlainText(line.text());
    if (atEnd)
        bar->setValue(bar->maximum());
}

void TrafficPane::refill()
{
    M_Traffic->clear();
    if (!m_log)
        return;
    QStringList lines;
    for (const TrafficLine &line : m_log->lines())
        lines.append(line.text());
    if (!lines.isEmpty())
        M_Traffic->setPlainText(lines.join(QLatin1Char('\n')));
    M_Traffic->verticalScrollBar()->setValue(M_Traffic->verticalScrollBar()->maximum());
}
