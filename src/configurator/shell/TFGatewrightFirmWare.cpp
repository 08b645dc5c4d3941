#include "TFGatewrightFirmWare.h"

#include "ConfigurationCheck.h"
#include "ConfigurationFolders.h"
#include "ConfiguratorState.h"
#include "FormBuilder.h"
#include "Icons.h"
#include "ImageComposer.h"
#include "MakerWeb.h"
#include "MessageBox.h"
#include "PictureButton.h"
#include "ProgramFolders.h"
#include "QtTranslations.h"
#include "ReportAction.h"
#include "ReportDocument.h"
#include "SettingsFile.h"
#include "TFAbout.h"
#include "TFBoot.h"
#include "TFCOB_Request_723.h"
#include "TFCOB_Setting_723.h"
#include "TFCheckReport.h"
#include "TFMonitor.h"
#include "TFNew_Project.h"
#include "TFOpenConf.h"
#include "TFParGen.h"
#include "TFSoftOptions.h"
#include "TFTrial.h"
#include "TFWatch.h"
#include "Theme.h"
#include "UpdaterLanguage.h"
#include "UpdaterProcess.h"
#include "VersionCheck.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <algorithm>

namespace {

// Both intervals are in milliseconds: the first check comes 60000 / 1000 = 60 seconds after the
// timer starts, later ones 7200000 ms, or two hours, after the previous check has been answered.
constexpr int firstCheckInterval = 60000;
constexpr int laterCheckInterval = 7200000;
constexpr int stepButtonWidth = 170;
constexpr int stepButtonHeight = 36;
constexpr int topButtonSide = 50;
constexpr int clientWidth = 694;
constexpr int statusFrameWidth = 348;
constexpr int statusFrameMargin = 10;
constexpr int updateNoticeLeft = 215;
constexpr int updateNoticeTop = 19;
constexpr int updateNoticeGap = 8;

} // namespace

// Keeps a reference to state, so the caller's object must outlive the window. FormCreate goes
// first because it loads the language and restores the configuration folder in the state that
// Create_Windows then hands to the other windows.
TFGatewrightFirmWare::TFGatewrightFirmWare(ConfiguratorState &state, QWidget *parent)
    : QMainWindow(parent), state(state)
{
    FormCreate();
    Create_Windows();
}

void TFGatewrightFirmWare::FormCreate()
{
    state.Lang_Table = LanguageTable();
    Lay_Out();

    state.setDataFolder(state.Path_Data);
    ProgramFolders::create(state);

    state.Project_Name.clear();
    SettingsFile::Read_Setting(state);

    Timer_Update = new QTimer(this);
    Timer_Update->setObjectName(QStringLiteral("Timer_Update"));
    Timer_Update->setInterval(firstCheckInterval);
    connect(Timer_Update, &QTimer::timeout, this, &TFGatewrightFirmWare::Timer_UpdateTimer);
    Version_Check =
        new VersionCheck(ConfiguratorState::Software_Code, ConfiguratorState::Software_Version, this);
    connect(Version_Check, &VersionCheck::finished, this, &TFGatewrightFirmWare::Version_Checked);
    Apply_Update_Timer();

    FormBuilder::setCaption(L_SW_Code, ConfiguratorState::Software_Code);
    FormBuilder::setCaption(L_SW_Desc, ConfiguratorState::Software_Description);

    state.Lang_Table.Load_Language(state.Path_Language, state.Language_Name);

    state.Path_Configuration = ConfigurationFolders::restoredFolder(state);

    Set_Lang();
    Set_Files();
    state.Row_Clipboard.clear();
}

void TFGatewrightFirmWare::Lay_Out()
{
    setObjectName(QStringLiteral("FGatewrightFirmWare"));
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("Client"));
    setCentralWidget(client);
    Theme::apply(this);

    Create_Header();
    Create_Status_Frame();
    Create_Steps();

    // A fixed single border with the system menu only: no minimise or maximise box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // Btn_CreateBin stands at 288, so the window is 288 + 152 = 440 pixels high. The size is fixed
    // before the move, since the centring subtracts the centre of the window's own rectangle.
    setFixedSize(clientWidth, Btn_CreateBin->y() + 152);
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

