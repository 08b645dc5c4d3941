/*
 * Plays key presses, clicks and pauses into the COB Request and COB Setting table windows, then
 * compares cells, current cell, marks and open editors with the expected result. A test gets its
 * window from open(), sends input through press(), type() or typeAtPace(), and reads the outcome
 * from the window's GridTableModel. Input goes to the widget that has the focus at that moment, so
 * a focus handled wrongly shows up as text in a wrong cell. Rows count from 1 in cell() and
 * rowCells() but from 0 in index(); data columns count from 1 in both.
 */
#include "CobListFile.h"
#include "CobRequestTable.h"
#include "ConfiguratorState.h"
#include "EditorFixture.h"
#include "GridTableModel.h"
#include "MessageBox.h"
#include "TFCOB_Request_723.h"
#include "TFCOB_Setting_723.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// The table editors used from the keyboard as a person entering a configuration does: keys go to
// whichever widget has the focus, as they would on a desktop.
using Kind = EditorFixture::Table;

// Qt Test finds the tests through the private slots: init() and cleanup() surround each run, and a
// slot ending in _data supplies the rows for which the slot of the same name is repeated. A test
// declared elsewhere in the class is not run.
class TestGridKeyboard : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void keyboardEntryOfARowStaysInItsRow_data();
    void keyboardEntryOfARowStaysInItsRow();
    void dropDownReachedByClickTakesUpAndDown();
    void downOutsideAnOpenListMovesToTheNextRow();
    void enterStartsEditing();
    void deleteAndBackspaceClearTheSelectedCells_data();
    void deleteAndBackspaceClearTheSelectedCells();
    void tabSkipsTheRowNumbers_data();
    void tabSkipsTheRowNumbers();
    void rowNumbersNeverBecomeTheCurrentCell();
    void escapeTwiceKeepsTheWindowAndTheRows();
    void columnsFitTheirTextsInItalian_data();
    void columnsFitTheirTextsInItalian();
    void typingAtAPersonsPaceLandsWhole_data();
    void typingAtAPersonsPaceLandsWhole();
    void reopenedEditorTakesTheKeyboard_data();
    void reopenedEditorTakesTheKeyboard();

private:
    std::unique_ptr<CobTableWindow> open(Kind kind);
    static void type(const QString &text);
    static void typeAtPace(const QStringList &steps, int paceMs);
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    static QTableView *table(CobTableWindow &window);

    std::unique_ptr<EditorFixture> fixture;
};

void TestGridKeyboard::init()
{
    fixture = std::make_unique<EditorFixture>();
}

void TestGridKeyboard::cleanup()
{
    fixture.reset();
}

// The caller owns the window, which comes with the focus on its table. Several tests then type
// without choosing a cell, so they count on row 1, column 1 being current after this.
std::unique_ptr<CobTableWindow> TestGridKeyboard::open(Kind kind)
{
    std::unique_ptr<CobTableWindow> window = fixture->openTable(kind);
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get()))
        qWarning("the window did not become active");
    table(*window)->setFocus();
    return window;
}

void TestGridKeyboard::type(const QString &text)
{
    // The focus widget is looked up again for each character, because the first one typed on a
    // closed cell opens an editor and the rest must go there. toLatin1() gives 0 for characters
    // beyond Latin-1, so the texts have to stay within it.
    for (const QChar c : text)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}

void TestGridKeyboard::press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

QTableView *TestGridKeyboard::table(CobTableWindow &window)
{
    return window.findChild<QTableView *>("sga");
}

