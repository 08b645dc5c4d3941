#include "ConfiguratorState.h"
#include "FileDialog.h"
#include "MessageBox.h"
#include "ReportAction.h"

#include <QFile>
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
    void cancelledDialogWritesNothing();
    void unwritableFileIsReported();

private:
    std::unique_ptr<QTemporaryDir> folder;
    ConfiguratorState state;
};

void TestReportAction::init()
{
    folder = std::make_unique<QTemporaryDir>();
    state.Path_Configuration = folder->path();
    state.Project_Name = QStringLiteral("Plant");
    state.Set_Files();
    state.Lang_Table.Fill_Default_Language();
    MessageBox::scriptAnswers({true}); // PDF, not the printer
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
    QCOMPARE(FileDialog::shownFolders(), QStringList{folder->path()});
    QCOMPARE(MessageBox::shownTexts().value(1), "Report saved to " + QDir::toNativeSeparators(pdf));
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.read(5) == "%PDF-");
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
    QVERIFY(MessageBox::shownTexts().value(1).startsWith("Cannot write the report: Cannot write "));
}

#include "TestEntry.h"
QTEST_MAIN(TestReportAction)
#include "tst_reportaction.moc"
