/*
 * Opens the communication settings window on a parameter file in a temporary folder, works its
 * controls, and checks the file, the texts on screen and the messages. init() points a fresh
 * ConfiguratorState at the folder and puts MessageBox into scripted mode, where boxes are recorded
 * and answered without a user. A test that needs a file writes it before open(), since the window
 * loads when it is shown, and scripts an answer before the click that asks. The window is kept in
 * a member because control() looks its widgets up there.
 */
#include "ConfiguratorState.h"
#include "EditorFixture.h"
#include "MessageBox.h"
#include "TFParGen.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

class TestTFParGen : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void missingFileShowsDefaultsAndCancelsWithoutQuestion();
    void showingLoadsTheFileAsTyped();
    void cancelAfterChangeAsks429_data();
    void cancelAfterChangeAsks429();
    void escapeAsksLikeCancel();
    void okWritesTheFileExactly();
    void failedCheckFocusesFieldAndWritesNothing_data();
    void failedCheckFocusesFieldAndWritesNothing();
    void heartbeatOffStoresItsFieldsUnchecked();
    void unparsableFileIsReportedAndDefaultsShown();
    void enterInAnEditDoesNotCloseTheWindow();
    void setLangTakesTheLanguageTable();
    void layoutFollowsTheRules();
    void typingAtAPersonsPaceLandsWhole_data();
    void typingAtAPersonsPaceLandsWhole();
    void reopenedWindowFocusesTheFirstField_data();
    void reopenedWindowFocusesTheFirstField();
    void okAsksBeforeOverwritingAFileChangedOnDisk();

private:
    std::unique_ptr<TFParGen> open();
    template <typename T> T *control(const char *name);
    void writeFile(const QByteArray &bytes);
    QByteArray readFile() const;

    // These three depend on each other in the order declared: the state points into the folder,
    // and the window is built on the state. cleanup() releases them the other way round.
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<ConfiguratorState> state;
    std::unique_ptr<TFParGen> window;
};

void TestTFParGen::init()
{
    dir = std::make_unique<QTemporaryDir>();
    state = std::make_unique<ConfiguratorState>();
    // Both folders are set to the temporary directory before Set_Files() runs. File_ParGen then
    // does not exist until a test or the window writes it.
    state->setExeFolder(dir->path());
    state->Path_Configuration = dir->path();
    state->Set_Files();
    state->Lang_Table.Fill_Default_Language();
    MessageBox::scriptAnswers();
}

void TestTFParGen::cleanup()
{
    window.reset();
    MessageBox::stopScripting();
    state.reset();
    dir.reset();
}

std::unique_ptr<TFParGen> TestTFParGen::open()
{
    auto created = std::make_unique<TFParGen>(*state);
    created->show();
    return created;
}

// Finds a control by type and object name in the member window, so the result of open() must
// already be stored there. A wrong name ends the whole test program through qFatal(), which is why
// callers use the pointer without checking it.
template <typename T> T *TestTFParGen::control(const char *name)
{
    T *found = window->findChild<T *>(name);
    if (!found)
        qFatal("no control %s", name);
    return found;
}