void TestGridKeyboard::keyboardEntryOfARowStaysInItsRow_data()
{
    // Each step is a text to type, or "<Tab>", "<Down>", "<Space>" for a key.
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("row");

    const QString tab = QStringLiteral("<Tab>");
    const QString down = QStringLiteral("<Down>");
    // The steps start in column 1. In an empty drop-down cell the first Down picks the first
    // choice, so one Down in column 2 gives CAN 2.0A and three in column 5 give Holding Register.
    // Space turns the check box in column 7 to Y, two Downs in column 8 pick 10, and the Tab after
    // Door leaves the row.
    QTest::newRow("COB Request")
        << Kind::Request
        << QStringList{"0x181", tab,       down, tab,  "7",  tab, "100",  tab, down, down, down,   tab, "2",
                       tab,     "<Space>", tab,  down, down, tab, "1000", tab, "3",  tab,  "Door", tab}
        << QStringList{
               "0x181", "CAN 2.0A (11 bits)", "7", "100", "Holding Register", "2", "Y", "10", "1000", "3",
               "Door"};
    QTest::newRow("COB Setting") << Kind::Setting
                                 << QStringList{"0x201", tab,  down, down, tab, "3",     tab, "40",
                                                tab,     down, tab,  "16", tab, "Lamps", tab}
                                 << QStringList{"0x201", "CAN 2.0B (29 bits)", "3", "40", "Coil Status", "16",
                                                "Lamps"};
}

void TestGridKeyboard::keyboardEntryOfARowStaysInItsRow()
{
    QFETCH(Kind, kind);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, row);

    auto window = open(kind);
    GridTableModel &model = window->table();
    for (const QString &step : steps) {
        if (step == QLatin1String("<Tab>"))
            press(Qt::Key_Tab);
        else if (step == QLatin1String("<Down>"))
            press(Qt::Key_Down);
        else if (step == QLatin1String("<Space>"))
            press(Qt::Key_Space);
        else
            type(step);
    }
    // Rows 2 and 3 are compared with lists of empty texts as long as row 1. A Down that moved the
    // current cell instead of stepping through a list would have put the later texts there.
    QCOMPARE(model.rowCells(1), row);
    QCOMPARE(model.rowCells(2), QStringList(row.size()));
    QCOMPARE(model.rowCells(3), QStringList(row.size()));
    // The last Tab wrapped to the first field of row 2, ready for typing.
    QCOMPARE(table(*window)->currentIndex(), model.index(1, 1));
    QVERIFY(window->isVisible());
}

void TestGridKeyboard::dropDownReachedByClickTakesUpAndDown()
{
    auto window = open(Kind::Request);
    QTableView *sga = table(*window);
    GridTableModel &model = window->table();
    const QModelIndex type = model.index(2, 5);
    QTest::mouseClick(sga->viewport(), Qt::LeftButton, {}, sga->visualRect(type).center());
    QVERIFY(qobject_cast<QComboBox *>(sga->indexWidget(type)));
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    // Two Downs from an empty cell reach the second choice, and the model already holds it while
    // the list is still open. The Tab that follows must neither change nor lose it.
    QCOMPARE(sga->currentIndex(), type);
    QCOMPARE(model.cell(3, 5), QString("Input Status"));
    press(Qt::Key_Tab);
    QCOMPARE(sga->currentIndex(), model.index(2, 6));
    QCOMPARE(model.cell(3, 5), QString("Input Status"));

    // Escape abandons a pick made in an open list.
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    // Shift+Tab comes back from column 6 and opens the list again at the stored Input Status, so
    // one more Down gives Holding Register. That pick is in the model at once, so Escape has to
    // put the earlier value back and not merely close the list.
    QCOMPARE(sga->currentIndex(), type);
    press(Qt::Key_Down);
    QCOMPARE(model.cell(3, 5), QString("Holding Register"));
    press(Qt::Key_Escape);
    QCOMPARE(model.cell(3, 5), QString("Input Status"));
    QTRY_VERIFY(!sga->indexWidget(type));
    QVERIFY(window->isVisible());
}

