#pragma once

#include <QSize>
#include <QWidget>
#include <array>

class QLabel;
class QProgressBar;

// The automatic panel of the update window: the INIT, FIRMWARE and PROJECT status lines, the
// progress bar and the program's version.
class AutoPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize clientSize{402, 162};

    explicit AutoPanel(QWidget *parent = nullptr);

    // Sets a line (StatusText::Row) to a code's text and colour; its tooltip is cleared.
    void showStatus(int row, int code, const QString &text);
    // Why the line shows what it shows, as its tooltip.
    void showDetail(int row, const QString &detail);
    void setProgress(int percent);
    int progress() const;

private:
    QLabel *addRow(int row, const QString &caption, const QString &name);

    QLabel *LInit = nullptr;
    QLabel *LFirm = nullptr;
    QLabel *LProj = nullptr;
    QProgressBar *GPB = nullptr;
    std::array<QLabel *, 3> m_lines{};
};