void TestTFParGen::writeFile(const QByteArray &bytes)
{
    QFile file(state->File_ParGen);
    // A failed QVERIFY records the failure but returns from this helper alone, so the calling test
    // goes on. The file is closed, and its data written out, when it goes out of scope.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray TestTFParGen::readFile() const
{
    QFile file(state->File_ParGen);
    // A missing file reads as empty, so tests that must tell the two apart ask QFile::exists().
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestTFParGen::missingFileShowsDefaultsAndCancelsWithoutQuestion()
{
    window = open();
    QCOMPARE(control<QComboBox>("CB_CAN_Baud")->currentText(), QString("1000K"));
    QVERIFY(!control<QCheckBox>("CB_En_HeartBeat")->isChecked());
    QCOMPARE(control<QLineEdit>("E_CAN_HB_Time")->text(), QString("1000"));
    QCOMPARE(control<QLineEdit>("E_CAN_HB_Cob")->text(), QString("0x101"));
    QCOMPARE(control<QComboBox>("CB_CAN_HB_Type")->currentText(), QString("CAN 2.0A"));
    QCOMPARE(control<QLineEdit>("E_CAN_HB_NByte")->text(), QString("1"));
    QCOMPARE(control<QLineEdit>("E_CAN_HB_Data")->text(), QString("00"));
    QCOMPARE(control<QComboBox>("CB_Serial_Modbus_Master")->currentText(), QString("RS232"));
    QCOMPARE(control<QComboBox>("CB_Baud_Modbus_Master")->currentText(), QString("9600"));
    QCOMPARE(control<QComboBox>("CB_Par_Modbus_Master")->currentText(), QString("NONE"));
    QCOMPARE(control<QLineEdit>("E_TO_Modbus_Master")->text(), QString("1000"));
    QCOMPARE(control<QLineEdit>("E_CD_Modbus_Master")->text(), QString("100"));
    // Filling in the defaults does not count as a change, so the Cancel below asks nothing and
    // leaves no file behind.
    QVERIFY(!window->isChanged());

    QTest::mouseClick(control<QPushButton>("Btn_Cancel"), Qt::LeftButton);
    QVERIFY(MessageBox::shownTexts().isEmpty());
    QVERIFY(!window->isVisible());
    QVERIFY(!QFile::exists(state->File_ParGen));
}

void TestTFParGen::showingLoadsTheFileAsTyped()
{
    // The baud rates are stored as numbers that pick a list entry: 7 shows as 115200, while 12
    // picks none and the default 1000K appears. The COB text keeps its leading zero, 0x0181. Other
    // elements may be left out without a message.
    writeFile(
        "<General_Parameter><CAN_Baud>12</CAN_Baud><CAN_EN_HB>1</CAN_EN_HB><CAN_COB_HB>0x0181</CAN_COB_HB>"
        "<ModbusM_Baudrate>7</ModbusM_Baudrate></General_Parameter>");
    window = open();
    QCOMPARE(control<QComboBox>("CB_CAN_Baud")->currentText(), QString("1000K")); // 12 is outside the list
    QVERIFY(control<QCheckBox>("CB_En_HeartBeat")->isChecked());
    QCOMPARE(control<QLineEdit>("E_CAN_HB_Cob")->text(), QString("0x0181"));
    QCOMPARE(control<QComboBox>("CB_Baud_Modbus_Master")->currentText(), QString("115200"));
    QVERIFY(!window->isChanged());
    QVERIFY(MessageBox::shownTexts().isEmpty());
}

void TestTFParGen::cancelAfterChangeAsks429_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("yes closes") << true;
    QTest::newRow("no stays") << false;
}

void TestTFParGen::cancelAfterChangeAsks429()
{
    QFETCH(bool, answer);
    window = open();
    // The 5 is appended to the default 100, giving the 1005 checked below.
    QTest::keyClicks(control<QLineEdit>("E_CD_Modbus_Master"), "5");
    QVERIFY(window->isChanged());

    MessageBox::scriptAnswers({answer});
    QTest::mouseClick(control<QPushButton>("Btn_Cancel"), Qt::LeftButton);
    QCOMPARE(MessageBox::shownTexts(), QStringList{"Do you want to exit without saving changes?"});
    QCOMPARE(MessageBox::shownKinds(), QList<MessageBox::Kind>{MessageBox::Kind::Question});
    // Yes closes and no stays, but neither answer writes the file or alters the text in the edit.
    QCOMPARE(window->isVisible(), !answer);
    QCOMPARE(control<QLineEdit>("E_CD_Modbus_Master")->text(), QString("1005"));
    QVERIFY(!QFile::exists(state->File_ParGen));

    if (answer) { // the next showing reloads and forgets the abandoned edit
        window->show();
        QCOMPARE(control<QLineEdit>("E_CD_Modbus_Master")->text(), QString("100"));
        QVERIFY(!window->isChanged());
    }
}

void TestTFParGen::escapeAsksLikeCancel()
{
    window = open();
    // Escape asks because there is something to lose, so the check box is toggled first to make
    // the window changed.
    control<QCheckBox>("CB_En_HeartBeat")->click();
    MessageBox::scriptAnswers({false});
    QTest::keyClick(window.get(), Qt::Key_Escape);
    QCOMPARE(MessageBox::shownTexts(), QStringList{"Do you want to exit without saving changes?"});
    QVERIFY(window->isVisible());
}

void TestTFParGen::okWritesTheFileExactly()
{
    window = open();
    control<QComboBox>("CB_CAN_Baud")->setCurrentIndex(7);
    control<QCheckBox>("CB_En_HeartBeat")->setChecked(true);
    control<QLineEdit>("E_CAN_HB_Time")->setText("500");
    control<QLineEdit>("E_CAN_HB_Cob")->setText("0x181");
    control<QComboBox>("CB_CAN_HB_Type")->setCurrentIndex(1);
    // Texts in an unusual form pass the checks along with this count of 3: three data bytes with a
    // double blank and mixed case, a time-out with a leading blank, and a delay written as $10.
    control<QLineEdit>("E_CAN_HB_NByte")->setText("3");
    control<QLineEdit>("E_CAN_HB_Data")->setText("AA  bb 0C");
    control<QComboBox>("CB_Serial_Modbus_Master")->setCurrentIndex(1);
    control<QComboBox>("CB_Baud_Modbus_Master")->setCurrentIndex(7);
    control<QComboBox>("CB_Par_Modbus_Master")->setCurrentIndex(2);
    control<QLineEdit>("E_TO_Modbus_Master")->setText(" 250");
    control<QLineEdit>("E_CD_Modbus_Master")->setText("$10");

    QTest::mouseClick(control<QPushButton>("Btn_OK"), Qt::LeftButton);
    QVERIFY2(MessageBox::shownTexts().isEmpty(), qPrintable(MessageBox::shownTexts().join('\n')));
    QCOMPARE(window->result(), int(QDialog::Accepted));
    QFile expected(QStringLiteral(FORMATS_TEST_DATA "/ParGen_typed.xml"));
    QVERIFY(expected.open(QIODevice::ReadOnly));
    QCOMPARE(readFile(), expected.readAll());
}

void TestTFParGen::failedCheckFocusesFieldAndWritesNothing_data()
{
    QTest::addColumn<bool>("heartBeat");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");

    // The out-of-range numbers lie just past their limits: 36000001 against 36000000, 0x800, which
    // is 2048, against 2047, and 9 against 8.
    QTest::newRow("time") << true << "E_CAN_HB_Time"
                          << "36000001"
                          << "Error! HeartBeat Time must to be between 0 and 36000000";
    QTest::newRow("cob") << true << "E_CAN_HB_Cob"
                         << "0x800"
                         << "Error! HeartBeat COB must to be between 0 and 2047";
    QTest::newRow("count") << true << "E_CAN_HB_NByte"
                           << "9"
                           << "Error! HeartBeat Number Byte must to be between 1 and 8";
    QTest::newRow("data") << true << "E_CAN_HB_Data"
                          << "0x00"
                          << "Error! HeartBeat Data COB is not correct";
    // The number 65535 is in range, and the blank after it is what fails, while the leading blank
    // of " 250" in okWritesTheFileExactly() passes. The two Modbus fields are checked with the
    // heartbeat off as well.
    QTest::newRow("timeout") << false << "E_TO_Modbus_Master"
                             << "65535 "
                             << "Error! Modbus TimeOut must to be between 0 and 65535 ms";
    QTest::newRow("delay") << false << "E_CD_Modbus_Master"
                           << ""
                           << "Error! Modbus Cyclic Delay must to be between 0 and 65535 ms";
}

void TestTFParGen::failedCheckFocusesFieldAndWritesNothing()
{
    QFETCH(bool, heartBeat);
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, message);

    // A file without values lets the other fields take their defaults, and its bytes are compared
    // at the end to show that a refused OK wrote nothing.
    writeFile("<General_Parameter/>");
    window = open();
    control<QCheckBox>("CB_En_HeartBeat")->setChecked(heartBeat);
    auto *edit = control<QLineEdit>(qPrintable(field));
    edit->setText(text);
    // The focus is put elsewhere first, so that finding it on the edit afterwards shows that the
    // failed check moved it there.
    control<QComboBox>("CB_CAN_Baud")->setFocus();

    QTest::mouseClick(control<QPushButton>("Btn_OK"), Qt::LeftButton);
    QCOMPARE(MessageBox::shownTexts(), QStringList{message});
    QCOMPARE(MessageBox::shownKinds(), QList<MessageBox::Kind>{MessageBox::Kind::Error});
    // The window's own focusWidget() gives the field even when the window is not the active one,
    // unlike QApplication::focusWidget().
    QCOMPARE(window->focusWidget(), edit);
    QCOMPARE(edit->text(), text);
    QVERIFY(window->isVisible());
    QCOMPARE(readFile(), QByteArray("<General_Parameter/>"));
}

