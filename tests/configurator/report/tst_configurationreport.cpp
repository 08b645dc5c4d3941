/*
 * Writes configurations to temporary folders, turns them into PDF reports and checks the text that
 * pdftotext reads back. ConfigurationFixture writes the XML files, ReportData::collect() gathers
 * the folder's content and judges the image in bin/, and ReportPages::writePdf() lays it out,
 * returning an empty string or an error text. Where the state of the image matters, ImageComposer
 * must run before collect(), because the data describes the folder at that moment and a later
 * change needs a new collect().
 */
#include "ConfigurationFixture.h"
#include "ImageComposer.h"
#include "LanguageTable.h"
#include "ReportData.h"
#include "ReportPages.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

// The report of a configuration as a PDF file, read back with pdftotext as a person reads it.
class TestConfigurationReport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void reportShowsEverything_data();
    void reportShowsEverything();
    void imageStateComesFromContent();
    void noImageIsSaid();
    void rowsNeverSplitAndEveryPageSaysWhereItBelongs();
    void firstPageSummarises();
    void compareSectionListsDifferences();
    void unwritableFileIsReported();
};

namespace {

// Expected figures are derived from these counts: 32 + 8 = 40 records in the image. A change here
// must also change the 40 written out in reportShowsEverything().
constexpr int requestRows = 32;
constexpr int settingRows = 8;

const QDateTime reportDate(QDate(2026, 12, 16), QTime(10, 30));

// The text of a PDF file, a form feed between pages; ligatures ("ﬁ") read as their letters.
QString pdfText(const QString &path)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // A program that cannot start, takes over 30 seconds or fails gives an empty text, which then
    // fails the caller's searches.
    if (!pdftotext.waitForFinished(30000) || pdftotext.exitCode() != 0)
        return {};
    // Form KC also turns a no-break space into a plain one, but leaves the en dash that the search
    // for the page title needs.
    return QString::fromUtf8(pdftotext.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}

// A configuration of two pages: rows with mnemonics to find, a duplicate COB-ID the check warns of.
void writeConfiguration(const ConfigurationFixture &configuration)
{
    configuration.writeParGen(
        "CAN_Baud=6;CAN_EN_HB=1;CAN_COB_HB=0x70A;ModbusM_Time_Out=777;ModbusM_Delay_Cyclic=55");
    QStringList requests;
    // COB-IDs run from 0x11 for row 1 to 0x30 for row 32, below the 0x41 where the write rows
    // begin, so the only duplicate is the intended one.
    for (int row = 1; row <= requestRows; ++row)
        requests.append(ConfigurationFixture::requestRow(
            QStringLiteral("COB=0x%1;CycTime=0;Mnemonic=Read-%2").arg(0x10 + row, 0, 16).arg(row)));
    configuration.writeRequests(requests);
    QStringList settings;
    // Row 2 takes 0x41 instead of 0x42 and so repeats row 1; that pair gives the finding "Same
    // COB-ID and frame format as".
    for (int row = 1; row <= settingRows; ++row)
        settings.append(
            ConfigurationFixture::settingRow(QStringLiteral("COB=0x%1;Address_Word=%2;Mnemonic=Write-%3")
                                                 .arg(row == 2 ? 0x41 : 0x40 + row, 0, 16)
                                                 .arg(row * 10)
                                                 .arg(row)));
    configuration.writeSettings(settings);
}

LanguageTable english()
{
    LanguageTable language;
    language.Fill_Default_Language();
    return language;
}

} // namespace

void TestConfigurationReport::initTestCase()
{
    // Qt Test runs initTestCase() once before the tests and runs none of them if it fails, so a
    // missing pdftotext gives one clear message.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QFAIL("pdftotext (poppler-utils) is needed to read the report back");
}