void TestGridKeyboard::downOutsideAnOpenListMovesToTheNextRow()
{
    auto window = open(Kind::Setting);
    QTableView *sga = table(*window);
    GridTableModel &model = window->table();
    press(Qt::Key_Right); // to the CAN Type cell of row 1, no list open
    QCOMPARE(sga->currentIndex(), model.index(0, 2));
    press(Qt::Key_Down);
    QCOMPARE(sga->currentIndex(), model.index(1, 2));
    QCOMPARE(model.cell(1, 2), QString());

    // Down in an open text cell keeps what was typed and moves too.
    press(Qt::Key_Left);
    type("0x5");
    press(Qt::Key_Down);
    // The text is in row 2, where typing began, while the current cell is now in row 3, which is
    // index row 2.
    QCOMPARE(model.cell(2, 1), QString("0x5"));
    QCOMPARE(sga->currentIndex(), model.index(2, 1));
}

void TestGridKeyboard::enterStartsEditing()
{
    auto window = open(Kind::Setting);
    QTableView *sga = table(*window);
    GridTableModel &model = window->table();
    press(Qt::Key_Return);
    auto *editor = qobject_cast<QLineEdit *>(sga->indexWidget(model.index(0, 1)));
    QVERIFY(editor);
    type("12");
    press(Qt::Key_Return); // stores the text and closes the editor once the key is handled
    QTRY_COMPARE(model.cell(1, 1), QString("12"));
    QTRY_VERIFY(!sga->indexWidget(model.index(0, 1)));
    // Storing with Return leaves the current cell where it was, unlike Down in an open text cell,
    // so F2 below reopens this same cell.
    QCOMPARE(sga->currentIndex(), model.index(0, 1));
    QVERIFY(window->isVisible());

    press(Qt::Key_F2);
    QVERIFY(sga->indexWidget(model.index(0, 1)));
}

void TestGridKeyboard::deleteAndBackspaceClearTheSelectedCells_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Delete") << int(Qt::Key_Delete);
    QTest::newRow("Backspace") << int(Qt::Key_Backspace);
}

void TestGridKeyboard::deleteAndBackspaceClearTheSelectedCells()
{
    QFETCH(int, key);
    auto window = open(Kind::Setting);
    QTableView *sga = table(*window);
    GridTableModel &model = window->table();
    const QStringList full{"0x1", "CAN 2.0A (11 bits)", "1", "0", "Coil Status", "1", "m"};
    for (int row = 1; row <= 3; ++row)
        model.setRowCells(row, full);

    // A block of cells: rows 1 and 2, columns 2 to 3.
    sga->setCurrentIndex(model.index(0, 2));
    // The block is selected after the current cell is set, because setCurrentIndex() replaces the
    // selection with that one cell. The corners (0, 2) and (1, 3) span 2 rows by 2 columns, so
    // four cells are to be cleared.
    sga->selectionModel()->select(QItemSelection(model.index(0, 2), model.index(1, 3)),
                                  QItemSelectionModel::ClearAndSelect);
    press(Qt::Key(key));
    const QStringList cleared{"0x1", "", "", "0", "Coil Status", "1", "m"};
    QCOMPARE(model.rowCells(1), cleared);
    QCOMPARE(model.rowCells(2), cleared);
    QCOMPARE(model.rowCells(3), full);
    QVERIFY(!sga->indexWidget(model.index(0, 2))); // cleared, not opened for editing

    // The current cell alone.
    sga->setCurrentIndex(model.index(2, 7));
    press(Qt::Key(key));
    QCOMPARE(model.cell(3, 7), QString());
    QCOMPARE(model.cell(3, 6), QString("1"));
    QVERIFY(MessageBox::shownTexts().isEmpty());
}

