/*
 * Checks the about dialog: texts that stay English, its layout, the web page it opens and the way
 * it closes. The texts are read from the dialog of a started main window, because only there a
 * second language is loaded; the other tests create a TFAbout directly. Controls are looked up by
 * object name, so renaming one in the dialog breaks these tests.
 */
#include "ShellFixture.h"
#include "TFAbout.h"
#include "TFGatewrightFirmWare.h"
#include "UrlCatcher.h"

#include <QAbstractButton>
#include <QLabel>
#include <QtTest>

namespace {

// Returns a text that names the missing label instead of using a null pointer, so the comparison
// in the test fails with a readable message and does not crash.
QString text(QWidget &dialog, const char *name)
{
    auto *label = dialog.findChild<QLabel *>(name);
    return label ? label->text() : QStringLiteral("<no label %1>").arg(name);
}

} // namespace

class TestAbout : public QObject {
    Q_OBJECT
private slots:
    void fixedTexts_data();
    void fixedTexts();
    void pictureAndAddressOpenTheSamePage_data();
    void pictureAndAddressOpenTheSamePage();
    void okCloses();
};

void TestAbout::fixedTexts_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << "English";
    // "Test" selects the file Test.lng that fixedTexts() writes.
    QTest::newRow("another language") << "Test";
}

void TestAbout::fixedTexts()
{
    QFETCH(QString, language);

    // Every entry of the other language differs from English, yet the dialog stays English.
    ShellFixture fixture;
    // Builds 900 lines from "STR0 = x0" to "STR899 = x899", so any dialog text taken from the
    // language table would show up as an x with a number.
    QByteArray file;
    for (int i = 0; i < 900; ++i)
        file += "STR" + QByteArray::number(i) + " = x" + QByteArray::number(i) + "\n";
    fixture.writeFile("LANGUAGE/Test.lng", file);
    fixture.writeSettings("", language);
    fixture.start();

    auto *dialog = fixture.window().findChild<TFAbout *>();
    QVERIFY(dialog);
    dialog->show();
    QCOMPARE(dialog->windowTitle(), QString("About..."));
    QCOMPARE(dialog->size(), QSize(406, 148));
    QCOMPARE(text(*dialog, "Label1"), QString("Software Gatewright "));
    QCOMPARE(text(*dialog, "Label2"), QString("CAN / Modbus Master - Converter"));
    QCOMPARE(text(*dialog, "Label6"), QString("Software Code : "));
    QCOMPARE(text(*dialog, "Label9"), QString("RE40723"));
    QCOMPARE(text(*dialog, "Label3"), QString("Version :"));
    QCOMPARE(text(*dialog, "Label10"), QString("1.105"));
    QCOMPARE(text(*dialog, "Label8"), QString("Document Code :"));
    QCOMPARE(text(*dialog, "Label12"), QString("MN40723"));
    QCOMPARE(dialog->findChild<QAbstractButton *>("LbButton1")->text(), QString("OK"));
    QCOMPARE(dialog->findChild<QWidget *>("Image2")->geometry(), QRect(32, 24, 81, 81));
    QCOMPARE(dialog->findChild<QWidget *>("LbButton1")->geometry(), QRect(32, 115, 81, 22));
    // The address label is only required to fit. QRect::right() is the last pixel column inside
    // the rectangle, so in a dialog 406 wide it may be 405 at most.
    QVERIFY(dialog->findChild<QWidget *>("Label4")->geometry().right() < 406);
    dialog->hide();
}

void TestAbout::pictureAndAddressOpenTheSamePage_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("picture") << "Image2";
    QTest::newRow("web address") << "Label4";
}

void TestAbout::pictureAndAddressOpenTheSamePage()
{
    QFETCH(QString, control);

    UrlCatcher browser;
    TFAbout dialog;
    dialog.show();
    auto *target = dialog.findChild<QWidget *>(control);
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(3, 3));
    // A press that ends outside the control is no click.
    QTest::mousePress(target, Qt::LeftButton, {}, QPoint(3, 3));
    // The position is relative to the control, so -20, -20 lies above and to the left of it.
    QTest::mouseRelease(target, Qt::LeftButton, {}, QPoint(-20, -20));
    // Comparing the whole list checks two things at once: the click opened the right page, and the
    // press released outside added no second entry.
    QCOMPARE(browser.opened,
             QList<QUrl>{QUrl(QStringLiteral(MAKER_WEB_SERVER "/HOME/default.asp?frompg=RE40723"))});
}

void TestAbout::okCloses()
{
    TFAbout dialog;
    dialog.show();
    QVERIFY(dialog.isVisible());
    dialog.findChild<QAbstractButton *>("LbButton1")->click();
    // The dialog lives on the stack and OK only hides it, so its result can still be read
    // afterwards.
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

#include "TestEntry.h"
QTEST_MAIN(TestAbout)
#include "tst_about.moc"
