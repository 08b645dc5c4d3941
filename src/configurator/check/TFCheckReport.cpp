/*
 * Checks the configuration folder and lists what it finds in a modal dialog. Show_Check sets the
 * mode, Refresh replaces the stored report with a new check, and fill rebuilds the list and the
 * summary from that report. Each list row carries the index of its finding in the stored report,
 * so the report and the rows must be renewed together. A double click emits Open_Finding and then
 * checks again, and the dialog's result tells the caller whether to go on.
 */
#include "TFCheckReport.h"

#include "CheckTexts.h"
#include "ConfigurationCheck.h"
#include "ConfiguratorState.h"
#include "FindingPlace.h"
#include "Icons.h"
#include "MessageBox.h"
#include "PictureButton.h"
#include "ScreenFit.h"
#include "Theme.h"
#include "WrappedTextDelegate.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr QSize buttonSize(140, 28);
// Item data role, used on column 0, for the index of the row's finding in shown.findings.
constexpr int findingRole = Qt::UserRole;

// Note leaves the switch and shares the last return, so a value outside the three cases would also
// get the information icon.
QStyle::StandardPixmap severityPixmap(Finding::Severity severity)
{
    switch (severity) {
    case Finding::Severity::Error:
        return QStyle::SP_MessageBoxCritical;
    case Finding::Severity::Warning:
        return QStyle::SP_MessageBoxWarning;
    case Finding::Severity::Note:
        break;
    }
    return QStyle::SP_MessageBoxInformation;
}

} // namespace

// Builds the window from top to bottom. setMode and Set_Lang come last because they use the
// labels, the list and the buttons made before them.
TFCheckReport::TFCheckReport(ConfiguratorState &state, QWidget *parent) : QDialog(parent), state(state)
{
    setObjectName(QStringLiteral("TFCheckReport"));
    Theme::apply(this);
    // A small or scaled screen: the window stays on it.
    ScreenFit::install(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 2, 10, 8);
    // Needs the layout to be in place, since buildHeader fetches it through layout().
    buildHeader();

    LV_Findings = new QTreeWidget(this);
    LV_Findings->setObjectName(QStringLiteral("LV_Findings"));
    LV_Findings->setColumnCount(3);
    LV_Findings->setRootIsDecorated(false);
    LV_Findings->setAlternatingRowColors(true);
    // Severity and place as wide as their texts; the finding takes the rest of the width and
    // wraps there, so that it is read whole, whatever the window's width.
    LV_Findings->setWordWrap(true);
    LV_Findings->setTextElideMode(Qt::ElideNone);
    // Wrapped findings give rows of different heights; with uniform heights the view would take
    // one row's height for all of them.
    LV_Findings->setUniformRowHeights(false);
    LV_Findings->header()->setStretchLastSection(true);
    LV_Findings->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    LV_Findings->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    // The view does not take ownership of a delegate set for a column; the delegate is freed
    // because it is made as the view's child.
    LV_Findings->setItemDelegateForColumn(2, new WrappedTextDelegate(LV_Findings));
    // The delegate's height for a row depends on the width of column 2, so a resized section needs
    // a new layout; otherwise the rows keep the heights that suited the old width.
    connect(LV_Findings->header(), &QHeaderView::sectionResized, LV_Findings,
            [this] { LV_Findings->doItemsLayout(); });
    connect(LV_Findings, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) { LV_FindingsDblClick(item); });
    layout->addWidget(LV_Findings, 1);

    L_Summary = new QLabel(this);
    L_Summary->setObjectName(QStringLiteral("L_Summary"));
    L_Summary->setFont(Theme::font(11, true));
    L_Summary->setWordWrap(true);
    layout->addWidget(L_Summary);
    L_Hint = new QLabel(this);
    L_Hint->setObjectName(QStringLiteral("L_Hint"));
    layout->addWidget(L_Hint);
    layout->addWidget(buildButtons());

    // Wide enough for the longest findings in the shipped languages.
    resize(1000, 460);
    setMode(Mode::Report);
    Set_Lang();
}

void TFCheckReport::buildHeader()
{
    const Theme::HeaderLabels header = Theme::headerLabels(this, ConfiguratorState::Software_Code);
    L_SW_Desc = header.subject;
    L_Question = new QLabel(this);
    L_Question->setObjectName(QStringLiteral("L_Question"));
    L_Question->setWordWrap(true);
    L_Question->setFont(Theme::font(11, true));
    // The cast holds because the constructor gives the dialog a QVBoxLayout.
    auto *box = static_cast<QVBoxLayout *>(layout());
    box->addWidget(header.code);
    box->addWidget(L_SW_Desc);
    box->addSpacing(6);
    box->addWidget(L_Question);
}