void TestConfigurationReport::reportShowsEverything_data()
{
    // QFETCH finds these columns by name, while the rows below fill them by position, so the order
    // here and there must agree.
    QTest::addColumn<QString>("languageFile");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("pageOf");
    QTest::addColumn<QStringList>("values"); // patterns of parameter rows, in the report's language
    // An empty file name keeps the built-in English. In the patterns, a space and a plus sign span
    // the padding between two columns.
    QTest::newRow("English") << QString()
                             << QStringList{"Configuration report",
                                            "Communication parameters",
                                            "Mnemonic",
                                            "Same COB-ID and frame format as",
                                            "Checksum",
                                            "Records"}
                             << "Page %1 of %2" << QStringList{"Enable HeartBeat +Yes\\b", "Parity +None\\b"};
    // The pattern for "Sì" ends with \s and not \b: without Unicode properties QRegularExpression
    // does not count ì as a word character, so there is no word boundary between it and a space.
    QTest::newRow("Italian") << "Italiano.lng"
                             << QStringList{"Rapporto della configurazione",
                                            "Parametri di comunicazione",
                                            "Mnemonico",
                                            "Stesso COB-ID e formato di frame",
                                            "Checksum",
                                            "Record"}
                             << "Pagina %1 di %2"
                             << QStringList{"Abilita HeartBeat +S\u00ec\\s", "Parit\u00e0 +Nessuna\\b"};
}

void TestConfigurationReport::reportShowsEverything()
{
    QFETCH(QString, languageFile);
    QFETCH(QStringList, texts);
    QFETCH(QString, pageOf);
    QFETCH(QStringList, values);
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
    // An empty string means success; comparing with it makes a failure print the error text.
    QCOMPARE(ReportPages::writePdf(ReportData::collect(folder.path(), language, reportDate), language, pdf),
             QString());

    const QString text = pdfText(pdf);
    // pdftotext ends each page with a form feed, so the empty part after the last one is dropped
    // and the number of parts is the number of pages.
    const QStringList pages = text.split(u'\f', Qt::SkipEmptyParts);
    QVERIFY2(pages.size() >= 2, qPrintable(text.right(3000)));
    // Pages count from 1 in the text and from 0 in the list. The first arg() fills %1 and the
    // second %2, giving "Page 1 of 2" for the first of two.
    for (int page = 1; page <= pages.size(); ++page)
        QVERIFY2(pages.at(page - 1).contains(pageOf.arg(page).arg(pages.size())),
                 qPrintable(pages.at(page - 1)));
    for (const QString &expected : texts)
        QVERIFY2(text.contains(expected), qPrintable(expected));
    for (const QString &value : values)
        QVERIFY2(QRegularExpression(value).match(text).hasMatch(), qPrintable(value));
    for (const char *parameter : {"250K", "0x70A", "777 ms", "55 ms", "2.0A"})
        QVERIFY2(text.contains(parameter), parameter);
    // The space or line break after the number keeps "Read-1" from being found in "Read-10".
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
    // The checksum is expected in decimal and as eight hex digits: 6699 would read "6699
    // (0x00001a2b)".
    QVERIFY(text.contains(
        QStringLiteral("%1 (0x%2)").arg(image.checksum).arg(image.checksum, 8, 16, QChar('0'))));
    // The label comes from the language table, so one pattern serves both languages; 40 is 32
    // request rows plus 8 write rows.
    QVERIFY(QRegularExpression(language[564] + "\\s+40\\s").match(text).hasMatch());
}

void TestConfigurationReport::imageStateComesFromContent()
{
    using State = ReportData::Image::State;
    const LanguageTable language = english();
    QTemporaryDir folder;
    const ConfigurationFixture configuration(folder.path());
    writeConfiguration(configuration);
    QVERIFY(ImageComposer::composeConfiguration(folder.path()).ok);
    ReportData data = ReportData::collect(folder.path(), language, reportDate);
    QCOMPARE(data.image.state, State::Matches);
    QCOMPARE(data.image.records, requestRows + settingRows);

    // A newer image time proves nothing: the file changed, its time was set back.
    const QDateTime old = QDateTime::currentDateTime().addDays(-30);
    QStringList settings;
    // Against the composed image, row 2 now has 0x42 instead of 0x41, row 3 has address 99 instead
    // of 30, and the mnemonics are not set; the image in bin/ is left as it was.
    for (int row = 1; row <= settingRows; ++row)
        settings.append(ConfigurationFixture::settingRow(
            QStringLiteral("COB=0x%1;Address_Word=%2").arg(0x40 + row, 0, 16).arg(row == 3 ? 99 : row * 10)));
    configuration.writeSettings(settings);
    QFile file(configuration.filePath("COB_Setting.xml"));
    // setFileTime() needs an open file, and ReadWrite opens it without emptying it, as WriteOnly
    // would.
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
    file.close();
    data = ReportData::collect(folder.path(), language, reportDate);
    QCOMPARE(data.image.state, State::Differs);
    QCOMPARE(data.image.differingFile, QString("bank2.bin"));
    // With 32 request rows the bound is 1024; the changes were made in write rows, so the first
    // difference must lie beyond it.
    QVERIFY(data.image.differingByte > 32 * requestRows);
    const QString pdf = folder.filePath("report.pdf");
    QCOMPARE(ReportPages::writePdf(data, language, pdf), QString());
    // Takes the first page only; simplified() joins wrapped lines, so a sentence can be found
    // whole.
    const QString firstPage = pdfText(pdf).section(u'\f', 0, 0).simplified();
    QVERIFY2(
        firstPage.contains(
            QStringLiteral("The image in bin/ is not this configuration's (bank2.bin differs from byte %1)")
                .arg(data.image.differingByte)),
        qPrintable(firstPage));

    // Files the image cannot come from: nothing to compare, and it is said.
    configuration.writeFile("COB_Request.xml", "<COB_Request><row COB=");
    // The image is still in bin/, but COB_Request.xml is now cut off, so collect() must report
    // NotComposed rather than Matches or Differs.
    data = ReportData::collect(folder.path(), language, reportDate);
    QCOMPARE(data.image.state, State::NotComposed);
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
    QVERIFY(text.contains("Page 1 of "));
}

