#pragma once

#include "SlaveScan.h"

#include <QDialog>

class LanguageTable;
class QComboBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSpinBox;

// Find Slaves: a range of addresses, the read (function and address), Start and Stop, the
// progress, and a line per slave that answered, on the port and line of the trial window.
class SlaveScanDialog : public QDialog {
    Q_OBJECT
public:
    SlaveScanDialog(const LanguageTable &language, QWidget *parent = nullptr);

    // The port and line of the trial window, and its traffic, where the frames go.
    void setLine(const QString &port, const TrialLine &line, TrafficLog *traffic = nullptr);
    SlaveScan &scan() { return m_scan; }

protected:
    void reject() override;

private:
    void Set_Lang();
    void Btn_StartClick();
    void showHit(const SlaveScan::Hit &hit);
    void refreshState();

    const LanguageTable &m_language;
    SlaveScan m_scan;
    QString m_port;
    QLabel *L_Hint = nullptr;
    QLabel *L_From = nullptr;
    QSpinBox *E_From = nullptr;
    QLabel *L_To = nullptr;
    QSpinBox *E_To = nullptr;
    QLabel *L_Function = nullptr;
    QComboBox *CB_Function = nullptr;
    QLabel *L_Address = nullptr;
    QSpinBox *E_Address = nullptr;
    QPushButton *Btn_Start = nullptr;
    QPushButton *Btn_Stop = nullptr;
    QProgressBar *P_Progress = nullptr;
    QListWidget *L_Hits = nullptr;
    QLabel *L_Summary = nullptr;
};