void TestGridKeyboard::tabSkipsTheRowNumbers_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("editing"); // an editor is open when the key is pressed
    QTest::addColumn<bool>("back");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("nextRow");
    QTest::addColumn<int>("nextColumn");

    // Column 11 is the last data column of COB Request and column 7 that of COB Setting; column 0
    // holds the row numbers and is passed over. So Tab from row 4, column 11 gives row 5, column
    // 1, and Shift+Tab from row 4, column 1 gives row 3, column 7.
    QTest::newRow("last column to next row") << Kind::Request << false << false << 4 << 11 << 5 << 1;
    QTest::newRow("editing: last column to next row") << Kind::Request << true << false << 4 << 11 << 5 << 1;
    QTest::newRow("back from column 1") << Kind::Setting << false << true << 4 << 1 << 3 << 7;
    QTest::newRow("editing: back from column 1") << Kind::Setting << true << true << 4 << 1 << 3 << 7;
    // The two ends of the 500 rows are joined: forward from the last cell leads to the first, and
    // backward from the first leads to the last.
    QTest::newRow("row 500 wraps to row 1") << Kind::Setting << false << false << 500 << 7 << 1 << 1;
    QTest::newRow("back from row 1 wraps to row 500")
        << Kind::Request << false << true << 1 << 1 << 500 << 11;
    QTest::newRow("from the check box") << Kind::Request << false << false << 2 << 7 << 2 << 8;
}

void TestGridKeyboard::tabSkipsTheRowNumbers()
{
    QFETCH(Kind, kind);
    QFETCH(bool, editing);
    QFETCH(bool, back);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, nextRow);
    QFETCH(int, nextColumn);

    auto window = open(kind);
    QTableView *sga = table(*window);
    GridTableModel &model = window->table();
    const QModelIndex from = model.index(row - 1, column);
    sga->setCurrentIndex(from);
    // With an editor open and focused, the key is delivered to that editor first, otherwise to the
    // table. Both ways have to end in the same cell, which is why the rows cover them separately.
    if (editing) {
        sga->edit(from);
        QVERIFY(sga->indexWidget(from));
        sga->indexWidget(from)->setFocus();
    }
    press(back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
    const QModelIndex to = model.index(nextRow - 1, nextColumn);
    QCOMPARE(sga->currentIndex(), to);
    // The cell reached is open for typing whatever was open before.
    QVERIFY(sga->indexWidget(to));
}

void TestGridKeyboard::rowNumbersNeverBecomeTheCurrentCell()
{
    auto window = open(Kind::Request);
    QTableView *sga = table(*window);
    GridTableModel &model = window->table();
    QVERIFY(sga->isColumnHidden(0));
    QVERIFY(sga->verticalHeader()->isVisible());
    QCOMPARE(model.headerData(41, Qt::Vertical).toString(), QString("42"));

    // Code can still ask for the hidden column, and Home and Left would lead there. In all three
    // cases the current cell has to end in column 1 of the same row, since column 0 is not on
    // screen to be typed into.
    sga->setCurrentIndex(model.index(41, 0));
    QCOMPARE(sga->currentIndex(), model.index(41, 1));
    press(Qt::Key_Home);
    QCOMPARE(sga->currentIndex(), model.index(41, 1));
    press(Qt::Key_Left);
    QCOMPARE(sga->currentIndex(), model.index(41, 1));

    // Scrolled to the far right the row numbers are still in view.
    sga->scrollTo(model.index(41, 11));
    sga->horizontalScrollBar()->setValue(sga->horizontalScrollBar()->maximum());
    QVERIFY(sga->verticalHeader()->isVisible());
    QVERIFY(sga->verticalHeader()->width() >= 40);
}

