#pragma once

#include "LinkOutcome.h"
#include "LinkSettings.h"
#include "ServiceReadFile.h"
#include "StartMode.h"
#include "UpdateCommandLine.h"
#include "UpdateResult.h"
#include "UpdateTiming.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <memory>
#include <optional>

class AutoPanel;
class AutoUpdater;
class ServiceOperation;
class ServicePanel;
class TFprogress;
class RaiseListener;
class Tarm_SER;
class QTimer;

// The updater's window. Started with arguments that ask for the firmware or the configuration
// image, it runs the automatic update 300 ms after it opens and shows it in three status lines;
// started without arguments, it shows the service panel for single memory operations.
//
// The automatic update is AutoUpdater's: the window only starts it and shows what it reports, so
// it stays live throughout. Closing the window during a run asks first; a yes cancels the run
// (port closed, read-back file removed) and then closes. closeAtOnce() cancels without asking.
//
// Started by the configurator, the window says so in its verdict and comes to the front when
// the configurator asks (RaiseListener).
class TFUpdate : public QMainWindow {
    Q_OBJECT
public:
    // The argument that shows the service controls of a start without the seven arguments.
    static constexpr const char *ServiceOption = "--service";

    // 'arguments' are the program's arguments without the program itself.
    explicit TFUpdate(const QStringList &arguments, QWidget *parent = nullptr);
    ~TFUpdate() override;

    // Before the window opens; the defaults are the program's own.
    void setUpdateTiming(const UpdateTiming &timing) { m_timing = timing; }
    void setLinkSettings(const LinkSettings &settings) { m_linkSettings = settings; }
    void setServiceControlsVisible(bool visible);

    // Shows the window, or, when the arguments ask for nothing, the error box instead; false then,
    // and the program ends without touching the port.
    bool openWindow();

    StartMode::Kind startMode() const { return m_mode; }
    const UpdateCommandLine &fields() const { return m_fields; }
    // How the automatic update ended; empty while it has not.
    std::optional<UpdateResult::Kind> result() const { return m_result; }
    // 0 after a successful automatic update and in service mode; otherwise the code of
    // UpdateResult for what went wrong (a window closed before the run ended counts as cancelled).
    int exitCode() const;
    // The link of the automatic update or of the last Init; null before there is one.
    Tarm_SER *link() const;
    TFprogress *progressWindow() const { return Fprogress; }
    bool startedByConfigurator() const { return m_startedByConfigurator; }

    // Closes the window without the question, cancelling a run under way (the program is being
    // ended from outside).
    void closeAtOnce();
    static QString stopQuestion();

signals:
    void automaticUpdateFinished(UpdateResult::Kind result);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    void T_Avvio_AutoTimer();
    void T_AutoTimer();
    void DiagnosticTimer();
    void Auto_Update();
    void Set_Status(int row, int code, const QString &text);
    void showProgress(qint64 done, qint64 total);
    void showRetry(int row, quint32 address, int attempt, int maxAttempts, bool unanswered);
    void automaticUpdateEnded(UpdateResult::Kind result);
    void showVerdict(const QString &text, bool success);
    void bringToFront();

    void Button2Click();
    void initStepTick();
    void runOperation(int index);
    bool operationMayStart(const ServiceOperation &operation);
    QString operationFile(const ServiceOperation &operation);
    void operationEnded(LinkOutcome outcome);
    void dropReadFile();

    UpdateCommandLine m_fields;
    StartMode::Kind m_mode = StartMode::Service;
    QString m_exeFolder;
    UpdateTiming m_timing;
    LinkSettings m_linkSettings;

    AutoPanel *Panel_Auto = nullptr;
    ServicePanel *Panel_Button = nullptr;
    TFprogress *Fprogress = nullptr;
    QTimer *T_Avvio_Auto = nullptr;
    QTimer *T_Auto = nullptr;
    QTimer *Timer1 = nullptr;
    QTimer *m_initWait = nullptr;
    QElapsedTimer m_initClock;

    std::unique_ptr<AutoUpdater> m_updater;
    RaiseListener *m_raiseListener = nullptr;
    bool m_startedByConfigurator = false;
    bool m_closeAtOnce = false;
    std::unique_ptr<Tarm_SER> m_serviceLink;
    std::optional<UpdateResult::Kind> m_result;
    bool m_firstShow = true;
    bool m_closeWhenFinished = false;
    qint64 m_progressDone = 0;
    qint64 m_progressTotal = 0;
    int m_runningOperation = -1;
    QString m_operationFile;
    std::optional<ServiceReadFile> m_readFile;
};
