#pragma once

#include "DeviceConfigurationRead.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class ConfiguratorState;
class PictureButton;
class QLabel;
class QProgressBar;
class ToolRunner;

// The update dialog's second action, "Read Configuration from Device": asks for the name of a new
// configuration (the rules and messages of New Configuration), reads the device on the dialog's
// port into it with ser-update, shows the progress while the window stays live, opens the new
// configuration and says what an image cannot give back. A failed or stopped read leaves no
// configuration behind.
class ReadConfigurationPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int PanelHeight = 44;

    // The name typed, or nothing when the question was cancelled.
    using NameAsker = std::function<std::optional<QString>(QWidget *parent)>;
    using RunnerFactory = std::function<std::unique_ptr<ToolRunner>()>;

    // port gives the device of the port chosen in the dialog (empty when none is).
    ReadConfigurationPanel(ConfiguratorState &state, std::function<QString()> port, QWidget *parent);
    ~ReadConfigurationPanel() override;

    void setNameAsker(NameAsker asker) { nameAsker = std::move(asker); }
    void setRunnerFactory(RunnerFactory factory) { runnerFactory = std::move(factory); }

    void Set_Lang();
    // Forgets the step shown of an earlier read.
    void clearStatus();
    bool isReading() const { return read && read->isRunning(); }
    // Stops a read under way; readingChanged(false) follows once the tool has ended.
    void stopReading();

signals:
    void readingChanged(bool reading);
    // The new configuration was written and is now the open one.
    void configurationOpened();

private:
    void Btn_Read_ConfigClick();
    void showProgress(int percent, DeviceConfigurationRead::Phase phase);
    void readFinished(DeviceConfigurationRead::Outcome outcome, const QString &reason,
                      const QStringList &approximations);
    void removeNewFolder();
    void setReading(bool reading);

    ConfiguratorState &state;
    std::function<QString()> port;
    NameAsker nameAsker;
    RunnerFactory runnerFactory;
    std::unique_ptr<DeviceConfigurationRead> read;
    QString newName;

    PictureButton *Btn_Read_Config = nullptr;
    QProgressBar *PB_Read = nullptr;
    QLabel *L_Read_Status = nullptr;
};