void TestGridKeyboard::escapeTwiceKeepsTheWindowAndTheRows()
{
    auto window = open(Kind::Request);
    GridTableModel &model = window->table();
    type("0x181");
    press(Qt::Key_Tab);
    press(Qt::Key_Down);
    press(Qt::Key_Tab);
    type("9");
    press(Qt::Key_Escape); // abandons the open edit of Address Device
    // The first Escape has closed the editor and dropped the 9, so this one and the next arrive
    // with no edit to abandon. They must not close the window instead.
    press(Qt::Key_Escape);
    press(Qt::Key_Escape);
    QVERIFY(window->isVisible());
    QCOMPARE(model.cell(1, 1), QString("0x181"));
    QCOMPARE(model.cell(1, 2), QString("CAN 2.0A (11 bits)"));
    QCOMPARE(model.cell(1, 3), QString());

    // Nor from a button that has the focus.
    window->findChild<QPushButton *>("Btn_DelRow")->setFocus();
    press(Qt::Key_Escape);
    QVERIFY(window->isVisible());
    QCOMPARE(model.cell(1, 1), QString("0x181"));

    // Ctrl+Tab leaves the table for the buttons.
    table(*window)->setFocus();
    press(Qt::Key_Tab, Qt::ControlModifier);
    QVERIFY(QApplication::focusWidget() != table(*window));
    QVERIFY(qobject_cast<QPushButton *>(QApplication::focusWidget()));

    // Cancel still closes at once.
    QTest::mouseClick(window->findChild<QPushButton *>("Btn_Cancel"), Qt::LeftButton);
    QVERIFY(!window->isVisible());
    // Row 1 holds unsaved entries here, and Cancel drops them without asking.
    QVERIFY(MessageBox::shownTexts().isEmpty());
}

void TestGridKeyboard::columnsFitTheirTextsInItalian_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::newRow("COB Request") << Kind::Request;
    QTest::newRow("COB Setting") << Kind::Setting;
}

void TestGridKeyboard::columnsFitTheirTextsInItalian()
{
    QFETCH(Kind, kind);
    auto window = open(kind);
    const int englishWidth = window->width();
    // The language table is read first, as Set_Lang() takes its texts from it. SHIPPED_LANGUAGES
    // has to be a string literal, because it is joined with the file name at compile time.
    fixture->state().Lang_Table.Read_Language_File(QStringLiteral(SHIPPED_LANGUAGES "/Italiano.lng"));
    window->Set_Lang();

    QTableView *sga = table(*window);
    const GridTableModel &model = window->table();
    QCOMPARE(model.headerData(3, Qt::Horizontal).toString(), QString("Indirizzo dispositivo"));
    const QFontMetrics titleFont = sga->horizontalHeader()->fontMetrics();
    const QFontMetrics cellFont = sga->fontMetrics();
    // Column 0 is hidden and left out. A column must keep at least its configured width, be wider
    // than its title, and exceed each choice by more than 16 pixels; for a choice 100 pixels wide,
    // 117 is the least that passes.
    for (int column = 1; column < model.columnCount(); ++column) {
        const QString title = model.headerData(column, Qt::Horizontal).toString();
        const int width = sga->columnWidth(column);
        QVERIFY2(width >= model.columns().at(column).width, qPrintable(title));
        QVERIFY2(width > titleFont.horizontalAdvance(title), qPrintable(title));
        for (const QString &choice : model.shownChoices(column))
            QVERIFY2(width > cellFont.horizontalAdvance(choice) + 16, qPrintable(choice));
    }
    QVERIFY(sga->verticalHeader()->width() >= titleFont.horizontalAdvance(QStringLiteral("500")));
    QVERIFY(window->width() >= englishWidth);

    // The CAN type is shown in Italian; what a pick stores is the type itself, in any language.
    const int canType = CobRequestTable::CanType;
    QCOMPARE(model.shownChoices(canType), (QStringList{"CAN 2.0A (11 bit)", "CAN 2.0B (29 bit)"}));
    const QModelIndex cell = model.index(0, canType);
    QVERIFY(window->table().setData(cell, CobRequestTable::standardCan(), Qt::EditRole));
    QCOMPARE(cell.data(Qt::DisplayRole).toString(), QString("CAN 2.0A (11 bit)"));
    // The editor comes straight from the delegate and not through the view, so the test owns it.
    // It is declared after the window and therefore destroyed before the viewport that is its
    // parent, which would otherwise delete it as well.
    std::unique_ptr<QWidget> editor(
        sga->itemDelegate()->createEditor(sga->viewport(), QStyleOptionViewItem(), cell));
    auto *list = qobject_cast<QComboBox *>(editor.get());
    QVERIFY(list);
    sga->itemDelegate()->setEditorData(list, cell);
    QCOMPARE(list->currentText(), QString("CAN 2.0A (11 bit)"));
    // Entry 1 reads "CAN 2.0B (29 bit)" in the list, yet setModelData() has to store extendedCan()
    // and not the Italian text.
    list->setCurrentIndex(1);
    sga->itemDelegate()->setModelData(list, &window->table(), cell);
    QCOMPARE(cell.data(Qt::EditRole).toString(), CobRequestTable::extendedCan());
}

