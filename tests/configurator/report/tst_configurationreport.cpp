#include "ConfigurationFixture.h"
#include "ImageComposer.h"
#include "LanguageTable.h"
#include "ReportData.h"
#include "ReportPages.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// The report of a configuration as a PDF file, read back with pdftotext as a person reads it.
class TestConfigurationReport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void reportShowsEverything_data();
    void reportShowsEverything();
    void imageOlderThanFilesIsNoted();
    void noImageIsSaid();
    void unwritableFileIsReported();
    void unreadableFileIsMarkedOnTheFirstPage();
};

namespace {

constexpr int requestRows = 32;
constexpr int settingRows = 8;

const QDateTime reportDate(QDate(2026, 12, 16), QTime(10, 30));

// The text of a PDF file, a form feed between pages; ligatures ("ﬁ") read as their letters.
QString pdfText(const QString &path)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(30000) || pdftotext.exitCode() != 0)
        return {};
    return QString::fromUtf8(pdftotext.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}

// A configuration of two pages: rows with mnemonics to find, a duplicate COB-ID the check warns of.
void writeConfiguration(const ConfigurationFixture &configuration)
{
    configuration.writeParGen(
        "CAN_Baud=6;CAN_EN_HB=1;CAN_COB_HB=0x70A;ModbusM_Time_Out=777;ModbusM_Delay_Cyclic=55");
    QStringList requests;
    for (int row = 1; row <= requestRows; ++row)
        requests.append(ConfigurationFixture::requestRow(
            QStringLiteral("COB=0x%1;CycTime=0;Mnemonic=Read-%2").arg(0x10 + row, 0, 16).arg(row)));
    configuration.writeRequests(requests);
    QStringList settings;
    for (int row = 1; row <= settingRows; ++row)
        settings.append(
            ConfigurationFixture::settingRow(QStringLiteral("COB=0x%1;Address_Word=%2;Mnemonic=Write-%3")
                                                 .arg(row == 2 ? 0x41 : 0x40 + row, 0, 16)
                                                 .arg(row * 10)
                                                 .arg(row)));
    configuration.writeSettings(settings);
}

} // namespace

void TestConfigurationReport::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QFAIL("pdftotext (poppler-utils) is needed to read the report back");
}

void TestConfigurationReport::reportShowsEverything_data()
{
    QTest::addColumn<QString>("languageFile");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("pageOf");
    QTest::newRow("English") << QString()
                             << QStringList{"Configuration report",
                                            "Communication parameters",
                                            "Mnemonic",
                                            "Same COB-ID and frame format as",
                                            "Checksum",
                                            "Records"}
                             << "Page %1 of %2";
    QTest::newRow("Italian") << "Italiano.lng"
                             << QStringList{"Rapporto della configurazione",
                                            "Parametri di comunicazione",
                                            "Mnemonico",
                                            "Stesso COB-ID e formato di frame",
                                            "Checksum",
                                            "Record"}
                             << "Pagina %1 di %2";
}

void TestConfigurationReport::reportShowsEverything()
{
    QFETCH(QString, languageFile);
    QFETCH(QStringList, texts);
    QFETCH(QString, pageOf);
    LanguageTable language;
    language.Fill_Default_Language();
    if (!languageFile.isEmpty())
        QVERIFY(language.Read_Language_File(QStringLiteral(SHIPPED_LANGUAGES "/") + languageFile));

    QTemporaryDir folder;
    const ConfigurationFixture configuration(folder.path());
    writeConfiguration(configuration);
    const ImageResult image = ImageComposer::composeConfiguration(folder.path());
    QVERIFY(image.ok);
    const QString pdf = folder.filePath("report.pdf");
    QCOMPARE(ReportPages::writePdf(ReportData::collect(folder.path(), language, reportDate), language, pdf),
             QString());

    const QString text = pdfText(pdf);
    const QStringList pages = text.split(u'\f', Qt::SkipEmptyParts);
    QVERIFY2(pages.size() == 2, qPrintable(QString::number(pages.size()) + text.right(3000)));
    for (int page = 1; page <= 2; ++page)
        QVERIFY2(pages.at(page - 1).contains(pageOf.arg(page).arg(2)), qPrintable(pages.at(page - 1)));
    // The tables' title rows repeat on the second page.
    QVERIFY(pages.at(1).contains(language[517]));
    for (const QString &expected : texts)
        QVERIFY2(text.contains(expected), qPrintable(expected));
    for (const char *parameter : {"250K", "0x70A", "777", "55"})
        QVERIFY2(text.contains(parameter), parameter);
    for (int row = 1; row <= requestRows; ++row)
        QVERIFY2(text.contains(QStringLiteral("Read-%1 ").arg(row)) ||
                     text.contains(QStringLiteral("Read-%1\n").arg(row)),
                 qPrintable(QString::number(row)));
    for (int row = 1; row <= settingRows; ++row)
        QVERIFY2(text.contains(QStringLiteral("Write-%1 ").arg(row)) ||
                     text.contains(QStringLiteral("Write-%1\n").arg(row)),
                 qPrintable(QString::number(row)));
    QVERIFY(text.contains(folder.path().section('/', -1)));
    QVERIFY(text.contains("1.105"));
    QVERIFY(text.contains(
        QStringLiteral("%1 (0x%2)").arg(image.checksum).arg(image.checksum, 8, 16, QChar('0'))));
    QVERIFY(QRegularExpression(language[564] + "\\s+40\\s").match(text).hasMatch());
}

