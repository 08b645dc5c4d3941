#pragma once

#include "PlannedFrame.h"

#include <QWidget>

#include <optional>

class LanguageTable;
class LiveWatch;
class QLineEdit;
class QPushButton;

// Sending one COB Setting row's frame by hand: the data typed in hexadecimal and the button. The
// frame goes out only after the question that names the frame, the row, the data, the interface
// and the slave was answered Yes; a data length that does not fit the row's N° Register is said
// first.
class WatchSendPanel : public QWidget {
    Q_OBJECT
public:
    WatchSendPanel(const LanguageTable &language, QWidget *parent = nullptr);
    void Set_Lang();
    // The running watch and the selected COB Setting row; either may be missing.
    void setTarget(LiveWatch *watch, std::optional<PlannedFrame> row);
    // "01 02 A0": 0 to 8 hexadecimal bytes separated by blanks.
    static std::optional<QByteArray> dataBytes(const QString &text);

signals:
    void sent();

private:
    void Btn_SendClick();

    const LanguageTable &m_language;
    LiveWatch *m_watch = nullptr;
    std::optional<PlannedFrame> m_row;
    QLineEdit *E_Send_Data = nullptr;
    QPushButton *Btn_Send = nullptr;
};
