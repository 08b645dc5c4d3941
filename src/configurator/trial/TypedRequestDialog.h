#pragma once

#include "TypedRequest.h"

#include <QDialog>

class LanguageTable;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// Send Request: one request typed by hand (slave, function, address, count and, for a write, the
// values) on the port and line of the trial window; its outcome as a row's. A write goes out only
// after the same confirmation as a COB Setting row's.
class TypedRequestDialog : public QDialog {
    Q_OBJECT
public:
    TypedRequestDialog(const LanguageTable &language, QWidget *parent = nullptr);

    // The port and line of the trial window, and its traffic, where the frames go.
    void setLine(const QString &port, const TrialLine &line, TrafficLog *traffic = nullptr);
    TypedRequest &request() { return m_request; }

protected:
    void reject() override;

private:
    void Set_Lang();
    void Btn_SendClick();
    void refreshState();

    const LanguageTable &m_language;
    TypedRequest m_request;
    QString m_port;
    QLabel *L_Slave = nullptr;
    QSpinBox *E_Slave = nullptr;
    QLabel *L_Function = nullptr;
    QComboBox *CB_Function = nullptr;
    QLabel *L_Address = nullptr;
    QSpinBox *E_Address = nullptr;
    QLabel *L_Count = nullptr;
    QSpinBox *E_Count = nullptr;
    QLabel *L_Values = nullptr;
    QLineEdit *E_Values = nullptr;
    QPushButton *Btn_Send = nullptr;
    QLabel *L_Outcome = nullptr;
};
