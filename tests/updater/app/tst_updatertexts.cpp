/*
 * Checks the updater's texts in English and Italian. A table-driven test evaluates each text
 * without a translator and then with one loaded from the shipped Italian file. Another test
 * compares the entry numbers the updater uses with those the file defines, and the last one lets
 * an environment variable decide which translator is made. Table rows carry functions instead of
 * finished strings, so one row can be evaluated under both languages. The installed translator and
 * the environment variable belong to the whole process, so scope guards undo both even when a
 * check ends a test early.
 */
#include "LanguageFileReader.h"
#include "StatusText.h"
#include "UpdateCommandLine.h"
#include "UpdateResult.h"
#include "UpdateStory.h"
#include "UpdaterLanguage.h"
#include "UpdaterTexts.h"

#include <QScopeGuard>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

using Say = std::function<QString()>;

// SHIPPED_LANGUAGES has to expand to a string literal, because it is joined to the file name at
// compile time.
const QString italian = QStringLiteral(SHIPPED_LANGUAGES "/Italiano.lng");

// Builds a new story on each call, so that its texts are produced under the translator installed
// at that moment. Only the firmware write is begun and failed, which makes the verdict list the
// later steps as not carried out.
QString failedFirmwareVerdict()
{
    UpdateStory story(
        UpdateCommandLine::fromArguments({"/dev/ttyS0", "FW", "FR", "PW", "NO", "a.sim", "bin/"}));
    story.begin(UpdateStory::Part::FirmwareWrite);
    story.failed(StatusText::Firmware, QStringLiteral("x"));
    return story.verdict(UpdateResult::FirmwareFailed);
}

} // namespace

// Lets a QVariant hold the function type, which the table's columns and QFETCH need. The macro has
// to stand outside any namespace.
Q_DECLARE_METATYPE(Say)

class TestUpdaterTexts : public QObject {
    Q_OBJECT
private slots:
    void englishUnlessAskedItalianWhenAsked_data();
    void englishUnlessAskedItalianWhenAsked();
    void everyUpdaterTextHasItsItalian();
    void languageFileFromTheEnvironment();
};

void TestUpdaterTexts::englishUnlessAskedItalianWhenAsked_data()
{
    QTest::addColumn<Say>("say");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("italian");
    QTest::newRow("status line") << Say([] {
        return StatusText::text(StatusText::Init, StatusText::InitDeviceNotFound);
    }) << "Device Not Found"
                                 << "Dispositivo non trovato";
    QTest::newRow("status of a part")
        << Say([] { return StatusText::text(StatusText::Project, StatusText::FileNotFound); })
        << "File Project not found"
        << "File progetto non trovato";
    QTest::newRow("nothing requested")
        << Say([] { return UpdateResult::describe(UpdateResult::NothingRequested); })
        << "Error!!! No update must do into device."
        << "Errore!!! Nessun aggiornamento da eseguire nel dispositivo.";
    QTest::newRow("retry of a block") << Say([] { return UpdateStory::retryLine(0x8000, 2, 5, false); })
                                      << "The block at 0x008000 failed and is sent again (attempt 2 of 5)"
                                      << "Il blocco a 0x008000 non \u00e8 riuscito e viene inviato di nuovo "
                                         "(tentativo 2 di 5)";
    // Differs from the row above only in address and attempt number: 0x78100 alone changes the
    // wording from a block with its address to the check record.
    QTest::newRow("retry of the check record")
        << Say([] { return UpdateStory::retryLine(0x78100, 3, 5, false); })
        << "The check record failed and is sent again (attempt 3 of 5)"
        << "Il record di controllo non \u00e8 riuscito e viene inviato di nuovo (tentativo 3 di 5)";
    QTest::newRow("verdict")
        << Say(failedFirmwareVerdict)
        << "Firmware failed: x. Not carried out, because the firmware failed: firmware "
           "read-back, configuration image write, start of the device application. The "
           "device stays in its boot loader. Run the update again before using the device; "
           "missing: firmware write, firmware read-back, configuration image write, start "
           "of the device application."
        << "Firmware non riuscito: x. Non eseguito, perch\u00e9 il firmware non \u00e8 "
           "riuscito: rilettura del firmware, scrittura dell'immagine di configurazione, "
           "avvio dell'applicazione del dispositivo. Il dispositivo resta nel boot loader. "
           "Eseguire di nuovo l'aggiornamento prima di usare il dispositivo; manca: "
           "scrittura del firmware, rilettura del firmware, scrittura dell'immagine di "
           "configurazione, avvio dell'applicazione del dispositivo.";
}

void TestUpdaterTexts::englishUnlessAskedItalianWhenAsked()
{
    QFETCH(Say, say);
    QFETCH(QString, english);
    QFETCH(QString, italian);
    // Has to run before the translator is installed; afterwards the same call yields Italian.
    QCOMPARE(say(), english);
    // The leading :: picks the file path declared at the top; the plain name is the expected text
    // fetched from the row.
    UpdaterTranslator translator(::italian);
    QVERIFY(QCoreApplication::installTranslator(&translator));
    // Declared after the translator and therefore destroyed before it, so the application drops
    // its pointer while the object still exists.
    const auto remove = qScopeGuard([&translator] { QCoreApplication::removeTranslator(&translator); });
    QCOMPARE(say(), italian);
}

void TestUpdaterTexts::everyUpdaterTextHasItsItalian()
{
    QSet<int> defined;
    for (const LanguageFileReader::Entry &entry : LanguageFileReader::readFile(italian))
        defined.insert(entry.index);
    for (const int entry : UpdaterTexts::entries())
        QVERIFY2(defined.contains(entry), qPrintable(QString("STR%1 missing in Italiano.lng").arg(entry)));
}

void TestUpdaterTexts::languageFileFromTheEnvironment()
{
    const QByteArray name(UpdaterLanguage::EnvironmentName);
    const auto unset = qScopeGuard([&name] { qunsetenv(name.constData()); });
    // Clears a value inherited from the shell that started the test, which would spoil the unset
    // case.
    qunsetenv(name.constData());
    QVERIFY(!std::unique_ptr<UpdaterTranslator>(UpdaterTranslator::fromEnvironment(nullptr)));
    qputenv(name.constData(), italian.toUtf8());
    const std::unique_ptr<UpdaterTranslator> given(UpdaterTranslator::fromEnvironment(nullptr));
    QVERIFY(given && !given->isEmpty());
    QCOMPARE(given->locale(), QString("it"));
    // A variable that names an unreadable file still yields a translator, but an empty one. Null
    // is kept for the case that no language was asked for.
    qputenv(name.constData(), "/nonexistent/Italiano.lng");
    const std::unique_ptr<UpdaterTranslator> unreadable(UpdaterTranslator::fromEnvironment(nullptr));
    QVERIFY(unreadable && unreadable->isEmpty());
}

#include "TestEntry.h"
QTEST_GUILESS_MAIN(TestUpdaterTexts)
#include "tst_updatertexts.moc"
