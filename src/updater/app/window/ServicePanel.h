#pragma once

#include <QList>
#include <QSize>
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;

// The service panel of the update window: the port box, Init, one button per memory operation
// (ServiceOperation::all(), in that order) and the diagnostic line. Its controls are created
// hidden; only the Init result line is visible.
class ServicePanel : public QWidget {
    Q_OBJECT
public:
    // Taller than the shipped 442 x 237: the port box has a row of its own, wide enough for a
    // whole /dev/serial/by-id path, and the panel says in a line how the last operation ended.
    static constexpr QSize clientSize{442, 303};

    explicit ServicePanel(QWidget *parent = nullptr);

    // The port box: "Com1" to "Com10", then the system's serial ports and their
    // /dev/serial/by-id names, and any device name typed into it. The device of a system port
    // picked from the list, or the text in the box.
    QString portName() const;
    void setPortName(const QString &name);

    // "Initialized" or "Error in init", with the reason as the tooltip.
    void showInitResult(bool opened, const QString &reason);
    void showDiagnostics(const QString &text);
    // What the last operation is doing, or how it ended; red for a failure.
    void showResult(const QString &text, bool failed = false);
    QString resultText() const;
    void setControlsVisible(bool visible);
    // How the program is used; shown while the controls are hidden.
    static QString usageText();

signals:
    void initRequested();
    // The operation at this index of ServiceOperation::all().
    void operationRequested(int index);

private:
    void addSystemPorts();
    QPushButton *addButton(const QString &name, const QString &caption, int left, int top);

    QComboBox *CB_ComPort = nullptr;
    QPushButton *Button2 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *LUsage = nullptr;
    QLabel *LResult = nullptr;
    QList<QWidget *> m_controls;
};
