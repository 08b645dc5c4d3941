/*
 * Builds a modal dialog around a list of configuration names and remembers the name picked in it.
 * The constructor creates the widgets once; each fresh showing reads the names again and
 * preselects one. Selecting a line goes through ListBox1Click(), which stores the name that
 * Get_Name_Conf() hands out. Neither button touches that name, so a caller has to look at the
 * dialog's result to tell OK from Cancel.
 */
#include "TFOpenConf.h"

#include "ConfigurationFolders.h"
#include "ConfiguratorState.h"
#include "FormBuilder.h"
#include "Icons.h"
#include "PictureButton.h"
#include "Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QShowEvent>
#include <QVBoxLayout>

TFOpenConf::TFOpenConf(ConfiguratorState &state, QWidget *parent) : QDialog(parent), state(state)
{
    FormCreate();
}

void TFOpenConf::FormCreate()
{
    setObjectName(QStringLiteral("FOpenConf"));
    Theme::apply(this);
    setModal(true);

    const FormBuilder::Header header = FormBuilder::dialogHeader(this);
    L_SW_Code = header.L_SW_Code;
    L_SW_Desc = header.L_SW_Desc;

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Connected to the current row rather than to clicks, so keyboard moves and the
    // setCurrentRow() call in FormShow() also update Name_Conf.
    connect(ListBox1, &QListWidget::currentRowChanged, this, &TFOpenConf::ListBox1Click);

    Btn_OK = new PictureButton(Icons::icon(Icons::Kind::Ok), QString(), this);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    Btn_OK->setFixedSize(100, 28);
    Btn_OK->setDefault(true);
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    Btn_Cancel = new PictureButton(Icons::icon(Icons::Kind::Cancel), QString(), this);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    Btn_Cancel->setFixedSize(100, 28);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    // A double click on a line opens it, as OK does.
    connect(ListBox1, &QListWidget::itemDoubleClicked, Btn_OK, &QPushButton::click);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(Btn_OK);
    buttons->addWidget(Btn_Cancel);
    buttons->addStretch();

    auto *listRow = new QHBoxLayout;
    listRow->addWidget(ListBox1, 1);
    listRow->addLayout(buttons);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(12, 0, 12, 12);
    body->setSpacing(2);
    body->addWidget(Label1);
    body->addLayout(listRow, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(header.panel);
    layout->addLayout(body, 1);

    resize(377, 351);
    // Has to come last: Set_Lang() writes into the labels, list and buttons created above, and the
    // buttons have no text until then.
    Set_Lang();
}

void TFOpenConf::Set_Lang()
{
    // The texts are read from state on each call, so calling this again after a language change
    // relabels the existing widgets.
    const LanguageTable &texts = state.Lang_Table;
    setWindowTitle(texts[200]);
    L_SW_Desc->setText(texts[201]);
    Label1->setText(texts[202]);
    Btn_OK->setText(texts[203]);
    Btn_Cancel->setText(texts[204]);
    ListBox1->setToolTip(texts[205]);
    Btn_OK->setHint(texts[206]);
    Btn_Cancel->setHint(texts[207]);
}

void TFOpenConf::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Restoring the minimised dialog is no new showing: the typed name and the list stay.
    if (!event->spontaneous())
        FormShow();
}

void TFOpenConf::FormShow()
{
    configurationNames = ConfigurationFolders::Load_Existing_Configuration(state.Path_Projects);
    // Clearing may report row -1 as the current one; ListBox1Click() ignores it, so the last name
    // survives the refill.
    ListBox1->clear();
    ListBox1->addItems(configurationNames);
    const int selected =
        ConfigurationFolders::preselection(configurationNames, ConfigurationFolders::openName(state));
    // Selecting a line sets Name_Conf through ListBox1Click; with an empty list it keeps its value.
    ListBox1->setCurrentRow(selected);
    ListBox1->setFocus();
}

void TFOpenConf::ListBox1Click(int row)
{
    // Row -1 means that no line is current. Name_Conf then keeps the earlier choice instead of
    // becoming empty.
    if (row >= 0 && row < ListBox1->count())
        Name_Conf = ListBox1->item(row)->text();
}