PictureButton *TFGatewrightFirmWare::Create_Button(const QString &name, int left, int top, int width,
                                                   int height)
{
    auto *button = new PictureButton(centralWidget());
    button->setObjectName(name);
    button->setGeometry(left, top, width, height);
    // One handler serves all the buttons made here: the lambda passes the button itself, and
    // Btn_Click tells them apart by comparing the pointer with the members. A new button therefore
    // needs its own branch there.
    connect(button, &QPushButton::clicked, this, [this, button] { Btn_Click(button); });
    return button;
}

void TFGatewrightFirmWare::Create_Header()
{
    QWidget *client = centralWidget();
    L_SW_Code = FormBuilder::label(client, QStringLiteral("L_SW_Code"), 16, 8, Theme::font(32));
    Theme::styleHeaderCode(L_SW_Code);
    L_SW_Desc = FormBuilder::label(client, QStringLiteral("L_SW_Desc"), 16, 42, Theme::font(11, true));
    Theme::styleHeaderSubject(L_SW_Desc);

    LL_Update = new QLabel(client);
    LL_Update->setObjectName(QStringLiteral("LL_Update"));
    LL_Update->setTextFormat(Qt::RichText);
    LL_Update->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    LL_Update->setOpenExternalLinks(false);
    LL_Update->move(updateNoticeLeft, updateNoticeTop);
    LL_Update->hide();
    connect(LL_Update, &QLabel::linkActivated, this, &TFGatewrightFirmWare::LL_UpdateLinkClick);

    // The table holds references to the member pointers, so creating a button through a row sets
    // the member itself. The left edges step by 58: a 50 pixel button and a gap of 8.
    const struct {
        PictureButton *&button;
        const char *name;
        int left;
        Icons::Kind picture;
    } topButtons[] = {
        {Btn_Info, "Btn_Info", 516, Icons::Kind::Info},
        {Btn_Opz, "Btn_Opz", 574, Icons::Kind::Options},
        {Btn_Close, "Btn_Close", 632, Icons::Kind::Close},
    };
    for (const auto &top : topButtons) {
        top.button = Create_Button(QString::fromLatin1(top.name), top.left, 8, topButtonSide, topButtonSide);
        top.button->setPicture(Icons::icon(top.picture));
        top.button->setPictureOnly(true);
    }
}

void TFGatewrightFirmWare::Create_Status_Frame()
{
    QWidget *client = centralWidget();
    // The frame first, so that the status lines lie on top of it.
    Shape2 = new QFrame(client);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    Shape2->setGeometry(80, 70, statusFrameWidth, 36);
    Shape2->setStyleSheet(QStringLiteral("QFrame#Shape2 { border: 1px solid silver; }"));

    L_Begin = FormBuilder::label(client, QStringLiteral("L_Begin"), 16, 84, Theme::font(11, true));
    L_Name_Conf = FormBuilder::label(client, QStringLiteral("L_Name_Conf"), 87, 75, Theme::font());
    L_Name_Conf_L2 = FormBuilder::label(client, QStringLiteral("L_Name_Conf_L2"), 87, 88, Theme::font());
}