void TestGridKeyboard::typeAtPace(const QStringList &steps, int paceMs)
{
    // A person starts a field soon after Tab, then types at the given pace, also before the next
    // Tab; "<Pause>" is a stop longer than any refresh of the table, "<OK>" clicks OK at once and
    // "<Language>" switches the language as the main window does.
    constexpr int afterTabMs = 30;
    constexpr int pauseMs = 400;
    for (const QString &step : steps) {
        if (step == QLatin1String("<Tab>")) {
            press(Qt::Key_Tab);
            QTest::qWait(afterTabMs);
        } else if (step == QLatin1String("<OK>")) {
            // OK clicked while the last field is still being typed.
            QTest::mouseClick(QApplication::activeWindow()->findChild<QPushButton *>("Btn_OK"),
                              Qt::LeftButton);
        } else if (step == QLatin1String("<Language>")) {
            // The main window's change of language reaches the open editor's window.
            qobject_cast<CobTableWindow *>(QApplication::activeWindow())->Set_Lang();
        } else if (step == QLatin1String("<Pause>")) {
            QTest::qWait(pauseMs);
        } else {
            for (const QChar c : step) {
                QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
                // The wait runs the event loop, so a delayed refresh of the table can take effect
                // between two characters. Without it the whole word would be typed before a
                // refresh had a chance to disturb the editor.
                QTest::qWait(paceMs);
            }
        }
    }
}