void TestTFParGen::heartbeatOffStoresItsFieldsUnchecked()
{
    window = open();
    // The heartbeat is off by default, so neither the word in a number field nor the empty data
    // stops OK, and both reach the file as they stand.
    control<QLineEdit>("E_CAN_HB_Time")->setText("soon");
    control<QLineEdit>("E_CAN_HB_Data")->setText("");
    QTest::mouseClick(control<QPushButton>("Btn_OK"), Qt::LeftButton);
    QVERIFY(MessageBox::shownTexts().isEmpty());
    QVERIFY(readFile().contains("<CAN_EN_HB>0</CAN_EN_HB><CAN_COB_Time>soon</CAN_COB_Time>"));
    QVERIFY(readFile().contains("<CAN_Data_HB></CAN_Data_HB>"));
}

void TestTFParGen::unparsableFileIsReportedAndDefaultsShown()
{
    writeFile("<General_Parameter>\n<CAN_Baud>3</CAN_Baud>\n<CAN_EN_HB>");
    window = open();
    QCOMPARE(MessageBox::shownTexts().size(), 1);
    const QString shown = MessageBox::shownTexts().first();
    QVERIFY2(shown.contains(state->File_ParGen) && shown.contains("line 3"), qPrintable(shown));
    QCOMPARE(control<QComboBox>("CB_CAN_Baud")->currentText(), QString("1000K"));
    QCOMPARE(control<QLineEdit>("E_CAN_HB_Cob")->text(), QString("0x101"));
    QVERIFY(!window->isChanged());
}