void TFGatewrightFirmWare::Create_Steps()
{
    QWidget *client = centralWidget();
    for (int step = 1; step <= 8; ++step) {
        QLabel *label = FormBuilder::label(client, QStringLiteral("L_Step_%1").arg(step), 16, 84 + 44 * step,
                                           Theme::font(11, true));
        label->setVisible(step <= 5);
        L_Step.append(label);
    }

    const struct {
        PictureButton *&button;
        const char *name;
        int left;
        int top;
        Icons::Kind picture;
    } stepButtons[] = {
        {Btn_New, "Btn_New", 80, 112, Icons::Kind::New},
        {Btn_Open, "Btn_Open", 258, 112, Icons::Kind::Open},
        {Btn_Prm_Gen, "Btn_Prm_Gen", 80, 156, Icons::Kind::Parameters},
        {Btn_COB_Request, "Btn_COB_Request", 80, 200, Icons::Kind::Request},
        {Btn_COB_Setting, "Btn_COB_Setting", 80, 244, Icons::Kind::Setting},
        {Btn_CreateBin, "Btn_CreateBin", 80, 288, Icons::Kind::Update},
        {Btn_Set_Groups, "Btn_Set_Groups", 258, 156, Icons::Kind::Parameters},
        {Btn_CreateBin_USB, "Btn_CreateBin_USB", 258, 288, Icons::Kind::Update},
        {Btn_Check, "Btn_Check", 258, 288, Icons::Kind::Search},
        {Btn_Report, "Btn_Report", 258, 156, Icons::Kind::Save},
        {Btn_Watch, "Btn_Watch", 258, 244, Icons::Kind::Search},
        {Btn_Trial, "Btn_Trial", 258, 200, Icons::Kind::Request},
        {Btn_Monitor, "Btn_Monitor", 436, 200, Icons::Kind::Search},
    };
    for (const auto &step : stepButtons) {
        step.button = Create_Button(QString::fromLatin1(step.name), step.left, step.top, stepButtonWidth,
                                    stepButtonHeight);
        step.button->setPicture(Icons::icon(step.picture));
    }
    Btn_Set_Groups->hide();
    Btn_CreateBin_USB->hide();

    L_Corvanta = FormBuilder::label(client, QStringLiteral("L_Corvanta"), 565, 304, Theme::font(11, true));
    FormBuilder::setCaption(L_Corvanta, MakerWeb::displayAddress());
    FormBuilder::keepLeftOf(L_Corvanta, clientWidth - 4);
    FormBuilder::makeClickable(L_Corvanta, this);

    Shape1 = new QFrame(client);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(10, Btn_CreateBin->y() + 51, 674, 1);
    Shape1->setStyleSheet(QStringLiteral("QFrame#Shape1 { background-color: silver; }"));
}

void TFGatewrightFirmWare::Create_Windows()
{
    // The order in which the windows come into being; each reads the state prepared above and
    // takes its texts again when the language changes.
    FNew_Project = new TFNew_Project(state, this);
    connect(this, &TFGatewrightFirmWare::languageChanged, FNew_Project, &TFNew_Project::Set_Lang);
    FOpenConf = new TFOpenConf(state, this);
    connect(this, &TFGatewrightFirmWare::languageChanged, FOpenConf, &TFOpenConf::Set_Lang);
    FAbout = new TFAbout(this);
    FAbout->Set_Lang(state.Lang_Table);
    connect(this, &TFGatewrightFirmWare::languageChanged, FAbout,
            [this] { FAbout->Set_Lang(state.Lang_Table); });
    FSoftOptions = new TFSoftOptions(
        state, [this] { Change_Language(); }, this);
    connect(this, &TFGatewrightFirmWare::languageChanged, FSoftOptions, &TFSoftOptions::Set_Lang);
    FParGen = new TFParGen(state, this);
    connect(this, &TFGatewrightFirmWare::languageChanged, FParGen, &TFParGen::Set_Lang);
    FCOB_Request_723 = new TFCOB_Request_723(state, this);
    connect(this, &TFGatewrightFirmWare::languageChanged, FCOB_Request_723, &TFCOB_Request_723::Set_Lang);
    FCOB_Setting_723 = new TFCOB_Setting_723(state, this);
    connect(this, &TFGatewrightFirmWare::languageChanged, FCOB_Setting_723, &TFCOB_Setting_723::Set_Lang);
    FBoot = new TFBoot(
        state,
        [this](const QString &NomeSW, const QString &Parameter, const QStringList &arguments, int tipo) {
            return Start_Program(NomeSW, Parameter, arguments, tipo);
        },
        this);
    connect(this, &TFGatewrightFirmWare::languageChanged, FBoot, &TFBoot::Set_Lang);
    FCheckReport = new TFCheckReport(state, this);
    connect(this, &TFGatewrightFirmWare::languageChanged, FCheckReport, &TFCheckReport::Set_Lang);
    connect(FCheckReport, &TFCheckReport::Open_Finding, this, &TFGatewrightFirmWare::Open_Finding);
    FWatch = new TFWatch(state, this);
    connect(this, &TFGatewrightFirmWare::languageChanged, FWatch, &TFWatch::Set_Lang);
    connect(FWatch, &TFWatch::Open_Finding, this, &TFGatewrightFirmWare::Open_Finding);
    FTrial = new TFTrial(state, this);
    connect(this, &TFGatewrightFirmWare::languageChanged, FTrial, &TFTrial::Set_Lang);
    connect(FTrial, &TFTrial::Open_Finding, this, &TFGatewrightFirmWare::Open_Finding);
    FMonitor = new TFMonitor(state, this);
    connect(this, &TFGatewrightFirmWare::languageChanged, FMonitor, &TFMonitor::Set_Lang);
    connect(FMonitor, &TFMonitor::Open_Finding, this, &TFGatewrightFirmWare::Open_Finding);
    Create_Actions();
}