void TestConfigurationReport::rowsNeverSplitAndEveryPageSaysWhereItBelongs()
{
    const LanguageTable language = english();
    QTemporaryDir folder;
    const ConfigurationFixture configuration(folder.path());
    // Mnemonics that wrap to several lines, so that rows of unequal height meet every page end.
    QStringList requests;
    constexpr int rows = 150;
    // The words repeat row % 7 * 3 times: none for row 7, 18 times for row 6, so heights change
    // from row to row. The second arg() fills both places of %2.
    for (int row = 1; row <= rows; ++row)
        requests.append(
            ConfigurationFixture::requestRow(QStringLiteral("COB=0x%1;Mnemonic=Begin%2 %3 End%2")
                                                 .arg(0x100 + row, 0, 16)
                                                 .arg(row)
                                                 .arg(QStringLiteral("pump valve ").repeated(row % 7 * 3))));
    configuration.writeRequests(requests);
    QVERIFY(ImageComposer::composeConfiguration(folder.path()).ok);
    const ReportData data = ReportData::collect(folder.path(), language, reportDate);
    const QString pdf = folder.filePath("report.pdf");
    QCOMPARE(ReportPages::writePdf(data, language, pdf), QString());
    const QStringList pages = pdfText(pdf).split(u'\f', Qt::SkipEmptyParts);
    QVERIFY(pages.size() > 4);

    const QString checksum = QStringLiteral("Checksum 0x%1").arg(data.image.checksum, 8, 16, QChar('0'));
    for (int page = 1; page <= pages.size(); ++page) {
        const QString &text = pages.at(page - 1);
        QVERIFY2(text.contains(QStringLiteral("Page %1 of %2").arg(page).arg(pages.size())),
                 qPrintable(text));
        QVERIFY2(text.contains("Configuration report \u2013 " + data.name), qPrintable(text));
        QVERIFY2(text.contains("2026-12-16 10:30 UTC"), qPrintable(text));
        QVERIFY2(text.contains(checksum), qPrintable(text));
    }
    // A row cut by a page end would leave Begin on one page and End on the next. The space in
    // "Begin1 " keeps row 1 from finding "Begin10".
    for (int row = 1; row <= rows; ++row) {
        const QString begin = QStringLiteral("Begin%1 ").arg(row);
        const auto page = std::find_if(pages.cbegin(), pages.cend(),
                                       [&](const QString &text) { return text.contains(begin); });
        QVERIFY2(page != pages.cend(), qPrintable(begin));
        QVERIFY2(page->contains(QStringLiteral("End%1").arg(row)), qPrintable(begin + *page));
    }
    // The pages the table continues on start with its name and titles.
    int continued = 0;
    for (const QString &text : pages) {
        if (text.contains("COB Request (continued)")) {
            ++continued;
            QVERIFY(text.contains("Mnemonic"));
        }
    }
    QVERIFY(continued >= 2);
}