void TestGridKeyboard::typingAtAPersonsPaceLandsWhole_data()
{
    // Row 1 holds `before` when typing starts in column `start`; each commit by Tab changes the
    // row's check marks, whose refresh lands while the next field is being typed.
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<int>("start");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("paceMs");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QList<int>>("marked");

    const QString tab = QStringLiteral("<Tab>");
    const QString pause = QStringLiteral("<Pause>");
    const QStringList request{
        "0x181", "CAN 2.0A (11 bits)", "7", "", "Holding Register", "2", "N", "1", "1000", "3", "Door"};
    // Gives a copy of the basic row with some cells replaced. Columns are counted from 1, hence
    // the column - 1: {4, "40"} changes the fourth text, which is empty in the basic row.
    const auto requestWith = [&](QList<std::pair<int, QString>> cells) {
        QStringList row = request;
        for (const auto &[column, text] : cells)
            row[column - 1] = text;
        return row;
    };
    // The pause lets a refresh happen while the editor of column 4 holds 1. If the refresh
    // reloaded or selected that text, the 2 would end up alone; 12 shows that the editor was left
    // as it was. Column 3 stays marked with its 999.
    QTest::newRow("Request: 999, Tab, 1, pause, 2")
        << Kind::Request << request << 3 << QStringList{"999", tab, "1", pause, "2", tab} << 250
        << requestWith({{3, "999"}, {4, "12"}}) << QList<int>{3};
    QTest::newRow("Request: a lost digit in Max Error")
        << Kind::Request << requestWith({{4, "40"}, {9, ""}, {10, "0"}}) << 9
        << QStringList{"1000", tab, "3", tab} << 400 << requestWith({{4, "40"}, {9, "1000"}, {10, "3"}})
        << QList<int>{1};
    // Two Tabs in a row pass through column 10, which keeps its 3. At 100 ms the nine letters take
    // about 900 ms, longer than the 400 ms stop that outlasts a refresh, so a refresh can fall
    // inside the word at all three speeds.
    for (const int pace : {100, 250, 400}) {
        QTest::addRow("Request: Pressione at %d ms", pace)
            << Kind::Request << requestWith({{4, "40"}, {9, ""}}) << 9
            << QStringList{"1000", tab, tab, "Pressione", tab} << pace
            << requestWith({{4, "40"}, {9, "1000"}, {11, "Pressione"}}) << QList<int>{1};
    }
    // No Tab follows Pressione: the click on OK has to take over the text still in the open editor
    // before it saves.
    QTest::newRow("Request: Max Error and Mnemonic saved by OK")
        << Kind::Request << requestWith({{4, "40"}, {9, ""}, {10, "0"}}) << 9
        << QStringList{"1000", tab, "3", tab, "Pressione", "<OK>"} << 250
        << requestWith({{4, "40"}, {9, "1000"}, {10, "3"}, {11, "Pressione"}}) << QList<int>{1};
    // Set_Lang() comes between "Press" and "ione" and must leave the open editor and its text
    // alone, or the two halves would not join.
    QTest::newRow("Request: the language changes while typing")
        << Kind::Request << requestWith({{4, "40"}}) << 11 << QStringList{"Press", "<Language>", "ione", tab}
        << 250 << requestWith({{4, "40"}, {11, "Pressione"}}) << QList<int>{1};
    // Tab opens column 4 with its old 8 selected, so the first key replaces it. The refresh during
    // the pause must not remove that selection, which would give 82 or 28; in the next row it must
    // not bring the 8 back over the 2 already typed.
    QTest::newRow("Request: 2 over a selected 8, after a pause")
        << Kind::Request << requestWith({{4, "8"}}) << 3 << QStringList{"999", tab, pause, "2", tab} << 250
        << requestWith({{3, "999"}, {4, "2"}}) << QList<int>{3};
    QTest::newRow("Request: 2 over a selected 8, at once")
        << Kind::Request << requestWith({{4, "8"}}) << 3 << QStringList{"999", tab, "2", pause, tab} << 250
        << requestWith({{3, "999"}, {4, "2"}}) << QList<int>{3};
    // Three Tabs lead from column 6 over the check box and the drop-down to column 9, and passing
    // through leaves their N and 1 unchanged.
    QTest::newRow("Request: after a mark appears on the same row")
        << Kind::Request << requestWith({{4, "40"}}) << 6 << QStringList{"9", tab, tab, tab, "250", tab}
        << 250 << requestWith({{4, "40"}, {6, "9"}, {9, "250"}}) << QList<int>{6};

    const QStringList setting{"0x201", "CAN 2.0A (11 bits)", "3", "", "Holding Register", "", "Lamps"};
    QTest::newRow("Setting: 999, Tab, 1, pause, 2")
        << Kind::Setting << setting << 3 << QStringList{"999", tab, "1", pause, "2", tab} << 250
        << QStringList{"0x201", "CAN 2.0A (11 bits)", "999", "12", "Holding Register", "", "Lamps"}
        << QList<int>{3, 6};
    // Filling column 6 takes its mark away while column 7 is being typed; the empty column 4 keeps
    // its own.
    QTest::newRow("Setting: Pressione after a mark goes")
        << Kind::Setting << setting << 6 << QStringList{"2", tab, "Pressione", tab} << 250
        << QStringList{"0x201", "CAN 2.0A (11 bits)", "3", "", "Holding Register", "2", "Pressione"}
        << QList<int>{4};
}

