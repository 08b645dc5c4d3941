#include "TracePane.h"

#include "CandumpLine.h"
#include "LanguageTable.h"
#include "TraceBuffer.h"
#include "WatchReport.h"
#include "WatchTexts.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

quint64 traceKey(quint32 id, bool extended)
{
    return (quint64(extended) << 32) | id;
}

QString flagsText(const QCanBusFrame &frame)
{
    QStringList flags;
    if (frame.frameType() == QCanBusFrame::ErrorFrame)
        flags << QStringLiteral("ERR");
    if (frame.frameType() == QCanBusFrame::RemoteRequestFrame)
        flags << QStringLiteral("R");
    if (frame.hasFlexibleDataRateFormat())
        flags << QStringLiteral("FD");
    if (frame.hasLocalEcho())
        flags << QStringLiteral("T");
    return flags.join(u' ');
}

} // namespace

TracePane::TracePane(const LanguageTable &language, QWidget *parent) : QWidget(parent), m_language(language)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *row = new QHBoxLayout;
    CB_Pause = new QCheckBox(this);
    CB_Pause->setObjectName(QStringLiteral("CB_TracePause"));
    E_Filter = new QLineEdit(this);
    E_Filter->setObjectName(QStringLiteral("E_TraceFilter"));
    E_Filter->setPlaceholderText(QStringLiteral("181, 200-2FF"));
    row->addWidget(CB_Pause);
    row->addWidget(E_Filter, 1);
    layout->addLayout(row);
    M_Trace = new QPlainTextEdit(this);
    M_Trace->setObjectName(QStringLiteral("M_Trace"));
    M_Trace->setReadOnly(true);
    M_Trace->setMaximumBlockCount(MaxLines);
    M_Trace->setLineWrapMode(QPlainTextEdit::NoWrap);
    M_Trace->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(M_Trace, 1);
    connect(E_Filter, &QLineEdit::textChanged, this, &TracePane::filterChanged);
    // A log's trace does not change after it was read: the frames held show when the pause ends.
    connect(CB_Pause, &QCheckBox::toggled, this, [this](bool paused) {
        if (!paused)
            refresh(m_trace);
    });
    languageChanged();
}

void TracePane::languageChanged()
{
    CB_Pause->setText(m_language.text(WatchTexts::TracePause));
    E_Filter->setToolTip(m_language.text(WatchTexts::TraceFilterHint));
}

void TracePane::setPlan(const WatchPlan &plan)
{
    m_names.clear();
    for (const PlannedFrame &frame : plan.frames) {
        QString &name = m_names[traceKey(frame.cob, frame.extended)];
        const QString own = frame.mnemonic.isEmpty() ? frame.cobText() : frame.mnemonic;
        name = name.isEmpty() ? own : name + QStringLiteral(", ") + own;
    }
}

QString TracePane::nameOf(const QCanBusFrame &frame) const
{
    if (frame.frameType() == QCanBusFrame::ErrorFrame)
        return {};
    return m_names.value(traceKey(frame.frameId(), frame.hasExtendedFrameFormat()));
}

QString TracePane::lineText(const QCanBusFrame &frame, const QString &interfaceName, const QString &name)
{
    const bool error = frame.frameType() == QCanBusFrame::ErrorFrame;
    const QString id =
        error ? QStringLiteral("-") : PlannedFrame::cobText(frame.frameId(), frame.hasExtendedFrameFormat());
    const QString data = frame.frameType() == QCanBusFrame::RemoteRequestFrame
                             ? QString()
                             : QString::fromLatin1(frame.payload().toHex(' ').toUpper());
    QString line = QStringLiteral("%1  %2  %3  %4  [%5]  %6")
                       .arg(WatchReport::clockText(CandumpLine::microseconds(frame)), interfaceName,
                            id.leftJustified(10), flagsText(frame).leftJustified(4))
                       .arg(frame.payload().size())
                       .arg(data);
    if (!name.isEmpty())
        line += QStringLiteral("  ") + CandumpLine::escaped(QStringView(name));
    return line;
}

void TracePane::refresh(const TraceBuffer *trace)
{
    if (trace != m_trace) {
        m_trace = trace;
        m_shown = 0;
        M_Trace->clear();
    }
    if (!trace || CB_Pause->isChecked())
        return;
    const QVector<TraceBuffer::Entry> entries = trace->since(m_shown);
    QStringList lines;
    for (const TraceBuffer::Entry &entry : entries) {
        const QCanBusFrame &frame = entry.frame;
        if (frame.frameType() == QCanBusFrame::ErrorFrame || m_filter.passes(frame.frameId()))
            lines.append(lineText(frame, entry.interfaceName, nameOf(frame)));
    }
    m_shown = trace->lastSequence();
    if (lines.size() > MaxLines)
        lines = lines.mid(lines.size() - MaxLines);
    if (!lines.isEmpty())
        M_Trace->appendPlainText(lines.join(u'\n'));
}

void TracePane::filterChanged()
{
    QString wrong;
    const std::optional<TraceFilter> filter = TraceFilter::parse(E_Filter->text(), wrong);
    E_Filter->setStyleSheet(filter ? QString() : QStringLiteral("QLineEdit { background: #FFD0D0; }"));
    if (!filter)
        return;
    m_filter = *filter;
    // The frames still held are shown again through the new filter.
    M_Trace->clear();
    m_shown = 0;
    refresh(m_trace);
}
