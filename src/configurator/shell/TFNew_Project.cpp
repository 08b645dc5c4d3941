/*
 * Asks for the name of a new configuration, creates it and opens it. OK and Enter both lead to
 * Btn_OKClick, which leaves the dialog open after a failure and accepts it only when the
 * configuration has been created and opened in the shared state. The widgets are built once, and
 * each new showing starts with an empty, focused name field.
 */
#include "TFNew_Project.h"

#include "ConfigurationFolders.h"
#include "ConfiguratorState.h"
#include "FormBuilder.h"
#include "Icons.h"
#include "MessageBox.h"
#include "PictureButton.h"
#include "Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QVBoxLayout>

TFNew_Project::TFNew_Project(ConfiguratorState &state, QWidget *parent) : QDialog(parent), state(state)
{
    FormCreate();
}

void TFNew_Project::FormCreate()
{
    setObjectName(QStringLiteral("FNew_Project"));
    Theme::apply(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);

    const FormBuilder::Header header = FormBuilder::dialogHeader(this);
    L_SW_Code = header.L_SW_Code;
    L_SW_Desc = header.L_SW_Desc;

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    E_New_Proj = new QLineEdit(this);
    E_New_Proj->setObjectName(QStringLiteral("E_New_Proj"));
    // Enter in the name field creates the configuration exactly as the OK button does.
    connect(E_New_Proj, &QLineEdit::returnPressed, this, &TFNew_Project::Btn_OKClick);

    auto *bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("P_Bottom"));
    Btn_OK = new PictureButton(Icons::icon(Icons::Kind::Ok), QString(), bottom);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    Btn_OK->setFixedSize(100, 28);
    connect(Btn_OK, &QPushButton::clicked, this, &TFNew_Project::Btn_OKClick);
    Btn_Cancel = new PictureButton(Icons::icon(Icons::Kind::Cancel), QString(), bottom);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    Btn_Cancel->setFixedSize(100, 28);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout(bottom);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch();
    buttons->addWidget(Btn_OK);
    buttons->addWidget(Btn_Cancel);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(12, 0, 12, 0);
    body->setSpacing(2);
    body->addWidget(Label1);
    body->addWidget(E_New_Proj);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->setSpacing(6);
    layout->addWidget(header.panel);
    layout->addLayout(body);
    layout->addStretch();
    auto *bottomRow = new QHBoxLayout;
    bottomRow->setContentsMargins(12, 0, 12, 0);
    bottomRow->addWidget(bottom);
    layout->addLayout(bottomRow);

    setFixedSize(331, 162);
    // Set_Lang writes to the labels, the buttons and the name field, so it has to wait until all
    // of them exist. The main window calls it again after a language change.
    Set_Lang();
}

void TFNew_Project::Set_Lang()
{
    const LanguageTable &texts = state.Lang_Table;
    setWindowTitle(texts[100]);
    L_SW_Desc->setText(texts[101]);
    Label1->setText(texts[102]);
    Btn_OK->setText(texts[103]);
    Btn_Cancel->setText(texts[104]);
    E_New_Proj->setToolTip(texts[108]);
    Btn_OK->setHint(texts[109]);
    Btn_Cancel->setHint(texts[110]);
}

void TFNew_Project::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Restoring the minimised dialog is no new showing: the typed name and the list stay.
    if (!event->spontaneous())
        FormShow();
}

void TFNew_Project::FormShow()
{
    // The same dialog object serves every showing, so the name typed last time is still in the
    // field until it is cleared here.
    E_New_Proj->clear();
    E_New_Proj->setFocus();
}

void TFNew_Project::Btn_OKClick()
{
    // The name is used as typed: blanks at its ends are part of it.
    const QString name = E_New_Proj->text();
    const auto result = ConfigurationFolders::create(state.Path_Projects, name);
    if (result != ConfigurationFolders::Creation::Created) {
        // The value of a failed Creation result is itself the number of its message in the
        // language table, so the enumerators and the table must stay in step. The typed name stays
        // in the field for another try.
        MessageBox::error(this, state.Lang_Table[int(result)]);
        return;
    }
    // Opening comes before accept: once exec returns Accepted, the main window draws its status
    // lines from the state and must find the new configuration there.
    ConfigurationFolders::open(state, name);
    accept();
}
