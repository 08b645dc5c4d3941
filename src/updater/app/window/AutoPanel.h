#pragma once

#include <QSize>
#include <QWidget>
#include <array>

class QLabel;
class QProgressBar;

// The automatic panel of the update window: the INIT, FIRMWARE and PROJECT status lines, the
// progress bar, the program's version and, under them, the detail line: what is happening, why a
// part failed and, at the end, the verdict.
class AutoPanel : public QWidget {
    Q_OBJECT
public:
    // The status lines and the bar take the top 162 pixels; the detail line the rest. A detail
    // line longer than that room makes the panel taller (sizeChanged), so no line of it is cut.
    static constexpr QSize clientSize{402, 270};

    explicit AutoPanel(QWidget *parent = nullptr);

    // Sets a line (StatusText::Row) to a code's text and colour; its tooltip is cleared.
    void showStatus(int row, int code, const QString &text);
    // Why the line shows what it shows, as its tooltip.
    void showDetail(int row, const QString &detail);
    // The detail line: dark text, red for a failure.
    void showDetailLine(const QString &text, bool failure);
    QString detailLine() const;
    bool detailLineIsFailure() const { return m_detailFailure; }
    void setProgress(int percent);
    int progress() const;

signals:
    void sizeChanged(const QSize &size);

private:
    QLabel *addRow(int row, const QString &caption, const QString &name);

    QLabel *LInit = nullptr;
    QLabel *LFirm = nullptr;
    QLabel *LProj = nullptr;
    QProgressBar *GPB = nullptr;
    QLabel *LDetail = nullptr;
    bool m_detailFailure = false;
    std::array<QLabel *, 3> m_lines{};
};
