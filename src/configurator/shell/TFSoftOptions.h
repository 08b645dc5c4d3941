#pragma once

#include "LanguagePages.h"

#include <QDialog>
#include <QString>
#include <QUrl>

#include <array>
#include <functional>

class ConfiguratorState;
class PictureButton;
class QCheckBox;
class QLabel;
class QTabWidget;
class VersionCheck;

// The options dialog: the language of the user interface (six languages to a page), the use of
// the internet and the version check, and two behaviours of the table editors. A language chosen
// here is loaded at once and stays in force for the run; the shared settings change only on OK.
class TFSoftOptions : public QDialog {
    Q_OBJECT
public:
    using UrlOpener = std::function<void(const QUrl &)>;

    // changeLanguage runs after another language has been loaded; the main window passes the
    // operation that takes the new texts into all its windows, this one included.
    TFSoftOptions(ConfiguratorState &state, std::function<void()> changeLanguage, QWidget *parent = nullptr);
    ~TFSoftOptions() override;

    void Set_Lang();

    // The language chosen in the dialog; it becomes the setting on OK.
    const QString &Language_In_Use() const { return languageInUse; }
    const LanguagePages &languagePages() const { return languages; }
    VersionCheck &versionCheck() { return *checker; }
    // Opens a web page; the default hands it to the desktop's browser.
    void setUrlOpener(UrlOpener opener) { openUrl = std::move(opener); }

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct LanguageSlot {
        QLabel *picture = nullptr;
        QLabel *name = nullptr;
    };

    void FormCreate();
    void Create_Header();
    void Create_Language_Page(QWidget *page);
    void Create_Connection_Page(QWidget *page);
    void Create_Settings_Page(QWidget *page);
    void Create_Buttons();
    QCheckBox *Create_CheckBox(QWidget *page, const char *name, int left, int top);

    void FormShow();
    void Create_Lang_List();
    // Shows the page LanguagePages::Show_Page(): its slots, the page label and the paging buttons.
    void Update_Lang_Page();
    void Show_Slot(const LanguageSlot &slot, const QString &language);
    void Show_Selected_Language();
    void Show_Page_Number();
    void LangClick(int slot);
    void Btn_NextClick(QObject *Sender);
    void CB_En_ConClick();
    void Update_CheckBox();
    void Btn_Check_UpdateClick();
    void Show_Check_Result(bool newerAvailable);
    void LL_Check_UpdateLinkClick(const QString &link);
    void Btn_OKClick();

    ConfiguratorState &state;
    const std::function<void()> changeLanguage;
    UrlOpener openUrl;
    VersionCheck *checker = nullptr;
    LanguagePages languages;
    QString languageInUse;

    QLabel *L_SW_Code = nullptr;
    QLabel *L_SW_Desc = nullptr;
    QTabWidget *PC_Options = nullptr;
    QWidget *TS_Language = nullptr;
    QWidget *TS_Con_Options = nullptr;
    QWidget *TS_Soft_Settings = nullptr;

    QLabel *L_Sel_Lang = nullptr;
    std::array<LanguageSlot, LanguagePages::slotsPerPage> languageSlots;
    QLabel *L_Page_Lang = nullptr;
    PictureButton *Btn_Prev = nullptr;
    PictureButton *Btn_Next = nullptr;

    QCheckBox *CB_En_Con = nullptr;
    QCheckBox *CB_Update = nullptr;
    PictureButton *Btn_Check_Update = nullptr;
    QLabel *LL_Check_Update = nullptr;

    QCheckBox *CB_Soft_Set_Jump_Table = nullptr;
    QCheckBox *CB_DoubleClick_Auto_Size = nullptr;

    PictureButton *Btn_OK = nullptr;
    PictureButton *Btn_Cancel = nullptr;
};
