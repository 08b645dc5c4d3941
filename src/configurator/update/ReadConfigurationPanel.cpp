/*
 * Offers a button that reads a device's configuration into a newly created project folder and then
 * opens it. A click asks for the name, creates the folder and starts a DeviceConfigurationRead,
 * whose signals drive the status text, the progress bar and readFinished(). newName links these
 * steps: it is set before the start and used afterwards either to open the folder or to remove it.
 * setReading() switches the controls and tells listeners at both ends of a read.
 */
#include "ReadConfigurationPanel.h"

#include "ConfigurationFolders.h"
#include "ConfiguratorState.h"
#include "Icons.h"
#include "MessageBox.h"
#include "PictureButton.h"
#include "ToolRunner.h"

#include <QDir>
#include <QInputDialog>
#include <QLabel>
#include <QProgressBar>

namespace {

constexpr int panelMargin = 16;
constexpr int buttonWidth = 232;

// Cancel gives nullopt, while OK on an empty field gives an empty name, which is left to
// ConfigurationFolders::create() to judge.
std::optional<QString> askName(QWidget *parent, const LanguageTable &texts)
{
    bool ok = false;
    const QString name =
        QInputDialog::getText(parent, texts[100], texts[102], QLineEdit::Normal, QString(), &ok);
    return ok ? std::optional<QString>(name) : std::nullopt;
}

} // namespace

ReadConfigurationPanel::ReadConfigurationPanel(ConfiguratorState &state, std::function<QString()> port,
                                               QWidget *parent)
    : QWidget(parent), state(state), port(std::move(port)),
      nameAsker([&state](QWidget *parent) { return askName(parent, state.Lang_Table); }),
      runnerFactory([] { return std::make_unique<ToolRunner>(); })
{
    setObjectName(QStringLiteral("P_Read"));
    Btn_Read_Config = new PictureButton(Icons::icon(Icons::Kind::Open), QString(), this);
    Btn_Read_Config->setObjectName(QStringLiteral("Btn_Read_Config"));
    // Keeps the Enter key in a surrounding dialog from starting a read.
    Btn_Read_Config->setAutoDefault(false);
    Btn_Read_Config->setGeometry(panelMargin, 8, buttonWidth, 28);
    connect(Btn_Read_Config, &QPushButton::clicked, this, &ReadConfigurationPanel::Btn_Read_ConfigClick);
    setFocusProxy(Btn_Read_Config);

    // The status text and the bar share the space right of the button: right is 16 + 232 + 8 =
    // 256, which leaves a width of 449 - 256 - 12 = 181.
    const int right = panelMargin + buttonWidth + 8;
    L_Read_Status = new QLabel(this);
    L_Read_Status->setObjectName(QStringLiteral("L_Read_Status"));
    L_Read_Status->setTextFormat(Qt::PlainText);
    L_Read_Status->setGeometry(right, 4, 449 - right - 12, 16);
    PB_Read = new QProgressBar(this);
    PB_Read->setObjectName(QStringLiteral("PB_Read"));
    PB_Read->setRange(0, 100);
    PB_Read->setGeometry(right, 22, 449 - right - 12, 16);
    PB_Read->hide();
}

ReadConfigurationPanel::~ReadConfigurationPanel() = default;

void ReadConfigurationPanel::Set_Lang()
{
    Btn_Read_Config->setText(state.Lang_Table[760]);
    Btn_Read_Config->setHint(state.Lang_Table[761]);
}

void ReadConfigurationPanel::clearStatus()
{
    // During a read the label shows the current phase and is left alone. After a successful read
    // the last phase text stays until it is cleared here or replaced by the next read.
    if (!isReading())
        L_Read_Status->clear();
}

void ReadConfigurationPanel::stopReading()
{
    if (isReading())
        read->stop();
}

void ReadConfigurationPanel::Btn_Read_ConfigClick()
{
    const LanguageTable &texts = state.Lang_Table;
    const QString device = port();
    if (device.isEmpty()) {
        MessageBox::error(this, texts[870]);
        return;
    }
    const std::optional<QString> name = nameAsker(this);
    if (!name)
        return;
    // The folder is made now, so the name follows the rules of New Configuration to the letter;
    // it is taken away again when the read does not succeed.
    const auto created = ConfigurationFolders::create(state.Path_Projects, *name);
    // The enumerators other than Created double as language-table indexes, so each refusal brings
    // its own message.
    if (created != ConfigurationFolders::Creation::Created) {
        MessageBox::error(this, texts[int(created)]);
        return;
    }
    newName = *name;
    // Replaces the object of the previous read, which readFinished() leaves in place because it is
    // called from that object's own signal.
    read = std::make_unique<DeviceConfigurationRead>(runnerFactory());
    connect(read.get(), &DeviceConfigurationRead::progress, this, &ReadConfigurationPanel::showProgress);
    connect(read.get(), &DeviceConfigurationRead::finished, this, &ReadConfigurationPanel::readFinished);
    // Has to come before start(), which can emit finished() before it returns. In the opposite
    // order the button would stay disabled after such a failure.
    setReading(true);
    read->start(DeviceConfigurationRead::toolProgram(state.Path_Exe), device, state.projectFolder(newName));
}

void ReadConfigurationPanel::showProgress(int percent, DeviceConfigurationRead::Phase phase)
{
    // Indexed by Phase, so the order must match the enum: Lists is 2 and shows entry 764.
    static constexpr int phaseTexts[] = {762, 763, 764, 765};
    L_Read_Status->setText(state.Lang_Table[phaseTexts[int(phase)]]);
    PB_Read->setValue(percent);
}

void ReadConfigurationPanel::readFinished(DeviceConfigurationRead::Outcome outcome, const QString &reason,
                                          const QStringList &approximations)
{
    using Outcome = DeviceConfigurationRead::Outcome;
    const LanguageTable &texts = state.Lang_Table;
    // The controls are released before any message appears, whatever the outcome.
    setReading(false);
    if (outcome != Outcome::Read) {
        // Removed before the message, so a retry under the same name does not meet the leftover
        // empty folder.
        removeNewFolder();
        L_Read_Status->clear();
        if (outcome == Outcome::Cancelled)
            MessageBox::information(this, texts[876]);
        else
            MessageBox::error(this,
                              texts[outcome == Outcome::ReadFailed ? 871 : 872] + QLatin1Char('\n') + reason);
        return;
    }
    ConfigurationFolders::open(state, newName);
    // Depends on open() having run, since it copies what Path_Configuration holds at this point.
    state.Path_Device_Read = state.Path_Configuration;
    QString message = texts[873] + QLatin1Char('\n') + newName + QStringLiteral("\n\n") + texts[874];
    if (!approximations.isEmpty())
        message +=
            QStringLiteral("\n\n") + texts[875] + QLatin1Char('\n') + approximations.join(QLatin1Char('\n'));
    MessageBox::information(this, message);
    emit configurationOpened();
}

void ReadConfigurationPanel::removeNewFolder()
{
    // Only what was made for the read, and only while it is still empty.
    QDir folder(state.projectFolder(newName));
    // rmdir() refuses a folder that has contents, so bin goes before its parent. If files were
    // already written, the folder stays.
    folder.rmdir(QStringLiteral("bin"));
    QDir(state.Path_Projects).rmdir(newName);
}

void ReadConfigurationPanel::setReading(bool reading)
{
    Btn_Read_Config->setEnabled(!reading);
    PB_Read->setVisible(reading);
    // Zeroed at both ends, so a new read does not begin with the last value of the previous one.
    PB_Read->setValue(0);
    emit readingChanged(reading);
}
