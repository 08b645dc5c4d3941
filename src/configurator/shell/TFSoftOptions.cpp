#include "TFSoftOptions.h"

#include "ConfiguratorState.h"
#include "Icons.h"
#include "MakerWeb.h"
#include "MessageBox.h"
#include "PictureButton.h"
#include "Theme.h"
#include "VersionCheck.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

constexpr int optionsWidth = 509;
constexpr int optionsHeight = 373;
constexpr int flagSide = 48;

// Where the pictures and the names of the six language slots stand on their page.
struct SlotPlace {
    QPoint picture;
    QPoint name;
};
constexpr std::array<SlotPlace, LanguagePages::slotsPerPage> slotPlaces{{
    {{24, 40}, {80, 56}},
    {{26, 94}, {80, 110}},
    {{24, 148}, {80, 164}},
    {{254, 40}, {310, 56}},
    {{254, 94}, {310, 110}},
    {{254, 148}, {310, 164}},
}};

QLabel *plainLabel(QWidget *parent, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

void setCaption(QLabel *label, const QString &text)
{
    label->setText(text);
    label->adjustSize();
}

bool isClick(QWidget *widget, const QEvent *event)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto *mouse = static_cast<const QMouseEvent *>(event);
    return mouse->button() == Qt::LeftButton && widget->rect().contains(mouse->position().toPoint());
}

} // namespace

TFSoftOptions::TFSoftOptions(ConfiguratorState &state, std::function<void()> changeLanguage, QWidget *parent)
    : QDialog(parent), state(state), changeLanguage(std::move(changeLanguage)),
      openUrl([](const QUrl &url) { QDesktopServices::openUrl(url); }),
      checker(new VersionCheck(ConfiguratorState::Software_Code, ConfiguratorState::Software_Version, this))
{
    FormCreate();
}

TFSoftOptions::~TFSoftOptions() = default;

void TFSoftOptions::FormCreate()
{
    setObjectName(QStringLiteral("FSoftOptions"));
    Theme::apply(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);

    Create_Header();
    PC_Options = new QTabWidget(this);
    PC_Options->setObjectName(QStringLiteral("PC_Options"));
    PC_Options->setGeometry(8, 68, optionsWidth - 16, 262);
    TS_Language = new QWidget;
    TS_Language->setObjectName(QStringLiteral("TS_Language"));
    TS_Con_Options = new QWidget;
    TS_Con_Options->setObjectName(QStringLiteral("TS_Con_Options"));
    TS_Soft_Settings = new QWidget;
    TS_Soft_Settings->setObjectName(QStringLiteral("TS_Soft_Settings"));
    PC_Options->addTab(TS_Language, QString());
    PC_Options->addTab(TS_Con_Options, QString());
    PC_Options->addTab(TS_Soft_Settings, QString());
    Create_Language_Page(TS_Language);
    Create_Connection_Page(TS_Con_Options);
    Create_Settings_Page(TS_Soft_Settings);
    Create_Buttons();

    connect(checker, &VersionCheck::finished, this, &TFSoftOptions::Show_Check_Result);
    setFixedSize(optionsWidth, optionsHeight);
    L_SW_Code->setText(ConfiguratorState::Software_Code);
    Set_Lang();
}

void TFSoftOptions::Create_Header()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("P_Header"));
    panel->setGeometry(0, 0, optionsWidth, 66);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(12, 2, 12, 0);
    layout->setSpacing(0);

    L_SW_Code = plainLabel(panel, QStringLiteral("L_SW_Code"));
    Theme::styleHeaderCode(L_SW_Code);
    L_SW_Desc = plainLabel(panel, QStringLiteral("L_SW_Desc"));
    Theme::styleHeaderSubject(L_SW_Desc);
    auto *line = new QFrame(panel);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: silver;"));

    layout->addWidget(L_SW_Code);
    layout->addWidget(L_SW_Desc);
    layout->addSpacing(4);
    layout->addWidget(line);
}

void TFSoftOptions::Create_Language_Page(QWidget *page)
{
    L_Sel_Lang = plainLabel(page, QStringLiteral("L_Sel_Lang"));
    L_Sel_Lang->setFont(Theme::font(11, true));
    L_Sel_Lang->move(24, 12);

    for (int index = 0; index < LanguagePages::slotsPerPage; ++index) {
        const QString number = QString::number(index + 1);
        LanguageSlot &slot = languageSlots[size_t(index)];
        slot.picture = new QLabel(page);
        slot.picture->setObjectName(QStringLiteral("I_L") + number);
        slot.picture->setGeometry(QRect(slotPlaces[size_t(index)].picture, QSize(flagSide, flagSide)));
        slot.picture->setScaledContents(true);
        slot.name = plainLabel(page, QStringLiteral("L_L") + number);
        slot.name->move(slotPlaces[size_t(index)].name);
        for (QWidget *clickable : {static_cast<QWidget *>(slot.picture), static_cast<QWidget *>(slot.name)}) {
            clickable->setCursor(Qt::PointingHandCursor);
            clickable->installEventFilter(this);
        }
    }

    L_Page_Lang = plainLabel(page, QStringLiteral("L_Page_Lang"));
    L_Page_Lang->setAlignment(Qt::AlignCenter);
    L_Page_Lang->setGeometry(124, 209, 240, 20);

    Btn_Prev = new PictureButton(page);
    Btn_Prev->setObjectName(QStringLiteral("Btn_Prev"));
    Btn_Prev->setGeometry(24, 206, 96, 26);
    Btn_Next = new PictureButton(page);
    Btn_Next->setObjectName(QStringLiteral("Btn_Next"));
    Btn_Next->setGeometry(368, 206, 96, 26);
    for (PictureButton *button : {Btn_Prev, Btn_Next})
        connect(button, &QPushButton::clicked, this, [this, button] { Btn_NextClick(button); });
}