void TestGridKeyboard::typingAtAPersonsPaceLandsWhole()
{
    QFETCH(Kind, kind);
    QFETCH(QStringList, before);
    QFETCH(int, start);
    QFETCH(QStringList, steps);
    QFETCH(int, paceMs);
    QFETCH(QStringList, after);
    QFETCH(QList<int>, marked);

    auto window = open(kind);
    GridTableModel &model = window->table();
    model.setRowCells(1, before);
    QTest::qWait(400); // the marks of the loaded row are shown
    QTableView *sga = table(*window);
    sga->setCurrentIndex(model.index(0, start));
    sga->setFocus();

    typeAtPace(steps, paceMs);
    QCOMPARE(model.rowCells(1), after);
    if (steps.endsWith(QStringLiteral("<OK>"))) {
        QVERIFY(MessageBox::shownTexts().isEmpty());
        // Reading the file back covers what was saved and not just the model. Path and format are
        // those of COB Request, the one table with an "<OK>" row here. When no row was saved,
        // value(0) gives an empty list and the comparison fails.
        const auto saved = CobListFile::read(fixture->state().File_COB_Request, CobRequestTable::format());
        QCOMPARE(saved.rows.value(0), after);
    }
    // The marks follow what was typed once each edit has ended.
    const auto markedColumns = [&model] {
        QList<int> columns;
        for (int column = 1; column <= model.dataColumnCount(); ++column) {
            if (model.index(0, column).data(GridTableModel::MarkRole).isValid())
                columns.append(column);
        }
        return columns;
    };
    // The marks are refreshed some time after an edit ends, so the comparison is repeated until it
    // holds or times out.
    QTRY_COMPARE(markedColumns(), marked);
}

void TestGridKeyboard::reopenedEditorTakesTheKeyboard_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("closedWith");
    QTest::newRow("COB Request, after OK") << Kind::Request << "Btn_OK";
    QTest::newRow("COB Request, after Cancel") << Kind::Request << "Btn_Cancel";
    QTest::newRow("COB Setting, after OK") << Kind::Setting << "Btn_OK";
    QTest::newRow("COB Setting, after Cancel") << Kind::Setting << "Btn_Cancel";
}

void TestGridKeyboard::reopenedEditorTakesTheKeyboard()
{
    QFETCH(Kind, kind);
    QFETCH(QString, closedWith);
    auto window = open(kind);
    // The same window object is closed with the button under test and shown again. No setFocus()
    // follows, so the table has to get the focus from the showing itself.
    QVERIFY(EditorFixture::closeAndShowAgain(*window, *window->findChild<QPushButton *>(closedWith)));
    // Shown again, the keys go wherever the focus is, with pauses longer than any refresh.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(table(*window)));
    const QString tab = QStringLiteral("<Tab>");
    const QString pause = QStringLiteral("<Pause>");
    // The positions matter, because the final check takes its expected texts from them: entry 0
    // belongs to column 1, entry 5 to column 3 and entry 8 to column 4. The Down between them
    // picks CAN 2.0A.
    const QStringList steps = kind == Kind::Request
                                  ? QStringList{"0x181", tab, pause, "<Down>", tab, "1", pause, tab, "5"}
                                  : QStringList{"0x201", tab, pause, "<Down>", tab, "3", pause, tab, "40"};
    for (const QString &step : steps) {
        // typeAtPace() has no case for "<Down>" and would type it as six characters, so the key is
        // pressed here.
        if (step == QLatin1String("<Down>"))
            press(Qt::Key_Down);
        else
            typeAtPace({step}, 150);
    }
    // The last text has no Tab after it in the steps and would otherwise still be in the editor
    // when the model is read.
    press(Qt::Key_Tab);
    GridTableModel &model = window->table();
    QCOMPARE(model.rowCells(1).mid(0, 4),
             (QStringList{steps.at(0), "CAN 2.0A (11 bits)", steps.at(5), steps.at(8)}));
    for (int row = 2; row <= model.dataRowCount(); ++row)
        QVERIFY2(model.rowCells(row).join(QString()).isEmpty(), qPrintable(QString::number(row)));
}

#include "TestEntry.h"
QTEST_MAIN(TestGridKeyboard)
#include "tst_gridkeyboard.moc"
