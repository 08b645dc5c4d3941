#include "TFAbout.h"

#include "ConfiguratorState.h"
#include "FormBuilder.h"
#include "Icons.h"
#include "LanguageTable.h"
#include "MakerWeb.h"
#include "PictureButton.h"
#include "Theme.h"

#include <QDesktopServices>
#include <QEvent>
#include <QLabel>
#include <algorithm>

namespace {

constexpr int aboutWidth = 406;
constexpr int aboutHeight = 148;
constexpr int valueColumn = 240;

} // namespace

TFAbout::TFAbout(QWidget *parent) : QDialog(parent)
{
    FormCreate();
}

void TFAbout::FormCreate()
{
    setObjectName(QStringLiteral("FAbout"));
    Theme::apply(this);
    // setStyleSheet replaces the whole sheet, so the label colour is appended to what Theme::apply
    // has set; this line must stay after that call.
    setStyleSheet(styleSheet() + QStringLiteral("QLabel { color: rgb(51, 51, 51); }"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);
    setWindowTitle(QStringLiteral("About..."));

    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(32, 24, 81, 81);
    // Stretches the pixmap over the whole 81 by 81 label, whatever size the pixmap comes in.
    Image2->setScaledContents(true);
    Image2->setPixmap(Icons::pixmap(Icons::Kind::Logo, 81));
    FormBuilder::makeClickable(Image2, this);

    const QFont plain = Theme::font();
    Label1 = FormBuilder::label(this, QStringLiteral("Label1"), 128, 24, Theme::font(13, true));
    FormBuilder::setCaption(Label1, QStringLiteral("Software Gatewright "));
    Label2 = FormBuilder::label(this, QStringLiteral("Label2"), 128, 39, plain);
    Label6 = FormBuilder::label(this, QStringLiteral("Label6"), 128, 62, plain);
    FormBuilder::setCaption(Label6, QStringLiteral("Software Code : "));
    Label9 = FormBuilder::label(this, QStringLiteral("Label9"), 240, 62, plain);
    Label3 = FormBuilder::label(this, QStringLiteral("Label3"), 128, 77, plain);
    FormBuilder::setCaption(Label3, QStringLiteral("Version :"));
    Label10 = FormBuilder::label(this, QStringLiteral("Label10"), 240, 77, plain);
    Label8 = FormBuilder::label(this, QStringLiteral("Label8"), 128, 93, plain);
    FormBuilder::setCaption(Label8, QStringLiteral("Document Code :"));
    Label12 = FormBuilder::label(this, QStringLiteral("Label12"), 240, 93, plain);

    QFont link = plain;
    link.setUnderline(true);
    Label4 = FormBuilder::label(this, QStringLiteral("Label4"), 297, 131, link);
    // The label's own sheet wins over the dialog's QLabel colour rule set above, so the address
    // turns blue.
    Label4->setStyleSheet(QStringLiteral("color: blue;"));
    FormBuilder::setCaption(Label4, MakerWeb::displayAddress());
    FormBuilder::keepLeftOf(Label4, aboutWidth - 4);
    FormBuilder::makeClickable(Label4, this);

    LbButton1 = new PictureButton(Icons::icon(Icons::Kind::Ok), QStringLiteral("OK"), this);
    LbButton1->setObjectName(QStringLiteral("LbButton1"));
    LbButton1->setGeometry(32, 115, 81, 22);
    connect(LbButton1, &QPushButton::clicked, this, &QDialog::accept);

    setFixedSize(aboutWidth, aboutHeight);
}

void TFAbout::Set_Lang(const LanguageTable &texts)
{
    setWindowTitle(texts[744]);
    FormBuilder::setCaption(Label1, texts[745]);
    FormBuilder::setCaption(Label6, texts[746]);
    FormBuilder::setCaption(Label3, texts[747]);
    FormBuilder::setCaption(Label8, texts[748]);
    // The values stand right of the longest caption, at their shipped place when it is short.
    int valueLeft = valueColumn;
    for (const QLabel *caption : {Label6, Label3, Label8})
        valueLeft =
            std::max(valueLeft, caption->x() + caption->fontMetrics().horizontalAdvance(caption->text()) + 6);
    for (QLabel *value : {Label9, Label10, Label12})
        value->move(valueLeft, value->y());
}

void TFAbout::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TFAbout::FormShow()
{
    // These three texts are static members of ConfiguratorState, so the dialog needs no reference
    // to a state object.
    FormBuilder::setCaption(Label2, ConfiguratorState::Software_Description);
    FormBuilder::setCaption(Label9, ConfiguratorState::Software_Code);
    FormBuilder::setCaption(Label10, ConfiguratorState::Software_Version);
    FormBuilder::setCaption(Label12, QStringLiteral("MN40723"));
    setFixedSize(aboutWidth, aboutHeight);
}

bool TFAbout::eventFilter(QObject *watched, QEvent *event)
{
    // The comparison comes first: it proves that the object is one of the two labels, which makes
    // the cast to QWidget valid. The event then goes on to the base class in either case.
    if ((watched == Label4 || watched == Image2) &&
        FormBuilder::isClick(static_cast<QWidget *>(watched), event))
        Label4Click();
    return QDialog::eventFilter(watched, event);
}

void TFAbout::Label4Click()
{
    // A browser that cannot be started is not reported.
    QDesktopServices::openUrl(MakerWeb::homePage());
}
