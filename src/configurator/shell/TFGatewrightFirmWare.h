#pragma once

#include "UpdaterProcess.h"

#include <QMainWindow>
#include <QStringList>

#include <functional>
#include <vector>

class ConfiguratorState;
class PictureButton;
class QFrame;
class QLabel;
class QTimer;
class QtTranslations;
class TFAbout;
class TFBoot;
class TFCheckReport;
class TFWatch;
class TFTrial;
class TFMonitor;
struct Finding;
class TFCOB_Request_723;
class TFCOB_Setting_723;
class TFNew_Project;
class TFOpenConf;
class TFParGen;
class TFSoftOptions;
class VersionCheck;

// The configurator's main window: the numbered steps, the status lines and the start-up work.
// It creates the other windows once and shows them modally from its buttons, as its table of
// buttons says (Create_Actions); the windows answer it only through signals.
class TFGatewrightFirmWare : public QMainWindow {
    Q_OBJECT
public:
    // state.Path_Exe must name the executable's folder (the updater is found there) and
    // state.Path_Data the folder in which the program keeps its data.
    explicit TFGatewrightFirmWare(ConfiguratorState &state, QWidget *parent = nullptr);

    void Set_Lang();
    // Takes the texts of the new language into this window and, through languageChanged, into
    // every other window.
    void Change_Language();
    void Set_Files();
    // Writes the settings file; returns an empty text on success, else the reason.
    QString Save_Setting();
    // Starts the program NomeSW with the command-line text Parameter and waits until it ends, at
    // most 150 s, with the windows painted but taking no input. tipo 0 shows the program normally.
    UpdaterProcess::Result Start_Program(const QString &NomeSW, const QString &Parameter,
                                         const QStringList &arguments, int tipo);
    // What the updater finds in its environment besides the configurator's own: the language.
    QProcessEnvironment Updater_Environment() const;
    // The version check the timer runs; tests point it at their own server.
    VersionCheck &versionCheck() { return *Version_Check; }

signals:
    // The language table holds another language: every window takes its texts again.
    void languageChanged();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void Timer_UpdateTimer();
    void Version_Checked(bool newerAvailable);
    void LL_UpdateLinkClick(const QString &Link);
    void L_CorvantaClick();

private:
    void FormCreate();
    void Lay_Out();
    void Create_Header();
    void Create_Status_Frame();
    void Create_Steps();
    void Create_Windows();
    void Create_Actions();
    PictureButton *Create_Button(const QString &name, int left, int top, int width, int height);
    void FormClose();

    // What a button does: the window it shows and what follows when that window closes.
    struct ButtonAction {
        PictureButton *button;
        // The steps after the first two need an open configuration.
        bool needsConfiguration;
        // Shows the window and returns how it closed (a QDialog result); empty for a button
        // that does nothing.
        std::function<int()> show;
        // What follows the window's closing, given how it closed; may be empty.
        std::function<void(int)> afterClose;
    };

    void Btn_Click(QObject *Sender);
    void Open_Project();
    void Options_Accepted();
    int Update_Device(int Type_Update);
    void Open_Finding(const Finding &finding);

    // Runs the version check timer when both internet options are on, stops it otherwise.
    void Apply_Update_Timer();
    void Show_Status_Lines();
    // Lays out the new-version notice for its current text.
    void Place_Update_Notice();

    ConfiguratorState &state;

    QLabel *L_SW_Code = nullptr;
    QLabel *L_SW_Desc = nullptr;
    QLabel *LL_Update = nullptr;
    PictureButton *Btn_Info = nullptr;
    PictureButton *Btn_Opz = nullptr;
    PictureButton *Btn_Close = nullptr;
    QLabel *L_Begin = nullptr;
    QFrame *Shape2 = nullptr;
    QLabel *L_Name_Conf = nullptr;
    QLabel *L_Name_Conf_L2 = nullptr;
    QList<QLabel *> L_Step;
    PictureButton *Btn_New = nullptr;
    PictureButton *Btn_Open = nullptr;
    PictureButton *Btn_Prm_Gen = nullptr;
    PictureButton *Btn_COB_Request = nullptr;
    PictureButton *Btn_COB_Setting = nullptr;
    PictureButton *Btn_CreateBin = nullptr;
    PictureButton *Btn_Set_Groups = nullptr;
    PictureButton *Btn_CreateBin_USB = nullptr;
    PictureButton *Btn_Check = nullptr;
    PictureButton *Btn_Report = nullptr;
    PictureButton *Btn_Watch = nullptr;
    PictureButton *Btn_Trial = nullptr;
    PictureButton *Btn_Monitor = nullptr;
    QLabel *L_Corvanta = nullptr;
    QFrame *Shape1 = nullptr;
    QTimer *Timer_Update = nullptr;
    QtTranslations *Qt_Translations = nullptr;

    TFNew_Project *FNew_Project = nullptr;
    TFOpenConf *FOpenConf = nullptr;
    TFAbout *FAbout = nullptr;
    TFSoftOptions *FSoftOptions = nullptr;
    TFParGen *FParGen = nullptr;
    TFCOB_Request_723 *FCOB_Request_723 = nullptr;
    TFCOB_Setting_723 *FCOB_Setting_723 = nullptr;
    TFBoot *FBoot = nullptr;
    TFCheckReport *FCheckReport = nullptr;
    TFWatch *FWatch = nullptr;
    TFTrial *FTrial = nullptr;
    TFMonitor *FMonitor = nullptr;
    VersionCheck *Version_Check = nullptr;
    std::vector<ButtonAction> Button_Actions;
};