QCheckBox *TFSoftOptions::Create_CheckBox(QWidget *page, const char *name, int left, int top)
{
    auto *box = new QCheckBox(page);
    box->setObjectName(QString::fromLatin1(name));
    box->move(left, top);
    // Every change of a check mark, by the program or by the user, re-applies the enabling rules.
    connect(box, &QCheckBox::toggled, this, &TFSoftOptions::CB_En_ConClick);
    return box;
}

void TFSoftOptions::Create_Connection_Page(QWidget *page)
{
    CB_En_Con = Create_CheckBox(page, "CB_En_Con", 24, 24);
    CB_Update = Create_CheckBox(page, "CB_Update", 48, 52);

    Btn_Check_Update = new PictureButton(Icons::icon(Icons::Kind::Search), QString(), page);
    Btn_Check_Update->setObjectName(QStringLiteral("Btn_Check_Update"));
    Btn_Check_Update->setGeometry(24, 96, 240, 32);
    connect(Btn_Check_Update, &QPushButton::clicked, this, &TFSoftOptions::Btn_Check_UpdateClick);

    LL_Check_Update = new QLabel(page);
    LL_Check_Update->setObjectName(QStringLiteral("LL_Check_Update"));
    LL_Check_Update->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    LL_Check_Update->setOpenExternalLinks(false);
    LL_Check_Update->move(24, 144);
    LL_Check_Update->hide();
    connect(LL_Check_Update, &QLabel::linkActivated, this, &TFSoftOptions::LL_Check_UpdateLinkClick);
}

void TFSoftOptions::Create_Settings_Page(QWidget *page)
{
    CB_Soft_Set_Jump_Table = Create_CheckBox(page, "CB_Soft_Set_Jump_Table", 24, 24);
    CB_DoubleClick_Auto_Size = Create_CheckBox(page, "CB_DoubleClick_Auto_Size", 24, 52);
}

