#pragma once

#include "CaptureMonitor.h"
#include "Finding.h"
#include "LiveMonitor.h"
#include "SerialPortEntry.h"

#include <QDialog>
#include <QThread>

#include <atomic>
#include <memory>

class ConfiguratorState;
class CyclePicture;
class MonitorTableModel;
class PictureButton;
class QLabel;
class QPlainTextEdit;
class QTableView;
class TrialLinePanel;

// The monitor window: the port and the line settings (the configuration's, changeable for this
// listening only), Start, Stop, Record and Open Capture, the table by row with its states, the
// traffic heard, the summary and the picture of one heard cycle beside the estimated one. The
// port is opened for reading only; nothing is ever sent. A double click asks, through
// Open_Finding, for the row's editor.
class TFMonitor : public QDialog {
    Q_OBJECT
public:
    TFMonitor(ConfiguratorState &state, QWidget *parent = nullptr);
    ~TFMonitor() override;

    void Set_Lang();
    void setPortLister(PortLister lister);
    // Reads the open configuration and shows the window modally.
    void Show_Monitor();
    void Load();
    const MonitorTableModel &tableModel() const { return *model; }
    // Waits for a capture being read (for tests).
    bool waitForCapture(int timeoutMs);

signals:
    void Open_Finding(const Finding &finding);

protected:
    void reject() override;

private:
    QWidget *buildButtons();
    TrialLine lineFromControls() const;
    void Btn_StartClick();
    void Btn_StopClick();
    void Btn_RecordClick();
    void Btn_OpenCaptureClick();
    void Capture_Ended();
    void stopCapture();
    void refresh();
    void appendTraffic();
    void showReport(const MonitorReport &report);
    void refreshState();
    void TV_RowsDblClick(const QModelIndex &index);

    ConfiguratorState &state;
    TrialPlan m_plan;
    std::unique_ptr<LiveMonitor> m_live;
    std::unique_ptr<QThread> m_captureThread;
    std::atomic<bool> m_captureCancel{false};
    std::atomic<qint64> m_captureRead{0};
    std::atomic<qint64> m_captureTotal{0};
    CaptureMonitor::Result m_captureResult;
    QString m_capturePath;
    qint64 m_trafficShown = 0;
    QString m_status;
    MonitorTableModel *model = nullptr;
    TrialLinePanel *P_Line = nullptr;
    QLabel *L_SW_Desc = nullptr;
    QTableView *TV_Rows = nullptr;
    QPlainTextEdit *M_Traffic = nullptr;
    QLabel *L_Summary = nullptr;
    QLabel *L_Status = nullptr;
    CyclePicture *I_Cycle = nullptr;
    PictureButton *Btn_Start = nullptr;
    PictureButton *Btn_Stop = nullptr;
    PictureButton *Btn_Record = nullptr;
    PictureButton *Btn_OpenCapture = nullptr;
    PictureButton *Btn_Close = nullptr;
};