void TestConfigurationReport::firstPageSummarises()
{
    const LanguageTable language = english();
    QTemporaryDir folder;
    const ConfigurationFixture configuration(folder.path());
    writeConfiguration(configuration);
    QVERIFY(ImageComposer::composeConfiguration(folder.path()).ok);
    // Cut off after composing: the image exists, but there is nothing valid to compare it with,
    // and collect() must record this while the report is still written.
    configuration.writeFile("COB_Setting.xml", "<COB_Request><row COB=");
    const ReportData data = ReportData::collect(folder.path(), language, reportDate);
    const QString pdf = folder.filePath("report.pdf");
    QCOMPARE(ReportPages::writePdf(data, language, pdf), QString());
    const QString first = pdfText(pdf).section(u'\f', 0, 0);
    const QString flat = first.simplified();
    for (const char *expected :
         {"Findings by severity", "Estimated bus loads", "Image in bin/", "Prepared by", "Checked by",
          "Revision", "COB_Setting.xml cannot be read", "2026-12-16 10:30 UTC"})
        QVERIFY2(flat.contains(expected), expected);
    QVERIFY2(QRegularExpression("serial line \\d+").match(flat).hasMatch(), qPrintable(flat));
    QVERIFY(flat.contains("The configuration cannot be composed, so the image in bin/ was not compared"));
    // A SHA-256 is 64 hex digits; the search asks for the first 16, so the page may shorten the
    // rest.
    for (const ReportData::File &file : data.files) {
        QVERIFY2(flat.contains(file.name), qPrintable(file.name));
        QCOMPARE(file.sha256.size(), 64);
        QVERIFY2(flat.contains(file.sha256.left(16)), qPrintable(file.name));
    }
    const QFileInfo parGen(configuration.filePath("ParGen.xml"));
    QVERIFY(flat.contains(parGen.lastModified().toString("yyyy-MM-dd HH:mm")));
}

void TestConfigurationReport::compareSectionListsDifferences()
{
    const LanguageTable language = english();
    QTemporaryDir folder;
    QTemporaryDir otherFolder;
    const ConfigurationFixture configuration(folder.path());
    const ConfigurationFixture other(otherFolder.path());
    writeConfiguration(configuration);
    writeConfiguration(other);
    // The two configurations differ in the time-out, 888 against 777, so one difference is
    // expected. Only the other folder is composed; the report's own side needs no image in bin/.
    other.writeParGen("CAN_Baud=6;CAN_EN_HB=1;CAN_COB_HB=0x70A;ModbusM_Time_Out=888;ModbusM_Delay_Cyclic=55");
    QVERIFY(ImageComposer::composeConfiguration(other.folder()).ok);

    ReportData data = ReportData::collect(folder.path(), language, reportDate);
    data.compareWith(other.folder() + "/bin");
    QVERIFY(data.comparison);
    QCOMPARE(data.comparison->differences.size(), 1);
    const QString pdf = folder.filePath("report.pdf");
    QCOMPARE(ReportPages::writePdf(data, language, pdf), QString());
    const QString text = pdfText(pdf).simplified();
    QVERIFY2(text.contains("Comparison with"), qPrintable(text.right(2000)));
    // The search starts at the section because 777 also stands in the parameter table; the
    // report's own value comes first. simplified() has left no line breaks, which the dot would
    // not match.
    QVERIFY(QRegularExpression("777\\b.*\\b888").match(text.mid(text.indexOf("Comparison with"))).hasMatch());

    // compareWith() takes a configuration folder as well as a bin folder, and its result replaces
    // the earlier one.
    data.compareWith(folder.path());
    QVERIFY(data.comparison->differences.isEmpty());
    QCOMPARE(ReportPages::writePdf(data, language, pdf), QString());
    QVERIFY(pdfText(pdf).simplified().contains("No differences: both give the same image."));
}

void TestConfigurationReport::unwritableFileIsReported()
{
    LanguageTable language;
    language.Fill_Default_Language();
    QTemporaryDir folder;
    // The folder "missing" does not exist; the failure comes back as text, so a caller has to look
    // at the result.
    const QString error = ReportPages::writePdf(ReportData::collect(folder.path(), language, reportDate),
                                                language, folder.filePath("missing/report.pdf"));
    QVERIFY(error.startsWith("Cannot write "));
}

#include "TestEntry.h"
QTEST_MAIN(TestConfigurationReport)
#include "tst_configurationreport.moc"