void TFGatewrightFirmWare::Create_Actions()
{
    // A window with no result of its own counts as closed with OK.
    const auto shown = [](auto showWindow) {
        return [showWindow] {
            showWindow();
            return int(QDialog::Accepted);
        };
    };
    const auto accepted = [](auto then) {
        return [then](int result) {
            if (result == QDialog::Accepted)
                then();
        };
    };
    const auto statusLines = [this] { Show_Status_Lines(); };
    Button_Actions = {
        {Btn_New, false, [this] { return FNew_Project->exec(); }, accepted(statusLines)},
        {Btn_Open, false, [this] { return FOpenConf->exec(); }, accepted([this] { Open_Project(); })},
        {Btn_Close, false, shown([this] { close(); }), {}},
        {Btn_Info, false, [this] { return FAbout->exec(); }, {}},
        {Btn_Opz, false, [this] { return FSoftOptions->exec(); }, accepted([this] { Options_Accepted(); })},
        {Btn_Prm_Gen, true, [this] { return FParGen->exec(); }, {}},
        {Btn_COB_Request, true, [this] { return FCOB_Request_723->exec(); }, {}},
        {Btn_COB_Setting, true, [this] { return FCOB_Setting_723->exec(); }, {}},
        // Reading a configuration from the device opens it: the status lines follow.
        {Btn_CreateBin_USB, true, [this] { return Update_Device(1); }, [statusLines](int) { statusLines(); }},
        {Btn_CreateBin, true, [this] { return Update_Device(0); }, [statusLines](int) { statusLines(); }},
        {Btn_Check, true, shown([this] { FCheckReport->Show_Check(TFCheckReport::Mode::Report); }), {}},
        {Btn_Report, true, shown([this] { ReportAction::run(this, state); }), {}},
        {Btn_Watch, true, shown([this] { FWatch->Show_Watch(); }), {}},
        {Btn_Trial, true, shown([this] { FTrial->Show_Trial(); }), {}},
        {Btn_Monitor, true, shown([this] { FMonitor->Show_Monitor(); }), {}},
        // Btn_Set_Groups does nothing.
        {Btn_Set_Groups, true, {}, {}},
    };
}

