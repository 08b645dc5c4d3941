#pragma once

#include "TraceFilter.h"
#include "WatchPlan.h"

#include <QHash>
#include <QWidget>

class LanguageTable;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class TraceBuffer;

// Every frame of the live watch as it comes: time in microseconds, interface, identifier, flags
// (R remote, FD, T sent by this computer, ERR), length and data, with the configured row's
// Mnemonic beside a configured identifier. It can be paused and filtered by identifier; it holds
// at most MaxLines lines.
class TracePane : public QWidget {
    Q_OBJECT
public:
    static constexpr int MaxLines = 5000;

    TracePane(const LanguageTable &language, QWidget *parent = nullptr);
    void setPlan(const WatchPlan &plan);
    // Shows the frames of 'trace' not shown yet (unless paused); nullptr clears the pane.
    void refresh(const TraceBuffer *trace);
    void languageChanged();
    // One line of the trace, as the pane shows it.
    static QString lineText(const QCanBusFrame &frame, const QString &interfaceName, const QString &name);

private:
    void filterChanged();
    QString nameOf(const QCanBusFrame &frame) const;

    const LanguageTable &m_language;
    QCheckBox *CB_Pause = nullptr;
    QLineEdit *E_Filter = nullptr;
    QPlainTextEdit *M_Trace = nullptr;
    TraceFilter m_filter;
    QHash<quint64, QString> m_names;
    qint64 m_shown = 0; // the sequence number of the last frame looked at
    const TraceBuffer *m_trace = nullptr;
};