void TFSoftOptions::Create_Buttons()
{
    Btn_OK = new PictureButton(Icons::icon(Icons::Kind::Ok), QString(), this);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    Btn_OK->setGeometry(optionsWidth - 220, 337, 100, 28);
    connect(Btn_OK, &QPushButton::clicked, this, &TFSoftOptions::Btn_OKClick);
    Btn_Cancel = new PictureButton(Icons::icon(Icons::Kind::Cancel), QString(), this);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    Btn_Cancel->setGeometry(optionsWidth - 112, 337, 100, 28);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFSoftOptions::Set_Lang()
{
    const LanguageTable &texts = state.Lang_Table;
    setWindowTitle(texts[300]);
    L_SW_Desc->setText(texts[301]);
    PC_Options->setTabText(PC_Options->indexOf(TS_Language), texts[302]);
    PC_Options->setTabText(PC_Options->indexOf(TS_Con_Options), texts[303]);
    Show_Selected_Language();
    // The page label follows the page shown, so a change of language keeps it right.
    Show_Page_Number();
    Btn_Prev->setText(texts[307]);
    Btn_Next->setText(texts[308]);
    CB_En_Con->setText(texts[309]);
    CB_En_Con->adjustSize();
    CB_Update->setText(texts[310]);
    CB_Update->adjustSize();
    Btn_Check_Update->setText(texts[311]);
    Btn_OK->setText(texts[312]);
    Btn_Cancel->setText(texts[313]);
    PC_Options->setTabText(PC_Options->indexOf(TS_Soft_Settings), texts[319]);
    CB_Soft_Set_Jump_Table->setText(texts[320]);
    CB_Soft_Set_Jump_Table->adjustSize();
    CB_DoubleClick_Auto_Size->setText(texts[321]);
    CB_DoubleClick_Auto_Size->adjustSize();
}

void TFSoftOptions::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TFSoftOptions::FormShow()
{
    // A check still running from an earlier showing has nothing more to say.
    checker->abort();
    languageInUse = state.Language_Name;
    Create_Lang_List();
    Update_CheckBox();
    LL_Check_Update->hide();
    PC_Options->setCurrentWidget(TS_Language);
    CB_En_Con->setChecked(state.Enable_Internet);
    CB_Update->setChecked(state.Enable_Update);
    CB_Soft_Set_Jump_Table->setChecked(state.Jump_Field_Tables);
    CB_DoubleClick_Auto_Size->setChecked(state.Auto_Size_Double_Click);
}

void TFSoftOptions::done(int result)
{
    checker->abort();
    QDialog::done(result);
}

void TFSoftOptions::Create_Lang_List()
{
    languages.Create_Lang_List(state.Path_Language);
    Update_Lang_Page();
}

void TFSoftOptions::Update_Lang_Page()
{
    const int page = languages.Show_Page();
    Show_Selected_Language();
    Show_Page_Number();
    Btn_Prev->setVisible(page != 1);
    Btn_Next->setVisible(page != languages.pages());
    for (int slot = 1; slot <= LanguagePages::slotsPerPage; ++slot) {
        const LanguageSlot &widgets = languageSlots[size_t(slot - 1)];
        if (slot <= languages.shownSlots()) {
            Show_Slot(widgets, languages.languageOfSlot(slot));
        } else {
            widgets.picture->hide();
            widgets.name->hide();
        }
    }
}

void TFSoftOptions::Show_Slot(const LanguageSlot &slot, const QString &language)
{
    setCaption(slot.name, language);
    slot.name->show();
    const QString flag = LanguagePages::flagFile(state.Path_Language, language);
    const QPixmap picture = flag.isEmpty() ? QPixmap() : QPixmap(flag);
    slot.picture->setPixmap(picture);
    slot.picture->setVisible(!picture.isNull());
}

void TFSoftOptions::Show_Selected_Language()
{
    setCaption(L_Sel_Lang, state.Lang_Table[304] + languageInUse);
}

void TFSoftOptions::Show_Page_Number()
{
    const LanguageTable &texts = state.Lang_Table;
    L_Page_Lang->setText(texts[305] + QString::number(languages.Show_Page()) + texts[306] +
                         QString::number(languages.pages()));
}

bool TFSoftOptions::eventFilter(QObject *watched, QEvent *event)
{
    for (int index = 0; index < LanguagePages::slotsPerPage; ++index) {
        const LanguageSlot &slot = languageSlots[size_t(index)];
        if ((watched == slot.picture || watched == slot.name) &&
            isClick(static_cast<QWidget *>(watched), event)) {
            LangClick(index + 1);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFSoftOptions::LangClick(int slot)
{
    const QString language = languages.languageOfSlot(slot);
    if (languages.fileOfSlot(slot).isEmpty())
        return;
    const LanguageTable &texts = state.Lang_Table;
    const QString question = texts[316] + languageInUse + texts[317] + language + texts[318];
    if (!MessageBox::confirm(this, question))
        return;

    // The texts change for this run only; the setting follows on OK.
    QString loaded = language;
    state.Lang_Table.Load_Language(state.Path_Language, loaded);
    // A file removed since the list was made falls back to English: show what is in force.
    languageInUse = loaded;
    if (changeLanguage)
        changeLanguage();
    else
        Set_Lang();
    Show_Selected_Language();
}

void TFSoftOptions::Btn_NextClick(QObject *Sender)
{
    if (Sender == Btn_Next)
        languages.next();
    else if (Sender == Btn_Prev)
        languages.previous();
    Update_Lang_Page();
}

void TFSoftOptions::CB_En_ConClick()
{
    Update_CheckBox();
}

void TFSoftOptions::Update_CheckBox()
{
    // A disabled box keeps its check mark; the manual check needs both boxes checked.
    CB_Update->setEnabled(CB_En_Con->isChecked());
    Btn_Check_Update->setEnabled(CB_Update->isEnabled() && CB_Update->isChecked());
}

void TFSoftOptions::Btn_Check_UpdateClick()
{
    // The answer comes later through Show_Check_Result; the window stays usable meanwhile.
    if (checker->Check_Version())
        LL_Check_Update->hide();
}

void TFSoftOptions::Show_Check_Result(bool newerAvailable)
{
    const LanguageTable &texts = state.Lang_Table;
    if (newerAvailable) {
        LL_Check_Update->setTextFormat(Qt::RichText);
        LL_Check_Update->setText(
            QStringLiteral("<a href=\"%1\">%2</a>")
                .arg(MakerWeb::downloadPage().toString().toHtmlEscaped(), texts[314].toHtmlEscaped()));
    } else {
        LL_Check_Update->setTextFormat(Qt::PlainText);
        LL_Check_Update->setText(texts[315]);
    }
    LL_Check_Update->adjustSize();
    LL_Check_Update->show();
}

void TFSoftOptions::LL_Check_UpdateLinkClick(const QString &link)
{
    if (openUrl)
        openUrl(QUrl(link));
}

void TFSoftOptions::Btn_OKClick()
{
    state.Language_Name = languageInUse;
    state.Enable_Internet = CB_En_Con->isChecked();
    state.Enable_Update = CB_Update->isChecked();
    // The main window switches its version-check timer when this dialog returns OK.
    state.Jump_Field_Tables = CB_Soft_Set_Jump_Table->isChecked();
    state.Auto_Size_Double_Click = CB_DoubleClick_Auto_Size->isChecked();
    accept();
}
