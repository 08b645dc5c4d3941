#pragma once

#include "Finding.h"
#include "LogWatch.h"
#include "WatchPlan.h"

#include <QDialog>
#include <QTimer>

#include <memory>

class ConfiguratorState;
class LiveWatch;
class WatchReplayPanel;
class WatchSendPanel;
class WatchTolerancePanel;
class WatchEventsPane;
class TracePane;
class QTabWidget;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;
class LogWatchRun;
class WatchPicture;
class WatchTableModel;
struct WatchReport;

// The watch window: the CAN bus (or a recorded log) against the open configuration, one table row
// per configured identifier, coloured by state, with a summary line and a picture. A double click
// asks, through Open_Finding, for the row's editor. A frame is sent only for one COB Setting row,
// with the data typed for it, after the user confirmed it. A log is analysed on a worker thread,
// with its progress shown and Stop ending it; closing the window stops it too.
class TFWatch : public QDialog {
    Q_OBJECT
public:
    static constexpr int RefreshMs = 250;

    TFWatch(ConfiguratorState &state, QWidget *parent = nullptr);
    ~TFWatch() override;

    void Set_Lang();
    // Reads the open configuration's plan and the interfaces, then shows the window modally.
    void Show_Watch();
    // The plan from the open configuration and the installed plugins' interfaces.
    void Load_Plan();
    const WatchTableModel &model() const { return *m_model; }

signals:
    void Open_Finding(const Finding &finding);

protected:
    void reject() override;

private:
    void buildHeader();
    QWidget *buildControls();
    QWidget *buildButtons();
    void Btn_StartClick();
    void Btn_StopClick();
    void Btn_RecordClick();
    void Btn_OpenLogClick();
    void Replay_Changed();
    void CB_LogInterfaceChange();
    void Recording_Stopped(const QString &reason);
    void Start_Log(const QString &path, const QString &interfaceName);
    void Show_Log_Interfaces(const LogWatch::Result &result);
    bool replaying() const;
    void Drop_Live();
    void TV_WatchDblClick(const QModelIndex &index);
    void Refresh();
    void Watch_Ended(const QString &reason);
    void show(const WatchReport &report);
    void Enable_Buttons();
    void Fill_Interfaces();
    bool analysing() const;
    void Log_Ended(const LogWatch::Result &result);
    void Stop_Log();
    QString logFilter() const;

    ConfiguratorState &state;
    WatchPlan m_plan;
    std::unique_ptr<LiveWatch> m_live;
    TraceBuffer m_logTrace; // the latest frames of the log shown
    LogWatchRun *m_logRun = nullptr;
    QString m_logPath;
    WatchTableModel *m_model = nullptr;
    QTimer m_refresh;
    QLabel *L_SW_Desc = nullptr;
    QLabel *L_Interface = nullptr;
    QComboBox *CB_Interface = nullptr;
    QPushButton *Btn_Start = nullptr;
    QPushButton *Btn_Stop = nullptr;
    QPushButton *Btn_Record = nullptr;
    QPushButton *Btn_OpenLog = nullptr;
    WatchReplayPanel *P_Replay = nullptr;
    WatchSendPanel *P_Send = nullptr;
    WatchTolerancePanel *P_Tolerance = nullptr;
    QLabel *L_LogInterface = nullptr;
    QComboBox *CB_LogInterface = nullptr;
    WatchEventsPane *P_Events = nullptr;
    TracePane *P_Trace = nullptr;
    QTabWidget *T_Side = nullptr;
    QPushButton *Btn_Close = nullptr;
    QTableView *TV_Watch = nullptr;
    WatchPicture *I_Watch = nullptr;
    QLabel *L_Summary = nullptr;
    QLabel *L_Status = nullptr;
    QProgressBar *P_Log = nullptr;
};
