/*
 * Runs the options dialog on a temporary folder of small language files and checks what it shows,
 * what it changes at once and what it stores. init builds files, state and dialog anew for each
 * test. The dialog reads the state and the folder when it is shown, so a test changes them first
 * and calls showDialog afterwards. Choices reach the state on OK, while a confirmed language
 * switch loads its texts at once and Cancel does not take them back. Version checks are pointed at
 * a local server, and opened links are collected in a list.
 */
#include "ConfiguratorState.h"
#include "MakerWeb.h"
#include "MessageBox.h"
#include "RecordingHttpServer.h"
#include "TFSoftOptions.h"
#include "VersionCheck.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

namespace {

// Seven languages: two pages of the dialog. Only some define texts of the options dialog.
const QList<QPair<QString, QByteArray>> kLanguageFiles{
    {QStringLiteral("Deutsch.lng"), "STR300 = Software-Optionen\n"},
    {QStringLiteral("English.lng"), "STR300 = Software Options\n"},
    {QStringLiteral("espanol.lng"), "STR300 = Opciones\n"},
    {QStringLiteral("Francais.lng"), "STR300 = Options du logiciel\n"},
    {QStringLiteral("Italiano.lng"), "STR300 = Opzioni Software\n"
                                     "STR302 = Lingua\n"
                                     "STR304 = \xC2\xB6Lingua Selezionata : \xC2\xB6\n"
                                     "STR305 = \xC2\xB6Pagina \xC2\xB6\n"
                                     "STR313 = Annulla\n"
                                     "STR316 = \xC2\xB6Vuoi cambiare la lingua da \xC2\xB6\n"
                                     "STR317 = \xC2\xB6 a \xC2\xB6\n"
                                     "STR318 = ?\n"},
    {QStringLiteral("Nederlands.lng"), "STR300 = Software-opties\n"},
    {QStringLiteral("Portugues.lng"), "STR305 = \xC2\xB6P\xC3\xA1gina \xC2\xB6\n"},
};

// The two colours differ, so a single pixel tells which file a shown flag came from.
const QColor kItalianFlag(200, 0, 0);
const QColor kDefaultFlag(0, 0, 200);

// BMP keeps these pixels without loss, so the colour can be compared exactly after loading.
void writeFlag(const QString &path, const QColor &colour)
{
    QImage image(48, 48, QImage::Format_RGB32);
    image.fill(colour);
    QVERIFY(image.save(path, "BMP"));
}

} // namespace

class TestTFSoftOptions : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void sevenLanguages_twoPages();
    void readOnlyLanguage_notOffered();
    void flags_ownThenDefaultThenNone();
    void switchLanguage_thenCancel();
    void switchLanguage_answerNo();
    void switchLanguage_keepsPageShown();
    void ok_writesChoices();
    void cancel_keepsSettings();
    void checkBoxRules_data();
    void checkBoxRules();
    void checkBoxRules_followTheUser();
    void checkUpdate_data();
    void checkUpdate();
    void reshow_resetsTheDialog();
    void closing_dropsRunningCheck();

private:
    void createDialog();
    void showDialog();
    template <typename T> T *child(const char *name) const
    {
        T *found = dialog->findChild<T *>(QString::fromLatin1(name));
        // On failure QVERIFY2 expands to a plain return, which a function returning a pointer does
        // not allow. Inside the lambda it compiles, and the failure is still recorded with the
        // name of the control.
        [&] { QVERIFY2(found, name); }();
        return found;
    }
    // Slots are numbered from 1 to 6 on each page, so slot 1 is Deutsch on the first page and
    // Portugues on the second.
    QLabel *slotName(int slot) const { return child<QLabel>(qPrintable(QStringLiteral("L_L%1").arg(slot))); }
    QLabel *slotPicture(int slot) const
    {
        return child<QLabel>(qPrintable(QStringLiteral("I_L%1").arg(slot)));
    }
    QStringList shownLanguages() const;
    QString languagePath(const QString &name) const { return QDir(state.Path_Language).filePath(name); }

    std::unique_ptr<QTemporaryDir> folder;
    // The dialog works on this object. Members are destroyed in reverse order, so declaring it
    // before the dialog lets it outlive the dialog.
    ConfiguratorState state;
    std::unique_ptr<TFSoftOptions> dialog;
    // Counts the calls of the callback handed to the dialog; a switch that is answered with no has
    // to leave it at 0.
    int languageChanges = 0;
    QList<QUrl> openedUrls;
};