QWidget *TFCheckReport::buildButtons()
{
    auto *panel = new QWidget(this);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 6, 0, 0);
    const auto add = [&](const char *name, Icons::Kind picture) {
        auto *button = new PictureButton(Icons::icon(picture), QString(), panel);
        button->setObjectName(QString::fromLatin1(name));
        button->setFixedSize(buttonSize);
        // Push buttons in a QDialog are auto-default, so Enter could press whichever has the
        // focus. With that off, fill alone decides on a default button.
        button->setAutoDefault(false);
        row->addWidget(button);
        return button;
    };
    Btn_GoBack = add("Btn_GoBack", Icons::Kind::Cancel);
    Btn_GoOn = add("Btn_GoOn", Icons::Kind::Update);
    row->addStretch(1);
    Btn_Close = add("Btn_Close", Icons::Kind::Close);
    // Go Back and Close both reject, as Escape does in a QDialog, so Show_Check returns false for
    // each of them.
    connect(Btn_GoBack, &QPushButton::clicked, this, &QDialog::reject);
    connect(Btn_GoOn, &QPushButton::clicked, this, &TFCheckReport::Btn_GoOnClick);
    connect(Btn_Close, &QPushButton::clicked, this, &QDialog::reject);
    return panel;
}

// Translates the fixed texts and refills the list from the stored report, without a new check.
// Severity and place are made anew, while the text of a finding stays as the last check wrote it.
void TFCheckReport::Set_Lang()
{
    const LanguageTable &language = state.Lang_Table;
    setWindowTitle(language[CheckTexts::ReportCaption]);
    L_SW_Desc->setText(language[CheckTexts::ReportDescription]);
    L_Question->setText(language[CheckTexts::BeforeUpdate]);
    LV_Findings->setHeaderLabels({language[CheckTexts::ColumnSeverity], language[CheckTexts::ColumnPlace],
                                  language[CheckTexts::ColumnFinding]});
    L_Hint->setText(language[CheckTexts::DoubleClickHint]);
    Btn_GoBack->setText(language[CheckTexts::GoBack]);
    Btn_GoBack->setToolTip(language[CheckTexts::GoBackHint]);
    Btn_GoOn->setText(language[CheckTexts::GoOn]);
    Btn_GoOn->setToolTip(language[CheckTexts::GoOnHint]);
    Btn_Close->setText(language[CheckTexts::Close]);
    fill();
}

void TFCheckReport::Refresh()
{
    shown = ConfigurationCheck::checkFolder(state.Path_Configuration, state.Lang_Table);
    fill();
}

// The check runs before exec, so the list is already filled when the dialog appears; exec then
// blocks until the user decides.
bool TFCheckReport::Show_Check(Mode showMode)
{
    setMode(showMode);
    Refresh();
    return exec() == QDialog::Accepted;
}

void TFCheckReport::setMode(Mode showMode)
{
    const bool beforeUpdate = showMode == Mode::BeforeUpdate;
    L_Question->setVisible(beforeUpdate);
    Btn_GoBack->setVisible(beforeUpdate);
    Btn_GoOn->setVisible(beforeUpdate);
    Btn_Close->setVisible(!beforeUpdate);
}

// Warnings and notes alone lead straight to accept. With one error or more, a refused question
// leaves the dialog open.
void TFCheckReport::Btn_GoOnClick()
{
    // Errors mean an image the device may not run as meant: going on takes a second yes.
    if (shown.count(Finding::Severity::Error) > 0 &&
        !MessageBox::confirm(
            this, state.Lang_Table[CheckTexts::ErrorsGoOn].arg(shown.errorCountText(state.Lang_Table))))
        return;
    accept();
}

void TFCheckReport::fill()
{
    const LanguageTable &language = state.Lang_Table;
    LV_Findings->clear();
    for (const Finding &finding : shown.findings) {
        // Giving the tree as parent appends the item as a top-level row and makes the tree its
        // owner; clear deletes it at the next fill.
        auto *item = new QTreeWidgetItem(LV_Findings);
        item->setIcon(0, style()->standardIcon(severityPixmap(finding.severity)));
        item->setText(0, FindingPlace::severityText(finding.severity, language));
        item->setText(1, FindingPlace::text(finding, language));
        item->setText(2, finding.text);
        item->setToolTip(2, finding.text);
        // The new item is already counted, so the count minus 1 is its own index: the first item
        // stores 0, the third stores 2.
        item->setData(0, findingRole, int(LV_Findings->topLevelItemCount() - 1));
    }
    L_Summary->setText(shown.summary(language));
    // With errors, Enter goes back.
    const bool errors = shown.count(Finding::Severity::Error) > 0;
    Btn_GoBack->setDefault(errors);
}

void TFCheckReport::LV_FindingsDblClick(QTreeWidgetItem *item)
{
    const int index = item->data(0, findingRole).toInt();
    if (index < 0 || index >= shown.findings.size())
        return;
    // A copy, because Refresh, here or in a connected slot, replaces shown and would leave a
    // reference dangling.
    const Finding finding = shown.findings.at(index);
    if (finding.file == Finding::File::Configuration)
        return;
    // Directly connected slots return before Refresh runs, so files they changed are part of the
    // new check. Refresh also deletes item through clear, so item must not be used after it.
    emit Open_Finding(finding);
    Refresh();
}