void TFGatewrightFirmWare::Set_Lang()
{
    const LanguageTable &texts = state.Lang_Table;
    // Message boxes and Qt's own buttons and dialogs speak the same language as the windows.
    if (!Qt_Translations)
        Qt_Translations = new QtTranslations(this);
    Qt_Translations->use(texts.localeName());
    MessageBox::setTitles(texts[31], texts[32], texts[33]);
    setWindowTitle(texts[749].arg(ConfiguratorState::Software_Code));
    FormBuilder::setCaption(L_Begin, texts[0]);
    for (int step = 1; step <= 8; ++step)
        FormBuilder::setCaption(L_Step.at(step - 1), texts[step]);
    Btn_Info->setHint(texts[12]);
    Btn_Opz->setHint(texts[13]);
    Btn_Close->setHint(texts[14]);

    const QList<PictureButton *> captioned = {Btn_New,         Btn_Open,        Btn_Prm_Gen,   Btn_CreateBin,
                                              Btn_COB_Request, Btn_COB_Setting, Btn_Set_Groups};
    for (int i = 0; i < captioned.size(); ++i)
        captioned.at(i)->setText(texts[17 + i]);
    const QList<PictureButton *> hinted = {Btn_New,       Btn_Open,        Btn_Prm_Gen,
                                           Btn_CreateBin, Btn_COB_Request, Btn_COB_Setting};
    for (int i = 0; i < hinted.size(); ++i)
        hinted.at(i)->setHint(texts[24 + i]);
    Btn_CreateBin_USB->setText(texts[30]);
    Btn_CreateBin_USB->setHint(texts[27]);
    Btn_Check->setText(texts[50]);
    Btn_Check->setHint(texts[51]);
    Btn_Report->setText(texts[ReportDocument::ReportButton]);
    Btn_Report->setHint(texts[ReportDocument::ReportHint]);
    Btn_Watch->setText(texts[337]);
    Btn_Watch->setHint(texts[338]);
    Btn_Trial->setText(texts[177]);
    Btn_Trial->setHint(texts[178]);
    Btn_Monitor->setText(texts[662]);
    Btn_Monitor->setHint(texts[663]);

    Show_Status_Lines();
}

void TFGatewrightFirmWare::Show_Status_Lines()
{
    const LanguageTable &texts = state.Lang_Table;
    const bool open = state.hasConfiguration();
    // The frame grows to the right with its texts, up to the window's margin; a longer
    // configuration name is cut in the middle and shown whole as a tooltip.
    const int padding = L_Name_Conf->x() - Shape2->x();
    // With the lines at 87 and the frame at 80, padding is 7 and widest is 694 - 10 - 87 - 7 =
    // 590. The frame can then grow to 590 + 14 = 604 pixels and ends at 684, ten short of the
    // window's edge.
    const int widest = clientWidth - statusFrameMargin - L_Name_Conf->x() - padding;
    FormBuilder::setElidedCaption(L_Name_Conf, open ? texts[11] : texts[9], widest);
    FormBuilder::setElidedCaption(L_Name_Conf_L2, open ? state.Project_Name : texts[10], widest);
    const int textWidth = std::max(L_Name_Conf->width(), L_Name_Conf_L2->width());
    // The frame is at least 348 wide: texts up to 334 pixels leave it at that, and a shorter text
    // later brings a widened frame back.
    Shape2->resize(std::max(statusFrameWidth, textWidth + 2 * padding), Shape2->height());
}

void TFGatewrightFirmWare::Change_Language()
{
    Set_Lang();
    emit languageChanged();
}

void TFGatewrightFirmWare::Set_Files()
{
    state.Set_Files();
}

// The reason is logged here and also returned, so a caller can show it, as the options branch of
// Btn_Click does, or ignore it, as FormClose does.
QString TFGatewrightFirmWare::Save_Setting()
{
    const QString error = SettingsFile::Save_Setting(state);
    if (!error.isEmpty())
        qWarning("%s", qUtf8Printable(error));
    return error;
}

void TFGatewrightFirmWare::closeEvent(QCloseEvent *event)
{
    FormClose();
    QMainWindow::closeEvent(event);
}