void TestConfigurationReport::imageOlderThanFilesIsNoted()
{
    LanguageTable language;
    language.Fill_Default_Language();
    QTemporaryDir folder;
    const ConfigurationFixture configuration(folder.path());
    writeConfiguration(configuration);
    QVERIFY(ImageComposer::composeConfiguration(folder.path()).ok);
    ReportData data = ReportData::collect(folder.path(), language, reportDate);
    QVERIFY(data.image.composed);
    QVERIFY(!data.image.olderThanFiles);
    QCOMPARE(data.image.records, requestRows + settingRows);

    QFile file(configuration.filePath("COB_Setting.xml"));
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    file.close();
    data = ReportData::collect(folder.path(), language, reportDate);
    QVERIFY(data.image.olderThanFiles);
    const QString pdf = folder.filePath("report.pdf");
    QCOMPARE(ReportPages::writePdf(data, language, pdf), QString());
    QVERIFY(pdfText(pdf).simplified().contains("The image is older than the configuration files"));
}

void TestConfigurationReport::noImageIsSaid()
{
    LanguageTable language;
    language.Fill_Default_Language();
    QTemporaryDir folder;
    const ConfigurationFixture configuration(folder.path());
    configuration.writeRequests({ConfigurationFixture::requestRow()});
    const QString pdf = folder.filePath("report.pdf");
    QCOMPARE(ReportPages::writePdf(ReportData::collect(folder.path(), language, reportDate), language, pdf),
             QString());
    const QString text = pdfText(pdf);
    QVERIFY(text.contains("No image has been composed yet."));
    QVERIFY(text.contains("Page 1 of 1"));
}

void TestConfigurationReport::unwritableFileIsReported()
{
    LanguageTable language;
    language.Fill_Default_Language();
    QTemporaryDir folder;
    const QString error = ReportPages::writePdf(ReportData::collect(folder.path(), language, reportDate),
                                                language, folder.filePath("missing/report.pdf"));
    QVERIFY(error.startsWith("Cannot write "));
}

// A list file that cannot be read is said on the first page, before the tables it leaves empty.
void TestConfigurationReport::unreadableFileIsMarkedOnTheFirstPage()
{
    LanguageTable language;
    language.Fill_Default_Language();
    QTemporaryDir folder;
    const ConfigurationFixture configuration(folder.path());
    writeConfiguration(configuration);
    QFile broken(configuration.filePath("COB_Setting.xml"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("<COB_Setting><row");
    broken.close();
    const QString pdf = folder.filePath("report.pdf");
    QCOMPARE(ReportPages::writePdf(ReportData::collect(folder.path(), language, reportDate), language, pdf),
             QString());
    const QString firstPage = pdfText(pdf).section(QChar(u'\f'), 0, 0).simplified();
    const int said = firstPage.indexOf("Not every file of the configuration could be read");
    QVERIFY2(said >= 0, qPrintable(firstPage));
    QVERIFY(firstPage.indexOf("COB_Setting.xml", said) > said);
    QVERIFY(said < firstPage.indexOf("Read-1"));
}

#include "TestEntry.h"
QTEST_MAIN(TestConfigurationReport)
#include "tst_configurationreport.moc"