void TestTFSoftOptions::init()
{
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    // One test object serves all the tests, so choices stored by an earlier test are wiped here
    // before the paths and texts are set up.
    state = ConfiguratorState();
    state.setExeFolder(folder->path());
    QVERIFY(QDir().mkpath(state.Path_Language));
    // Each QFile is closed, and so flushed, when it goes out of scope at the end of a turn, before
    // Load_Language reads the folder.
    for (const auto &[name, text] : kLanguageFiles) {
        QFile file(languagePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // Italiano is the one language with a flag of its own; the others have to fall back to
    // DefaultFlag.bmp.
    writeFlag(languagePath(QStringLiteral("Italiano.bmp")), kItalianFlag);
    writeFlag(languagePath(QStringLiteral("DefaultFlag.bmp")), kDefaultFlag);
    state.Lang_Table.Load_Language(state.Path_Language, state.Language_Name);

    languageChanges = 0;
    openedUrls.clear();
    MessageBox::scriptAnswers();
    createDialog();
}

void TestTFSoftOptions::cleanup()
{
    dialog.reset();
    MessageBox::stopScripting();
}

void TestTFSoftOptions::createDialog()
{
    // The main window's language change reaches this dialog through its Set_Lang.
    dialog = std::make_unique<TFSoftOptions>(state, [this] {
        ++languageChanges;
        dialog->Set_Lang();
    });
    dialog->setUrlOpener([this](const QUrl &url) { openedUrls.append(url); });
}

void TestTFSoftOptions::showDialog()
{
    // show() does not block as exec() would, so the test itself can go on to click and check.
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
}

// Collects the names in slot order and leaves out hidden slots, so one comparison checks the
// choice, the order and the number of languages on the page.
QStringList TestTFSoftOptions::shownLanguages() const
{
    QStringList names;
    for (int slot = 1; slot <= 6; ++slot) {
        if (!slotName(slot)->isHidden())
            names.append(slotName(slot)->text());
    }
    return names;
}

void TestTFSoftOptions::sevenLanguages_twoPages()
{
    showDialog();
    auto *previous = child<QPushButton>("Btn_Prev");
    auto *next = child<QPushButton>("Btn_Next");
    auto *pageLabel = child<QLabel>("L_Page_Lang");

    // The order ignores case: espanol stands between English and Francais, where plain byte order
    // would put it after Portugues. Seven names in six slots make two pages, with 6 on the first
    // and 1 on the second.
    QCOMPARE(shownLanguages(),
             (QStringList{"Deutsch", "English", "espanol", "Francais", "Italiano", "Nederlands"}));
    QCOMPARE(pageLabel->text(), QStringLiteral("Page 1 / 2"));
    QVERIFY(previous->isHidden());
    QVERIFY(!next->isHidden());

    next->click();
    QCOMPARE(shownLanguages(), QStringList{"Portugues"});
    // shownLanguages looks at the names alone, so the pictures of the empty slots are checked
    // separately.
    for (int slot = 2; slot <= 6; ++slot)
        QVERIFY(slotPicture(slot)->isHidden());
    QCOMPARE(pageLabel->text(), QStringLiteral("Page 2 / 2"));
    QVERIFY(!previous->isHidden());
    QVERIFY(next->isHidden());

    previous->click();
    QCOMPARE(shownLanguages().size(), 6);
    QCOMPARE(pageLabel->text(), QStringLiteral("Page 1 / 2"));
}

void TestTFSoftOptions::readOnlyLanguage_notOffered()
{
    // Taking away the write permission before the dialog is shown is enough to drop the language.
    // Six are left, which fill exactly one page, so the Next button goes as well.
    QVERIFY(QFile::setPermissions(languagePath(QStringLiteral("Nederlands.lng")),
                                  QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    showDialog();
    QCOMPARE(shownLanguages(),
             (QStringList{"Deutsch", "English", "espanol", "Francais", "Italiano", "Portugues"}));
    QCOMPARE(child<QLabel>("L_Page_Lang")->text(), QStringLiteral("Page 1 / 1"));
    QVERIFY(child<QPushButton>("Btn_Next")->isHidden());
}

void TestTFSoftOptions::flags_ownThenDefaultThenNone()
{
    const auto colourOf = [this](int slot) {
        // The point (24, 24) is the middle of the 48 by 48 image made by writeFlag.
        return QColor(slotPicture(slot)->pixmap().toImage().pixel(24, 24));
    };
    showDialog();
    QVERIFY(!slotPicture(5)->isHidden());
    // Slot 5 is Italiano with its own flag; slot 1 is Deutsch, which has none and gets the default
    // one.
    QCOMPARE(colourOf(5), kItalianFlag);
    QVERIFY(!slotPicture(1)->isHidden());
    QCOMPARE(colourOf(1), kDefaultFlag);

    // The dialog is closed and shown again because the flags are looked up on showing. Without a
    // default file, Deutsch loses its picture but keeps its name.
    dialog->reject();
    QVERIFY(QFile::remove(languagePath(QStringLiteral("DefaultFlag.bmp"))));
    showDialog();
    QVERIFY(slotPicture(1)->isHidden());
    QVERIFY(!slotName(1)->isHidden());
    QCOMPARE(colourOf(5), kItalianFlag);
}

void TestTFSoftOptions::switchLanguage_thenCancel()
{
    showDialog();
    MessageBox::scriptAnswers({true});
    QTest::mouseClick(slotName(5), Qt::LeftButton);

    QCOMPARE(MessageBox::shownTexts(),
             QStringList{QStringLiteral("Do you want to change the Language from English to Italiano?")});
    QCOMPARE(MessageBox::shownKinds(), QList<MessageBox::Kind>{MessageBox::Kind::Question});
    QCOMPARE(languageChanges, 1);
    QCOMPARE(dialog->Language_In_Use(), QStringLiteral("Italiano"));
    QCOMPARE(state.Lang_Table[300], QStringLiteral("Opzioni Software"));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Opzioni Software"));
    QCOMPARE(child<QLabel>("L_Sel_Lang")->text(), QStringLiteral("Lingua Selezionata : Italiano"));
    QCOMPARE(child<QPushButton>("Btn_Cancel")->text(), QStringLiteral("Annulla"));
    // Here the language in use and the stored one differ: the dialog already works in Italiano,
    // while the state keeps English until OK.
    QCOMPARE(state.Language_Name, QStringLiteral("English"));

    child<QPushButton>("Btn_Cancel")->click();
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    QCOMPARE(state.Language_Name, QStringLiteral("English"));
    // The texts stay Italian for the rest of the run.
    QCOMPARE(state.Lang_Table[300], QStringLiteral("Opzioni Software"));

    // A second switch asks from the language in force.
    showDialog();
    // Drops the first question, so the list holds just the second one.
    MessageBox::clearShown();
    QTest::mouseClick(slotPicture(5), Qt::LeftButton);
    // The text is put together from table entries: "Vuoi cambiare la lingua da " + "English" + " a
    // " + "Italiano" + "?". The pilcrow signs in the language file keep the outer blanks of such
    // pieces. English is named, although the words are Italian, because a new show takes the
    // language from the state again.
    QCOMPARE(MessageBox::shownTexts(),
             QStringList{QStringLiteral("Vuoi cambiare la lingua da English a Italiano?")});
}

void TestTFSoftOptions::switchLanguage_answerNo()
{
    showDialog();
    MessageBox::scriptAnswers({false});
    // The picture asks the same question as the name next to it.
    QTest::mouseClick(slotPicture(5), Qt::LeftButton);
    QCOMPARE(MessageBox::shownTexts().size(), 1);
    QCOMPARE(languageChanges, 0);
    QCOMPARE(dialog->Language_In_Use(), QStringLiteral("English"));
    QCOMPARE(state.Lang_Table[300], QStringLiteral("Software Options"));
    QCOMPARE(child<QLabel>("L_Sel_Lang")->text(), QStringLiteral("Selected Language : English"));
}

void TestTFSoftOptions::switchLanguage_keepsPageShown()
{
    showDialog();
    child<QPushButton>("Btn_Next")->click();
    // Slot 1 of the second page is Portugues, whose file sets just entry 305, the word in front of
    // the page number. The switch must renew that word without going back to page 1.
    QTest::mouseClick(slotName(1), Qt::LeftButton);
    QCOMPARE(dialog->Language_In_Use(), QStringLiteral("Portugues"));
    QCOMPARE(child<QLabel>("L_Page_Lang")->text(), QStringLiteral("P\u00E1gina 2 / 2"));
    QCOMPARE(shownLanguages(), QStringList{"Portugues"});
}

void TestTFSoftOptions::ok_writesChoices()
{
    showDialog();
    QTest::mouseClick(slotName(5), Qt::LeftButton);
    child<QCheckBox>("CB_En_Con")->setChecked(true);
    child<QCheckBox>("CB_Update")->setChecked(true);
    child<QCheckBox>("CB_Soft_Set_Jump_Table")->setChecked(true);
    child<QCheckBox>("CB_DoubleClick_Auto_Size")->setChecked(true);
    // A disabled box still gives its check mark.
    child<QCheckBox>("CB_En_Con")->setChecked(false);

    child<QPushButton>("Btn_OK")->click();
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(state.Language_Name, QStringLiteral("Italiano"));
    QCOMPARE(state.Enable_Internet, false);
    QCOMPARE(state.Enable_Update, true);
    QCOMPARE(state.Jump_Field_Tables, true);
    QCOMPARE(state.Auto_Size_Double_Click, true);
}

void TestTFSoftOptions::cancel_keepsSettings()
{
    // This setting starts as true and is unticked below, while the others start as false and are
    // ticked, so a Cancel that stored a choice would show in either direction.
    state.Jump_Field_Tables = true;
    showDialog();
    child<QCheckBox>("CB_En_Con")->setChecked(true);
    child<QCheckBox>("CB_Update")->setChecked(true);
    child<QCheckBox>("CB_Soft_Set_Jump_Table")->setChecked(false);
    child<QCheckBox>("CB_DoubleClick_Auto_Size")->setChecked(true);
    child<QPushButton>("Btn_Cancel")->click();
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    QCOMPARE(state.Enable_Internet, false);
    QCOMPARE(state.Enable_Update, false);
    QCOMPARE(state.Jump_Field_Tables, true);
    QCOMPARE(state.Auto_Size_Double_Click, false);
}

// The update box is enabled by the internet box alone, while the check button needs both ticks.
// The row "update only" shows that a disabled box can still hold its tick.
void TestTFSoftOptions::checkBoxRules_data()
{
    QTest::addColumn<bool>("internet");
    QTest::addColumn<bool>("update");
    QTest::addColumn<bool>("updateBoxEnabled");
    QTest::addColumn<bool>("checkButtonEnabled");

    QTest::newRow("both off") << false << false << false << false;
    QTest::newRow("update only") << false << true << false << false;
    QTest::newRow("internet only") << true << false << true << false;
    QTest::newRow("both on") << true << true << true << true;
}

void TestTFSoftOptions::checkBoxRules()
{
    QFETCH(bool, internet);
    QFETCH(bool, update);
    QFETCH(bool, updateBoxEnabled);
    QFETCH(bool, checkButtonEnabled);
    // The dialog exists already, but it fills its boxes when it is shown, so setting the state
    // here is early enough.
    state.Enable_Internet = internet;
    state.Enable_Update = update;
    showDialog();
    QCOMPARE(child<QCheckBox>("CB_En_Con")->isChecked(), internet);
    QCOMPARE(child<QCheckBox>("CB_Update")->isChecked(), update);
    QCOMPARE(child<QCheckBox>("CB_Update")->isEnabled(), updateBoxEnabled);
    QCOMPARE(child<QPushButton>("Btn_Check_Update")->isEnabled(), checkButtonEnabled);
}

void TestTFSoftOptions::checkBoxRules_followTheUser()
{
    state.Enable_Internet = true;
    state.Enable_Update = true;
    showDialog();
    // Brings the connection page to the front, so that the mouse clicks below go to boxes the user
    // could see.
    child<QTabWidget>("PC_Options")->setCurrentWidget(child<QWidget>("TS_Con_Options"));
    auto *internet = child<QCheckBox>("CB_En_Con");
    auto *update = child<QCheckBox>("CB_Update");
    auto *check = child<QPushButton>("Btn_Check_Update");

    QTest::mouseClick(internet, Qt::LeftButton);
    QVERIFY(!update->isEnabled());
    // The tick survives while the box is disabled, which is why turning internet on again enables
    // the check button without another click on the update box.
    QVERIFY(update->isChecked());
    QVERIFY(!check->isEnabled());

    QTest::mouseClick(internet, Qt::LeftButton);
    QVERIFY(update->isEnabled());
    QVERIFY(check->isEnabled());

    QTest::mouseClick(update, Qt::LeftButton);
    QVERIFY(!update->isChecked());
    QVERIFY(!check->isEnabled());
    QTest::mouseClick(update, Qt::LeftButton);
    QVERIFY(check->isEnabled());
}

void TestTFSoftOptions::checkUpdate_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("newer");

    QTest::newRow("newer") << RecordingHttpServer::ok("VER. 1.106") << true;
    QTest::newRow("same") << RecordingHttpServer::ok("VER. 1.105") << false;
    // The body announces a newer version, but the status is 404, so it must not count as an
    // update.
    QTest::newRow("not found") << QByteArray("HTTP/1.0 404 Not Found\r\n\r\nVER. 1.106") << false;
}

void TestTFSoftOptions::checkUpdate()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, newer);
    RecordingHttpServer server;
    QVERIFY(server.start());
    server.setAnswer(answer);
    // The server has to be set before the click, as the check starts right there.
    dialog->versionCheck().setServer(server.url());
    state.Enable_Internet = true;
    state.Enable_Update = true;
    showDialog();
    child<QTabWidget>("PC_Options")->setCurrentWidget(child<QWidget>("TS_Con_Options"));
    auto *result = child<QLabel>("LL_Check_Update");
    QVERIFY(result->isHidden());

    child<QPushButton>("Btn_Check_Update")->click();
    // The click returns at once; the answer arrives while the window goes on working.
    QVERIFY(dialog->versionCheck().isRunning());
    QTRY_VERIFY_WITH_TIMEOUT(!result->isHidden(), 20000);
    QVERIFY(server.request().startsWith("GET /home/download/GetversionSW.asp?nomesw=RE40723 HTTP/1.0\r\n"));
    // This holds for the 404 row too: a failed check is reported in the label, not in a message
    // box.
    QVERIFY(MessageBox::shownTexts().isEmpty());

    if (!newer) {
        QCOMPARE(result->textFormat(), Qt::PlainText);
        QCOMPARE(result->text(), QStringLiteral("No Update Available"));
        return;
    }
    QCOMPARE(result->textFormat(), Qt::RichText);
    QVERIFY(
        result->text().contains(QStringLiteral(">New Version Available. Click Here for more Details</a>")));
    // Inside an HTML attribute, characters such as & are escaped, so the expected link is escaped
    // in the same way; the signal below carries the plain address.
    const QString href =
        QStringLiteral("href=\"%1\"").arg(MakerWeb::downloadPage().toString().toHtmlEscaped());
    QVERIFY2(result->text().contains(href), qPrintable(result->text()));
    // Emitting the signal replaces a click on the link, whose place within the label depends on
    // the font.
    emit result->linkActivated(MakerWeb::downloadPage().toString());
    QCOMPARE(openedUrls, QList<QUrl>{MakerWeb::downloadPage()});
    QVERIFY(openedUrls.first().toString().endsWith(QStringLiteral("/Home/download/download.asp#HD40723")));
}

void TestTFSoftOptions::reshow_resetsTheDialog()
{
    RecordingHttpServer server;
    QVERIFY(server.start());
    server.setAnswer(RecordingHttpServer::ok("VER. 1.105"));
    dialog->versionCheck().setServer(server.url());
    state.Enable_Internet = true;
    state.Enable_Update = true;
    showDialog();
    auto *pages = child<QTabWidget>("PC_Options");
    pages->setCurrentWidget(child<QWidget>("TS_Con_Options"));
    child<QPushButton>("Btn_Check_Update")->click();
    // Waits until a result is shown; otherwise finding the label hidden after the second show
    // would prove nothing.
    QTRY_VERIFY_WITH_TIMEOUT(!child<QLabel>("LL_Check_Update")->isHidden(), 20000);
    // Leaves the second page and another language behind, besides the other tab and the shown
    // result, so the next show has all of them to reset.
    child<QPushButton>("Btn_Next")->click();
    QTest::mouseClick(slotName(1), Qt::LeftButton);
    dialog->reject();

    // Changed while the dialog is closed, so the next show has to read the state again.
    state.Enable_Update = false;
    showDialog();
    QCOMPARE(pages->currentWidget(), child<QWidget>("TS_Language"));
    QVERIFY(child<QLabel>("LL_Check_Update")->isHidden());
    // The switch was not confirmed with OK, so the stored English is in force again.
    QCOMPARE(dialog->Language_In_Use(), QStringLiteral("English"));
    QCOMPARE(dialog->languagePages().Show_Page(), 1);
    QCOMPARE(child<QCheckBox>("CB_Update")->isChecked(), false);
    QVERIFY(!child<QPushButton>("Btn_Check_Update")->isEnabled());
}

void TestTFSoftOptions::closing_dropsRunningCheck()
{
    RecordingHttpServer server;
    QVERIFY(server.start());
    // The server takes the request but holds the answer back, which keeps the check running until
    // the dialog closes.
    server.setAnswer(RecordingHttpServer::ok("VER. 1.106"), RecordingHttpServer::Mode::NeverAnswer);
    dialog->versionCheck().setServer(server.url());
    state.Enable_Internet = true;
    state.Enable_Update = true;
    showDialog();
    child<QPushButton>("Btn_Check_Update")->click();
    // An empty line ends the headers of an HTTP request, so from here on the check is waiting for
    // its answer.
    QTRY_VERIFY(server.request().endsWith("\r\n\r\n"));
    child<QPushButton>("Btn_Cancel")->click();
    QVERIFY(!dialog->versionCheck().isRunning());

    // The late answer announces a newer version, so the label would appear if the dropped check
    // were still listening.
    server.answerLate();
    showDialog();
    // The next check starts at once instead of waiting for the old one.
    QVERIFY(dialog->versionCheck().Check_Version());
    QVERIFY(child<QLabel>("LL_Check_Update")->isHidden());
}

#include "TestEntry.h"
QTEST_MAIN(TestTFSoftOptions)
#include "tst_tfsoftoptions.moc"
