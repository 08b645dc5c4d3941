/*
 * Runs ReportAction::run() with scripted answers in place of dialogs, then checks the recorded
 * texts, kinds and proposed paths, and the file on disk. The first message box asks whether to
 * save, print or cancel, and the file dialog and further boxes follow from that choice. Entry 0 of
 * the recorded texts is therefore that question, and entry 1 is what comes after it.
 */
#include "ConfiguratorState.h"
#include "FileDialog.h"
#include "MessageBox.h"
#include "ReportAction.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// The main window's Report… action on the PDF side (the printer side is the system's dialog).
class TestReportAction : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void savesPdfOfOpenConfiguration();
    void answersAreSavePrintCancel();
    void offersTheDifferencesFromADeviceRead();
    void cancelledDialogWritesNothing();
    void unwritableFileIsReported();

private:
    std::unique_ptr<QTemporaryDir> folder;
    // One test object serves all tests, so values set here live on; init() resets the ones it
    // lists, and a test must clear others itself.
    ConfiguratorState state;
};

void TestReportAction::init()
{
    folder = std::make_unique<QTemporaryDir>();
    state.Path_Configuration = folder->path();
    state.Project_Name = QStringLiteral("Plant");
    state.Set_Files();
    state.Lang_Table.Fill_Default_Language();
    state.Path_Report.clear();
    MessageBox::scriptChoices({0}); // PDF, not the printer
}

void TestReportAction::cleanup()
{
    MessageBox::stopScripting();
    FileDialog::stopScripting();
}

void TestReportAction::savesPdfOfOpenConfiguration()
{
    const QString pdf = folder->filePath("report.pdf");
    FileDialog::scriptAnswers({pdf});
    ReportAction::run(nullptr, state);
    // With Path_Report empty, the proposal is the project name in the configuration's folder.
    QCOMPARE(FileDialog::shownFolders(), QStringList{folder->filePath("Plant.pdf")});
    // value(1) gives an empty string if no second box was shown, so the comparison fails instead
    // of reading past the list.
    QCOMPARE(MessageBox::shownTexts().value(1), "Report saved to " + QDir::toNativeSeparators(pdf));
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.read(5) == "%PDF-");

    // The next report is offered in the folder the last one went to.
    QVERIFY(QDir(folder->path()).mkdir("reports"));
    // The second answer is empty, a cancelled dialog: that run serves only to show the path it
    // proposes. One choice is scripted for each run.
    FileDialog::scriptAnswers({folder->filePath("reports/first.pdf"), {}});
    MessageBox::scriptChoices({0, 0});
    ReportAction::run(nullptr, state);
    ReportAction::run(nullptr, state);
    QCOMPARE(FileDialog::shownFolders().mid(1),
             (QStringList{folder->filePath("Plant.pdf"), folder->filePath("reports/Plant.pdf")}));
}

void TestReportAction::answersAreSavePrintCancel()
{
    // Replaces the 0 from init(): choice 2 cancels, so no file dialog may follow.
    MessageBox::scriptChoices({2});
    ReportAction::run(nullptr, state);
    QCOMPARE(MessageBox::shownTexts(), QStringList{"Save the report as a PDF file, or print it?"});
    QVERIFY(FileDialog::shownFolders().isEmpty());
}

void TestReportAction::offersTheDifferencesFromADeviceRead()
{
#ifdef Q_OS_WIN
    QSKIP("reads the PDF back with pdftotext, a Linux program");
#endif
    QTemporaryDir read;
    state.Path_Device_Read = read.path();
    const QString pdf = folder->filePath("report.pdf");
    FileDialog::scriptAnswers({pdf});
    MessageBox::scriptAnswers({true});
    MessageBox::scriptChoices({0});
    ReportAction::run(nullptr, state);
    // Cleared before the checks, since a failing QVERIFY leaves the function at once and init()
    // does not reset this path.
    state.Path_Device_Read.clear();
    QVERIFY2(MessageBox::shownTexts().value(1).startsWith("Add the differences from " +
                                                          QFileInfo(read.path()).fileName()),
             qPrintable(MessageBox::shownTexts().join('\n')));
    QVERIFY(QFile::exists(pdf));
    QProcess text;
    text.start("pdftotext", {pdf, "-"});
    QVERIFY(text.waitForFinished(30000));
    QVERIFY(QString::fromUtf8(text.readAllStandardOutput()).contains("Comparison with"));
}

void TestReportAction::cancelledDialogWritesNothing()
{
    FileDialog::scriptAnswers({});
    ReportAction::run(nullptr, state);
    QCOMPARE(MessageBox::shownTexts().size(), 1); // only the question
    QVERIFY(QDir(folder->path()).entryList({"*.pdf"}).isEmpty());
}

void TestReportAction::unwritableFileIsReported()
{
    FileDialog::scriptAnswers({folder->filePath("missing/report.pdf")});
    ReportAction::run(nullptr, state);
    QCOMPARE(MessageBox::shownKinds().value(1), MessageBox::Kind::Error);
    // run() puts its own words before the error text from writePdf(), hence the double wording.
    QVERIFY(MessageBox::shownTexts().value(1).startsWith("Cannot write the report: Cannot write "));
}

#include "TestEntry.h"
QTEST_MAIN(TestReportAction)
#include "tst_reportaction.moc"