void TFGatewrightFirmWare::FormClose()
{
    // A settings file that cannot be written must not keep the program open; the previous file
    // stays as it was.
    Save_Setting();
}

void TFGatewrightFirmWare::Btn_Click(QObject *Sender)
{
    const auto action = std::find_if(Button_Actions.cbegin(), Button_Actions.cend(),
                                     [Sender](const ButtonAction &entry) { return entry.button == Sender; });
    if (action == Button_Actions.cend())
        return;
    if (action->needsConfiguration && !state.hasConfiguration()) {
        MessageBox::error(this, state.Lang_Table[15]);
        return;
    }
    if (!action->show)
        return;
    const int result = action->show();
    if (action->afterClose)
        action->afterClose(result);
}

void TFGatewrightFirmWare::Open_Project()
{
    ConfigurationFolders::open(state, FOpenConf->Get_Name_Conf());
    Show_Status_Lines();
}

void TFGatewrightFirmWare::Options_Accepted()
{
    // The options apply from now on whatever happens; the user must know that a failed save
    // leaves them out of the next start.
    if (const QString error = Save_Setting(); !error.isEmpty())
        MessageBox::error(this, state.Lang_Table[882].arg(error + QLatin1Char('.')));
    Apply_Update_Timer();
}

int TFGatewrightFirmWare::Update_Device(int Type_Update)
{
    // Both kinds of update take the same way: compose the image, then show the update dialog.
    // The update dialog opens only over freshly written image files.
    Q_UNUSED(Type_Update);
    // A configuration with errors or warnings is shown first; what compose cannot take still
    // stops the update below.
    const CheckReport report = ConfigurationCheck::checkFolder(state.Path_Configuration, state.Lang_Table);
    if (report.hasErrorOrWarning() && !FCheckReport->Show_Check(TFCheckReport::Mode::BeforeUpdate))
        return QDialog::Rejected;
    const ImageResult image = ImageComposer::composeConfiguration(state.Path_Configuration);
    if (!image.ok) {
        MessageBox::error(this, image.error);
        return QDialog::Rejected;
    }
    return FBoot->exec();
}

void TFGatewrightFirmWare::Open_Finding(const Finding &finding)
{
    switch (finding.file) {
    case Finding::File::ParGen:
        FParGen->Show_At(finding.parameter);
        break;
    case Finding::File::CobRequest:
        // A row or column below 1 is raised to 1, so a finding that names row 7 but column 0 opens
        // at row 7, column 1.
        FCOB_Request_723->Show_At(qMax(1, finding.row), qMax(1, finding.column));
        break;
    case Finding::File::CobSetting:
        FCOB_Setting_723->Show_At(qMax(1, finding.row), qMax(1, finding.column));
        break;
    case Finding::File::Configuration:
        break;
    }
}

UpdaterProcess::Result TFGatewrightFirmWare::Start_Program(const QString &NomeSW, const QString &Parameter,
                                                           const QStringList &arguments, int tipo)
{
    // The updater always shows its window here: a desktop program cannot be asked to start hidden.
    Q_UNUSED(tipo);
    // The windows take no input while the updater runs: the cursor says so.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    const UpdaterProcess::Result run =
        UpdaterProcess::Start_Program(NomeSW, Parameter, arguments, this, Updater_Environment());
    // Qt keeps override cursors on a stack, so each one set needs its own restore; this one is
    // taken off before the message boxes appear.
    QApplication::restoreOverrideCursor();
    // While a modal dialog such as FBoot is open, the message belongs to that dialog; the main
    // window is the parent when there is none.
    QWidget *parent = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : this;
    if (run.outcome == UpdaterProcess::Outcome::NotStarted)
        MessageBox::error(parent, run.failure);
    else if (run.outcome == UpdaterProcess::Outcome::StillRunning)
        MessageBox::information(parent, state.Lang_Table[743]);
    return run;
}