void TestTFParGen::enterInAnEditDoesNotCloseTheWindow()
{
    window = open();
    // In a QDialog, Return in a line edit normally presses the default button, which could save
    // and close while a value is still being entered.
    QTest::keyClick(control<QLineEdit>("E_TO_Modbus_Master"), Qt::Key_Return);
    QVERIFY(window->isVisible());
    QVERIFY(!QFile::exists(state->File_ParGen));
}

void TestTFParGen::setLangTakesTheLanguageTable()
{
    window = open();
    QCOMPARE(window->windowTitle(), QString("Set Communication"));
    QCOMPARE(control<QGroupBox>("GB_CAN")->title(), QString(" CAN "));
    const QString path = dir->filePath("Other.lng");
    QFile language(path);
    QVERIFY(language.open(QIODevice::WriteOnly));
    language.write("\xEF\xBB\xBF"); // UTF-8 byte-order mark
    // The ¶ signs guard blanks at the ends of a text: "¶ Porta CAN ¶" becomes " Porta CAN ", with
    // the blanks kept and the signs gone. Cancel has no entry in this file, so its button keeps
    // the default text.
    language.write("STR400 = Comunicazione\nSTR404 = ¶ Porta CAN ¶\nSTR433 = Tempo tra due messaggi\n"
                   "STR402 = Conferma\n");
    language.close();
    state->Lang_Table.Read_Language_File(path);
    window->Set_Lang();
    QCOMPARE(window->windowTitle(), QString("Comunicazione"));
    QCOMPARE(control<QGroupBox>("GB_CAN")->title(), QString(" Porta CAN "));
    QCOMPARE(control<QLineEdit>("E_CAN_HB_Time")->toolTip(), QString("Tempo tra due messaggi"));
    QCOMPARE(control<QPushButton>("Btn_OK")->text(), QString("Conferma"));
    QCOMPARE(control<QPushButton>("Btn_Cancel")->text(), QString("Cancel"));
}

void TestTFParGen::layoutFollowsTheRules()
{
    window = open();
    const QRect can = control<QGroupBox>("GB_CAN")->geometry();
    const QRect modbus = control<QGroupBox>("GB_Modbus_Master")->geometry();
    const QRect ok = control<QPushButton>("Btn_OK")->geometry();
    const QRect cancel = control<QPushButton>("Btn_Cancel")->geometry();
    QCOMPARE(window->width(), 312);
    QCOMPARE(can.top(), 70);
    // QRect::bottom() is the last pixel row inside the rectangle, so bottom() + 1 is the first one
    // below it and the gap is 6 pixels. For a box at 70 with a height of 100, bottom() is 169 and
    // the next box starts at 176.
    QCOMPARE(modbus.top(), can.bottom() + 1 + 6);
    QCOMPARE(ok.top(), modbus.bottom() + 1 + 13);
    QCOMPARE(cancel.top(), ok.top());
    QVERIFY(cancel.left() > ok.right());
    QCOMPARE(window->height(), modbus.bottom() + 1 + 54);
    const int rowGap = control<QLineEdit>("E_CAN_HB_Cob")->y() - control<QLineEdit>("E_CAN_HB_Time")->y();
    QCOMPARE(rowGap, 34);
    QCOMPARE(control<QLineEdit>("E_TO_Modbus_Master")->x(), control<QComboBox>("CB_CAN_Baud")->x());
    QVERIFY(control<QLineEdit>("E_CAN_HB_Data")->y() > control<QLabel>("L_CAN_HB_Data")->y());
}

