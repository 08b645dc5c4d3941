/*
 * Checks the about dialog: its captions in two languages, fixed names and positions, the page a
 * click opens, and closing with OK. texts() goes through the main window, because the language
 * comes from the settings and the language file written before start(). The other two tests need
 * only a dialog of their own.
 */
#include "ShellFixture.h"
#include "TFAbout.h"
#include "TFGatewrightFirmWare.h"
#include "UrlCatcher.h"

#include <QAbstractButton>
#include <QLabel>
#include <QtTest>

namespace {

// A missing label gives a text that names it, so the comparison fails readably instead of crashing
// on a null pointer.
QString text(QWidget &dialog, const char *name)
{
    auto *label = dialog.findChild<QLabel *>(name);
    return label ? label->text() : QStringLiteral("<no label %1>").arg(name);
}

} // namespace

class TestAbout : public QObject {
    Q_OBJECT
private slots:
    void texts_data();
    void texts();
    void pictureAndAddressOpenTheSamePage_data();
    void pictureAndAddressOpenTheSamePage();
    void okCloses();
};

void TestAbout::texts_data()
{
    QTest::addColumn<QString>("language");
    // Title, Label1, Label6, Label3, Label8: the captions that follow the language.
    QTest::addColumn<QStringList>("captions");
    QTest::newRow("English") << "English"
                             << QStringList{"About...", "Software Gatewright ",
                                            "Software Code : ", "Version :", "Document Code :"};
    // Entry i of the file written in texts() is "x" followed by i, so x744 shows that the title
    // uses entry 744.
    QTest::newRow("another language") << "Test" << QStringList{"x744", "x745", "x746", "x747", "x748"};
}

void TestAbout::texts()
{
    QFETCH(QString, language);
    QFETCH(QStringList, captions);

    // Every entry of the other language differs from English: the captions follow it, the
    // product's own names and numbers stay.
    ShellFixture fixture;
    QByteArray file;
    for (int i = 0; i < 900; ++i)
        file += "STR" + QByteArray::number(i) + " = x" + QByteArray::number(i) + "\n";
    fixture.writeFile("LANGUAGE/Test.lng", file);
    // The language is named as its file is, without the suffix; both files must be in place before
    // start().
    fixture.writeSettings("", language);
    fixture.start();

    auto *dialog = fixture.window().findChild<TFAbout *>();
    QVERIFY(dialog);
    dialog->show();
    QCOMPARE((QStringList{dialog->windowTitle(), text(*dialog, "Label1"), text(*dialog, "Label6"),
                          text(*dialog, "Label3"), text(*dialog, "Label8")}),
             captions);
    QCOMPARE(dialog->size(), QSize(406, 148));
    QCOMPARE(text(*dialog, "Label2"), QString("CAN / Modbus Master - Converter"));
    QCOMPARE(text(*dialog, "Label9"), QString("RE40723"));
    QCOMPARE(text(*dialog, "Label10"), QString("1.105"));
    QCOMPARE(text(*dialog, "Label12"), QString("MN40723"));
    QCOMPARE(dialog->findChild<QAbstractButton *>("LbButton1")->text(), QString("OK"));
    QCOMPARE(dialog->findChild<QWidget *>("Image2")->geometry(), QRect(32, 24, 81, 81));
    QCOMPARE(dialog->findChild<QWidget *>("LbButton1")->geometry(), QRect(32, 115, 81, 22));
    // The width of this label is left open; it only has to end inside the dialog's 406 pixels.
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

    // Made before the clicks, so that the opened address is recorded here and can be compared.
    UrlCatcher browser;
    TFAbout dialog;
    dialog.show();
    auto *target = dialog.findChild<QWidget *>(control);
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(3, 3));
    // A press that ends outside the control is no click.
    QTest::mousePress(target, Qt::LeftButton, {}, QPoint(3, 3));
    QTest::mouseRelease(target, Qt::LeftButton, {}, QPoint(-20, -20));
    // One address in the list for both gestures: the full click opened it, and the press released
    // at (-20, -20) opened nothing.
    QCOMPARE(browser.opened,
             QList<QUrl>{QUrl(QStringLiteral(MAKER_WEB_SERVER "/HOME/default.asp?frompg=RE40723"))});
}

void TestAbout::okCloses()
{
    TFAbout dialog;
    dialog.show();
    QVERIFY(dialog.isVisible());
    dialog.findChild<QAbstractButton *>("LbButton1")->click();
    QVERIFY(!dialog.isVisible());
    // show() returns at once, unlike exec(), so the outcome is read from result() after the click.
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

#include "TestEntry.h"
QTEST_MAIN(TestAbout)
#include "tst_about.moc"