QProcessEnvironment TFGatewrightFirmWare::Updater_Environment() const
{
    // The updater speaks the configurator's language; in English it keeps its own texts.
    QProcessEnvironment environment;
    const QString file = QDir(state.Path_Language).filePath(state.Language_Name + QStringLiteral(".lng"));
    // The name is compared without regard to case, and the file must exist: with English or a
    // missing file the result stays empty. With the name Italian, for example, the entry holds the
    // path of Italian.lng in native separators.
    if (state.Language_Name.compare(QLatin1String("English"), Qt::CaseInsensitive) != 0 &&
        QFileInfo::exists(file))
        environment.insert(QString::fromLatin1(UpdaterLanguage::EnvironmentName),
                           QDir::toNativeSeparators(file));
    return environment;
}

void TFGatewrightFirmWare::Apply_Update_Timer()
{
    // Starting a running timer again would delay its next check, so a running timer is left alone.
    if (!(state.Enable_Internet && state.Enable_Update))
        Timer_Update->stop();
    else if (!Timer_Update->isActive())
        Timer_Update->start();
}

void TFGatewrightFirmWare::Timer_UpdateTimer()
{
    // Stopped until the check is over, so that the timer starts no second check while one is
    // running. The long interval holds from now on. Version_Checked starts the timer again, or
    // this method does when Check_Version returns false.
    Timer_Update->stop();
    Timer_Update->setInterval(laterCheckInterval);
    // The answer arrives in Version_Checked; the window stays usable meanwhile.
    if (!Version_Check->Check_Version())
        Apply_Update_Timer();
}

void TFGatewrightFirmWare::Place_Update_Notice()
{
    // The notice wraps in the room left of the top buttons and stays above the description.
    LL_Update->setWordWrap(true);
    // The width is 516 - 8 - 215 = 293 pixels. It has to be fixed before the next line asks for
    // the height that the wrapped text needs at that width.
    LL_Update->setFixedWidth(Btn_Info->x() - updateNoticeGap - updateNoticeLeft);
    LL_Update->setFixedHeight(LL_Update->heightForWidth(LL_Update->width()));
    // The bottom may reach 42 - 8 / 4 = 40. A notice 30 high moves up from 19 to 10, one of 21 or
    // less stays at 19, and one of 45 would give -5 and is held at 0.
    const int top = std::min(updateNoticeTop, L_SW_Desc->y() - updateNoticeGap / 4 - LL_Update->height());
    LL_Update->move(updateNoticeLeft, std::max(0, top));
}

void TFGatewrightFirmWare::Version_Checked(bool newerAvailable)
{
    if (newerAvailable) {
        // Both texts are escaped because the label shows rich text. Passing them in one arg call
        // fills the markers in a single pass, so a percent sign in the address is not mistaken for
        // a marker.
        const QString anchor = QStringLiteral("<a href=\"%1\">%2</a>")
                                   .arg(MakerWeb::downloadPage().toString().toHtmlEscaped(),
                                        state.Lang_Table[16].toHtmlEscaped());
        LL_Update->setText(anchor);
        Place_Update_Notice();
        LL_Update->show();
    } else {
        LL_Update->hide();
    }
    // Options turned off while the check ran keep the timer off.
    Apply_Update_Timer();
}

void TFGatewrightFirmWare::LL_UpdateLinkClick(const QString &Link)
{
    QDesktopServices::openUrl(QUrl(Link));
}

void TFGatewrightFirmWare::L_CorvantaClick()
{
    QDesktopServices::openUrl(MakerWeb::homePage());
}

bool TFGatewrightFirmWare::eventFilter(QObject *watched, QEvent *event)
{
    // The event goes on to the base class even after a click, so opening the page does not swallow
    // it.
    if (watched == L_Corvanta && FormBuilder::isClick(L_Corvanta, event))
        L_CorvantaClick();
    return QMainWindow::eventFilter(watched, event);
}