void TestTFParGen::typingAtAPersonsPaceLandsWhole_data()
{
    // The field is reached with Tab, so its old text is selected; "<BS>" is Backspace. Marks come
    // and go on the field while it is typed.
    QTest::addColumn<bool>("heartBeat");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<int>("paceMs");
    QTest::addColumn<QString>("text");

    QTest::newRow("time-out over its value")
        << false << "E_TO_Modbus_Master" << QStringList{"2000"} << 250 << "2000";
    // 70000 is over the limit of 65535 until Backspace leaves 7000, so a mark can come and go in
    // the middle of the typing.
    QTest::newRow("time-out through a mark")
        << false << "E_TO_Modbus_Master" << QStringList{"70000", "<BS>"} << 250 << "7000";
    QTest::newRow("cyclic delay at 100 ms")
        << false << "E_CD_Modbus_Master" << QStringList{"250"} << 100 << "250";
    QTest::newRow("heartbeat COB-ID") << true << "E_CAN_HB_Cob" << QStringList{"0x181"} << 250 << "0x181";
    QTest::newRow("heartbeat data") << true << "E_CAN_HB_Data" << QStringList{"01 02 FF"} << 250
                                    << "01 02 FF";
}

void TestTFParGen::typingAtAPersonsPaceLandsWhole()
{
    QFETCH(bool, heartBeat);
    QFETCH(QString, field);
    QFETCH(QStringList, keys);
    QFETCH(int, paceMs);
    QFETCH(QString, text);

    window = open();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    control<QCheckBox>("CB_En_HeartBeat")->setChecked(heartBeat);
    control<QLineEdit>("E_CAN_HB_NByte")->setText("3");
    auto *edit = control<QLineEdit>(qPrintable(field));
    // The Tab reason makes a line edit select its text, so the first character replaces the old
    // value. Without the selection, 2000 would be added to the default 1000.
    edit->setFocus(Qt::TabFocusReason);
    for (const QString &step : keys) {
        // Splitting at the empty string gives single characters with an empty piece at both ends,
        // which the loop below skips. "<BS>" is kept whole, as it stands for one key.
        const QStringList presses = step == QLatin1String("<BS>") ? QStringList{step} : step.split(QString());
        for (const QString &press : presses) {
            if (press.isEmpty())
                continue;
            if (press == QLatin1String("<BS>"))
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
            else
                QTest::keyClick(QApplication::focusWidget(), press.at(0).toLatin1());
            QTest::qWait(paceMs);
        }
    }
    QCOMPARE(edit->text(), text);
    QCOMPARE(QApplication::focusWidget(), edit);
}

void TestTFParGen::reopenedWindowFocusesTheFirstField_data()
{
    QTest::addColumn<QString>("closedWith");
    QTest::newRow("OK") << "Btn_OK";
    QTest::newRow("Cancel") << "Btn_Cancel";
}

void TestTFParGen::reopenedWindowFocusesTheFirstField()
{
    QFETCH(QString, closedWith);
    window = open();
    // The same window object is closed with the button and shown again, and the first field has to
    // have the focus without a setFocus() from the test.
    QVERIFY(EditorFixture::closeAndShowAgain(*window, *control<QPushButton>(qPrintable(closedWith))));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(control<QComboBox>("CB_CAN_Baud")));
}

void TestTFParGen::okAsksBeforeOverwritingAFileChangedOnDisk()
{
    window = open();
    control<QLineEdit>("E_TO_Modbus_Master")->setText("900");
    // Another program saves the file while the window is open.
    writeFile("<ParGen/>");

    // No keeps the window open and leaves the other program's file as it is, so OK can be pressed
    // again. The second time yes overwrites the file, and the 900 typed before the first question
    // is found in it.
    MessageBox::scriptAnswers({false});
    QTest::mouseClick(control<QPushButton>("Btn_OK"), Qt::LeftButton);
    QCOMPARE(MessageBox::shownTexts().size(), 1);
    QVERIFY(MessageBox::shownTexts().first().contains("was changed on disk since this window loaded it"));
    QVERIFY(window->isVisible());
    QCOMPARE(readFile(), QByteArray("<ParGen/>"));

    MessageBox::scriptAnswers({true});
    QTest::mouseClick(control<QPushButton>("Btn_OK"), Qt::LeftButton);
    QVERIFY(!window->isVisible());
    QVERIFY(readFile().contains("900"));
}

#include "TestEntry.h"
QTEST_MAIN(TestTFParGen)
#include "tst_tfpargen.moc"
