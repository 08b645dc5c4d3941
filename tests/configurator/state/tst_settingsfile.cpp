/*
 * Checks how the settings file is decoded, written and replaced when it cannot be read. Reading
 * tests start from changedState(), whose values differ from the defaults, and compare the nine
 * values as one summary() line, so a leftover from before the read shows up. Saving is checked by
 * exact bytes, by reading back, and against targets that cannot be written or read. The tests that
 * use a file call setExeFolder first, because it decides the folder in which the file is read and
 * saved.
 */
#include "ChildRun.h"
#include "ConfigurationFolders.h"
#include "ConfiguratorState.h"
#include "SettingsFile.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

namespace {

// The nine stored values in file order, one text each, so a whole state compares in one line.
QString summary(const ConfiguratorState &s)
{
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    return QStringList{s.Project_Name,
                       s.Device_IP,
                       QString::number(s.Update_Option),
                       flag(s.Read_Back),
                       s.Language_Name,
                       flag(s.Enable_Internet),
                       flag(s.Enable_Update),
                       flag(s.Jump_Field_Tables),
                       flag(s.Auto_Size_Double_Click)}
        .join(QLatin1Char('|'));
}

// It starts with a bar because the project name is empty. Of the five flags only Read_Back, the
// fourth value, is on.
const QString defaults = QStringLiteral("|192.168.2.205|0|1|English|0|0|0|0");

// A state whose values all differ from the defaults, to show that reading overwrites them.
ConfiguratorState changedState()
{
    ConfiguratorState s;
    s.Project_Name = QStringLiteral("Old");
    // This path is not part of summary(); it is set so that tests can see a read clearing it.
    s.Path_Configuration = QStringLiteral("/somewhere/Old");
    s.Device_IP = QStringLiteral("1.2.3.4");
    s.Update_Option = 9;
    s.Read_Back = false;
    s.Language_Name = QStringLiteral("Deutsch");
    s.Enable_Internet = s.Enable_Update = s.Jump_Field_Tables = s.Auto_Size_Double_Click = true;
    return s;
}

// There is no white space between the tags and nothing before the root. The replacements in
// wholeFile_data search for these exact tags, so a change of layout here can turn such a row into
// a plain copy of the complete file.
const QByteArray fullFile =
    "<Conf_Settings><lastproj><projectname>Plant A</projectname></lastproj>"
    "<lastipadd><ipaddress>10.0.0.7</ipaddress><updateoption>2</updateoption>"
    "<readback>0</readback></lastipadd><lastlang><language>Italiano</language></lastlang>"
    "<lastinternet><enable_internet>1</enable_internet><enable_update>1</enable_update>"
    "<enable_jump_field_tables>1</enable_jump_field_tables>"
    "<Double_Click_Auto_Size>1</Double_Click_Auto_Size></lastinternet></Conf_Settings>";

} // namespace

// Qt Test runs the private slots as tests and takes a slot ending in _data as the source of rows
// for the slot of the same name without that ending.
class TestSettingsFile : public QObject {
    Q_OBJECT
private slots:
    void singleValue_data();
    void singleValue();
    void wholeFile_data();
    void wholeFile();
    void missingFileGivesDefaultsAndNoOpenConfiguration();
    void firstSaveWritesExactDefaults();
    void savedValuesReadBackUnchanged();
    void failedSaveReportsTheFile();
    void everyListedNameSurvivesTheSettings();
    void unstorableTextKeepsTheOtherSettings();
    void unreadableFileIsKeptAndReplacedReadable_data();
    void unreadableFileIsKeptAndReplacedReadable();
};

// Each value decoded on its own inside an otherwise empty root: the other values keep their
// defaults whatever this one holds.
void TestSettingsFile::singleValue_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // Shortens the table: group and element say where the text goes, and expected is the whole
    // summary line, so a row also shows that no other value moved.
    const auto row = [](const char *name, const char *group, const char *element, const char *text,
                        const QString &expected) {
        QTest::newRow(name) << group << element << QString::fromUtf8(text) << expected;
    };
    // The starting state has Read_Back off, so the 1 in the fourth place has been set by the read.
    // The flag is off only for a number equal to zero, hex included; empty text and "abc" are not
    // numbers and give on.
    row("readback 2 is true", "lastipadd", "readback", "2", "|192.168.2.205|0|1|English|0|0|0|0");
    row("readback empty is true", "lastipadd", "readback", "", "|192.168.2.205|0|1|English|0|0|0|0");
    row("readback abc is true", "lastipadd", "readback", "abc", "|192.168.2.205|0|1|English|0|0|0|0");
    row("readback 0 is false", "lastipadd", "readback", "0", "|192.168.2.205|0|0|English|0|0|0|0");
    row("readback hex zero is false", "lastipadd", "readback", "0x0", "|192.168.2.205|0|0|English|0|0|0|0");
    row("readback -1 is true", "lastipadd", "readback", "-1", "|192.168.2.205|0|1|English|0|0|0|0");
    // Text that is no number gives 0. The starting state holds 9, so the 0 is not a leftover.
    row("updateoption abc is 0", "lastipadd", "updateoption", "abc", "|192.168.2.205|0|1|English|0|0|0|0");
    row("updateoption 2", "lastipadd", "updateoption", "2", "|192.168.2.205|2|1|English|0|0|0|0");
    // A dollar sign marks hex: 1 * 16 + 15 = 31.
    row("updateoption hex", "lastipadd", "updateoption", "$1F", "|192.168.2.205|31|1|English|0|0|0|0");
    // Blanks before the number are accepted, blanks after it are not: "  -3" gives -3, but "2 " in
    // the next row falls back to 0.
    row("updateoption leading blanks", "lastipadd", "updateoption", "  -3",
        "|192.168.2.205|-3|1|English|0|0|0|0");
    row("updateoption trailing blank is 0", "lastipadd", "updateoption", "2 ",
        "|192.168.2.205|0|1|English|0|0|0|0");
    // 2147483648 is one more than the largest signed 32-bit number. It gives 0 and does not wrap
    // round to a negative option.
    row("updateoption beyond 32 bits is 0", "lastipadd", "updateoption", "2147483648",
        "|192.168.2.205|0|1|English|0|0|0|0");
    // These flags follow the opposite rule to readback: only the exact text "1" switches them on.
    // So "true", "01" and "2" all give off, although the starting state has them on.
    row("enable_update true is false", "lastinternet", "enable_update", "true",
        "|192.168.2.205|0|1|English|0|0|0|0");
    row("enable_update 01 is false", "lastinternet", "enable_update", "01",
        "|192.168.2.205|0|1|English|0|0|0|0");
    row("enable_update 2 is false", "lastinternet", "enable_update", "2",
        "|192.168.2.205|0|1|English|0|0|0|0");
    row("enable_update 1", "lastinternet", "enable_update", "1", "|192.168.2.205|0|1|English|0|1|0|0");
    row("enable_internet 1", "lastinternet", "enable_internet", "1", "|192.168.2.205|0|1|English|1|0|0|0");
    row("enable_jump_field_tables 1", "lastinternet", "enable_jump_field_tables", "1",
        "|192.168.2.205|0|1|English|0|0|1|0");
    row("Double_Click_Auto_Size 1", "lastinternet", "Double_Click_Auto_Size", "1",
        "|192.168.2.205|0|1|English|0|0|0|1");
    // XML names are compared with their case, so the lower-case spelling is an unknown element and
    // the flag keeps its default.
    row("double_click_auto_size is another element", "lastinternet", "double_click_auto_size", "1",
        "|192.168.2.205|0|1|English|0|0|0|0");
    // Text values keep their blanks at both ends; nothing is trimmed.
    row("projectname as written", "lastproj", "projectname", " Plant 7 ",
        " Plant 7 |192.168.2.205|0|1|English|0|0|0|0");
    row("ipaddress unchecked", "lastipadd", "ipaddress", "not an address",
        "|not an address|0|1|English|0|0|0|0");
    row("language", "lastlang", "language", "Italiano", "|192.168.2.205|0|1|Italiano|0|0|0|0");
    // An element counts only inside its own group: a language placed under lastproj is ignored and
    // English stays.
    row("value in the wrong group", "lastproj", "language", "Italiano", "|192.168.2.205|0|1|English|0|0|0|0");
    row("group name case matters", "LastLang", "language", "Italiano", "|192.168.2.205|0|1|English|0|0|0|0");
}

void TestSettingsFile::singleValue()
{
    QFETCH(QString, group);
    QFETCH(QString, element);
    QFETCH(QString, text);
    QFETCH(QString, expected);

    // Building the document through the DOM leaves the escaping of the text to Qt, so a row can
    // hold any characters that XML allows.
    QDomDocument document;
    QDomElement root = document.createElement("Conf_Settings");
    document.appendChild(root);
    QDomElement groupElement = document.createElement(group);
    root.appendChild(groupElement);
    QDomElement valueElement = document.createElement(element);
    valueElement.appendChild(document.createTextNode(text));
    groupElement.appendChild(valueElement);

    ConfiguratorState state = changedState();
    // An indent of -1 adds no line breaks or blanks, so the bytes begin with the root and the
    // texts are stored as given.
    SettingsFile::decode(document.toByteArray(-1), state);
    QCOMPARE(summary(state), expected);
}

void TestSettingsFile::wholeFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected");

    const QString allSet = QStringLiteral("Plant A|10.0.0.7|2|0|Italiano|1|1|1|1");
    QTest::newRow("complete file") << fullFile << allSet;
    // replace() changes the array it is called on, so the rows work on a copy of the constant.
    // Start and end tag are both renamed, which keeps the file well formed; the name of the root
    // does not matter to the reader.
    QTest::newRow("root of another name") << QByteArray(fullFile).replace("Conf_Settings", "Other") << allSet;
    // The first replacement puts a line break between neighbouring tags, the second takes it away
    // again before end tags. What remains is a break before start tags: "</lastproj><lastipadd>"
    // is split, "</projectname></lastproj>" is not.
    QTest::newRow("with line breaks and indentation")
        << QByteArray(fullFile).replace("><", ">\n  <").replace("\n  </", "</") << allSet;
    // Both this row and the next are well-formed XML, yet they give the defaults: the reader
    // expects the root element to come first.
    QTest::newRow("declaration first")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + fullFile << defaults;
    QTest::newRow("comment first") << QByteArray("<!-- settings -->") + fullFile << defaults;
    // Cutting five characters leaves the final tag as "</Conf_Sett". The values before it are
    // intact but must not be used: a malformed file gives all defaults, not a part of its content.
    QTest::newRow("malformed") << fullFile.left(fullFile.size() - 5) << defaults;
    QTest::newRow("empty file") << QByteArray() << defaults;
    // The explicit length keeps the terminating zero of the literal as an eleventh byte, so the
    // content also holds a zero byte.
    QTest::newRow("not XML") << QByteArray("\x01\x02garbage\xff", 11) << defaults;
    // With its group renamed, the four flags in it fall back to off while the values of the other
    // groups are still read.
    QTest::newRow("without lastinternet") << QByteArray(fullFile).replace("lastinternet", "elsewhere")
                                          << QStringLiteral("Plant A|10.0.0.7|2|0|Italiano|0|0|0|0");
    QTest::newRow("two lastproj groups: the first counts")
        << QByteArray(fullFile).replace("<lastproj>",
                                        "<lastproj><projectname>First</projectname></lastproj><lastproj>")
        << QStringLiteral("First|10.0.0.7|2|0|Italiano|1|1|1|1");
    // The choice of the first group is final: as it holds no projectname, the name stays empty and
    // "Plant A" in the second group is not looked for.
    QTest::newRow("first lastproj group without projectname")
        << QByteArray(fullFile).replace("<lastproj>", "<lastproj><other/></lastproj><lastproj>")
        << QStringLiteral("|10.0.0.7|2|0|Italiano|1|1|1|1");
    QTest::newRow("two value elements: the first counts")
        << QByteArray(fullFile).replace("<language>", "<language>Deutsch</language><language>")
        << QStringLiteral("Plant A|10.0.0.7|2|0|Deutsch|1|1|1|1");
    QTest::newRow("escaped characters") << QByteArray(fullFile).replace("Plant A", "R&amp;D &lt;1&gt;")
                                        << QStringLiteral("R&D <1>|10.0.0.7|2|0|Italiano|1|1|1|1");
}

void TestSettingsFile::wholeFile()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    QFile file(SettingsFile::filePath(dir.path()));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    // The file is closed before Read_Setting opens it, so the bytes are no longer in this object's
    // buffer.
    file.close();

    ConfiguratorState state = changedState();
    state.setExeFolder(dir.path());
    SettingsFile::Read_Setting(state);
    QCOMPARE(summary(state), expected);
    // Reading the settings never leaves a configuration open: the path that changedState set has
    // to be gone.
    QVERIFY(state.Path_Configuration.isEmpty());
}

void TestSettingsFile::missingFileGivesDefaultsAndNoOpenConfiguration()
{
    QTemporaryDir dir;
    ConfiguratorState state = changedState();
    state.setExeFolder(dir.path());
    SettingsFile::Read_Setting(state);
    QCOMPARE(summary(state), defaults);
    QVERIFY(state.Path_Configuration.isEmpty());
    // Reading a missing file must not create it; the file first appears with a save.
    QVERIFY(!QFile::exists(SettingsFile::filePath(dir.path())));
}

void TestSettingsFile::firstSaveWritesExactDefaults()
{
    QTemporaryDir dir;
    ConfiguratorState state;
    state.setExeFolder(dir.path());
    QCOMPARE(SettingsFile::Save_Setting(state), QString());

    QFile file(SettingsFile::filePath(dir.path()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The comparison is byte for byte: no XML declaration, no line breaks, and an empty name
    // written as a pair of tags. A declaration would matter, since wholeFile_data expects the
    // defaults for a file that starts with one.
    QCOMPARE(file.readAll(), QByteArray("<Conf_Settings><lastproj><projectname></projectname></lastproj>"
                                        "<lastipadd><ipaddress>192.168.2.205</ipaddress>"
                                        "<updateoption>0</updateoption><readback>1</readback></lastipadd>"
                                        "<lastlang><language>English</language></lastlang>"
                                        "<lastinternet><enable_internet>0</enable_internet>"
                                        "<enable_update>0</enable_update>"
                                        "<enable_jump_field_tables>0</enable_jump_field_tables>"
                                        "<Double_Click_Auto_Size>0</Double_Click_Auto_Size></lastinternet>"
                                        "</Conf_Settings>"));
}

void TestSettingsFile::savedValuesReadBackUnchanged()
{
    QTemporaryDir dir;
    ConfiguratorState written = changedState();
    written.setExeFolder(dir.path());
    // The name mixes a non-ASCII letter with characters that XML has to escape, so both ways of
    // storing text are covered.
    written.Project_Name = QStringLiteral("Prüfstand <R&D> \"2\"");
    written.Update_Option = -7;
    written.Enable_Update = false;
    QCOMPARE(SettingsFile::Save_Setting(written), QString());

    const QByteArray bytes = SettingsFile::compose(written);
    // The letter has to be stored as plain UTF-8, not as a numeric character reference.
    QVERIFY(bytes.contains("Prüfstand"));
    QVERIFY(!bytes.contains('\n'));

    ConfiguratorState read;
    read.setExeFolder(dir.path());
    SettingsFile::Read_Setting(read);
    QCOMPARE(summary(read), summary(written));
}

void TestSettingsFile::everyListedNameSurvivesTheSettings()
{
    // Folders of every kind of name, made with the raw bytes a file system may hold.
    QTemporaryDir dir;
    const QString projects = dir.filePath("PROJECTS");
    QVERIFY(QDir().mkpath(projects));
    // The third name is split into two literals because a hex escape takes in as many hex digits
    // as follow: without the split, the f of "fstand" would become part of the escape. Some names
    // are not valid UTF-8 and so cannot be written as a QString.
    const QList<QByteArray> folderNames = {"Plain",
                                           "R&D <1> 'x'",
                                           "Pr\xC3\xBC"
                                           "fstand",
                                           "Plant \xF0\x9F\x8F\xAD",
                                           "bad \xEF\xBF\xBE",
                                           "bad \xEF\xBF\xBF",
                                           "not UTF-8 \xFF\xFE",
                                           "surrogate \xED\xA0\x80",
                                           "  lead",
                                           "\xC2\x85 next line"};
    // mkdir gets the raw bytes, because going through QDir would encode the name from a QString
    // and could not produce the invalid ones.
    for (const QByteArray &name : folderNames)
        QCOMPARE(::mkdir((QFile::encodeName(projects) + '/' + name).constData(), 0755), 0);

    const QStringList listed = ConfigurationFolders::Load_Existing_Configuration(projects);
    // The listing may leave out names that cannot be stored, so only a lower limit is set. It
    // keeps the loop below from passing on an empty list.
    QVERIFY2(listed.size() >= 5, qPrintable(listed.join(" | ")));
    for (const QString &name : listed) {
        // A listed name has to lead back to its folder; one damaged while being decoded from the
        // raw bytes would point to nothing.
        QVERIFY2(QFileInfo(QDir(projects).filePath(name)).isDir(), qPrintable(name));
        ConfiguratorState written = changedState();
        written.setExeFolder(dir.path());
        written.Project_Name = name;
        // The same file is written again for each name, so every round also replaces the settings
        // of the round before.
        QCOMPARE(SettingsFile::Save_Setting(written), QString());
        ConfiguratorState read;
        read.setExeFolder(dir.path());
        SettingsFile::Read_Setting(read);
        QCOMPARE(summary(read), summary(written));
    }
    for (const QString &name : listed)
        QVERIFY2(!name.contains(QChar(0xFFFE)) && !name.contains(QChar(0xFFFF)), qPrintable(name));
}

void TestSettingsFile::unstorableTextKeepsTheOtherSettings()
{
    // A language named after an odd file: that one value is lost, never the whole file.
    QTemporaryDir dir;
    ConfiguratorState written = changedState();
    written.setExeFolder(dir.path());
    written.Language_Name = QString("Odd") + QChar(0xFFFF);
    QCOMPARE(SettingsFile::Save_Setting(written), QString());
    ConfiguratorState read;
    read.setExeFolder(dir.path());
    SettingsFile::Read_Setting(read);
    QCOMPARE(read.Project_Name, written.Project_Name);
    QCOMPARE(read.Jump_Field_Tables, written.Jump_Field_Tables);
    QCOMPARE(read.Update_Option, written.Update_Option);
    // The lost value comes back empty, not as the default English, because the element is still
    // there without usable text.
    QVERIFY(read.Language_Name.isEmpty());
}

void TestSettingsFile::failedSaveReportsTheFile()
{
    // The folder beside which the file should go is a plain file: the save fails, names the
    // file, and creates nothing.
    QTemporaryDir dir;
    // A path below a plain file cannot be opened by anyone, so this save fails for root too,
    // unlike one into a folder without write permission.
    const QString notAFolder = dir.filePath("exe");
    QFile blocker(notAFolder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    ConfiguratorState state;
    state.setExeFolder(notAFolder);
    const QString error = SettingsFile::Save_Setting(state);
    QVERIFY(error.contains(QStringLiteral("Gatewright.xml")));
}

void TestSettingsFile::unreadableFileIsKeptAndReplacedReadable_data()
{
    // The kind says how the test lays the file: "mode 000" writes the content and then removes all
    // permissions, "fifo" makes a named pipe, and "file" only writes the content.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("no permission") << "mode 000" << fullFile;
    QTest::newRow("FIFO") << "fifo" << QByteArray();
    // The byte C3 announces a two-byte character, but 28 is not a valid second byte.
    QTest::newRow("invalid UTF-8") << "file" << QByteArray(fullFile).replace("Plant A", "Plant \xC3\x28");
    // The XML is well formed with a hundred elements inside each other; the depth alone makes it
    // count as unreadable.
    QTest::newRow("nested too deep") << "file"
                                     << "<Conf_Settings>" + QByteArray("<a>").repeated(100) +
                                            QByteArray("</a>").repeated(100) + "</Conf_Settings>";
}

// A file that could not be read gives the defaults; the save keeps it beside the new file (once)
// and the new file can be read again, also by a user without root's rights.
void TestSettingsFile::unreadableFileIsKeptAndReplacedReadable()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The value uses Qt's permission flags, one hex digit each for owner, user, group and others,
    // and is not an octal mode. 7 in each place allows reading, writing and entering.
    QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777))); // the child writes too
    // The job reports by its return value, as QVERIFY cannot be used in a function that returns a
    // QString. "After" means success; any other text names the step that failed and appears in the
    // comparison below.
    const QString job = ChildRun::run(
        [&]() -> QString {
            ConfiguratorState state;
            state.setExeFolder(dir.path());
            const QString path = SettingsFile::filePath(state.Path_Data);
            const QByteArray encoded = QFile::encodeName(path);
            // Opening a pipe for reading normally waits until someone opens it for writing. Nobody
            // does so here, so the read has to notice the pipe and give the defaults without
            // hanging.
            if (kind == "fifo" && ::mkfifo(encoded.constData(), 0600) != 0)
                return "cannot lay the FIFO";
            if (kind != "fifo") {
                QFile file(path);
                if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
                    return "cannot lay the file";
                // The content is complete and closed before the permissions go, since the file
                // could not be opened again afterwards.
                file.close();
                if (kind == "mode 000" && ::chmod(encoded.constData(), 0) != 0)
                    return "cannot lay the file";
            }
            SettingsFile::Read_Setting(state);
            if (summary(state) != defaults)
                return "not the defaults: " + summary(state);
            state.Project_Name = QStringLiteral("After");
            // The second save finds a readable file and must not move that one over the kept
            // original; the content check at the end would then see the new settings.
            for (int save = 0; save < 2; ++save) {
                if (const QString error = SettingsFile::Save_Setting(state); !error.isEmpty())
                    return error;
            }
            // A fresh state is used, so the name can only come from the file just saved.
            ConfiguratorState again;
            again.setExeFolder(dir.path());
            SettingsFile::Read_Setting(again);
            return again.Project_Name;
        },
        {-1, true});
    QCOMPARE(job, QString("After"));
    const QString kept = dir.filePath("Gatewright.xml.unreadable");
    if (kind == "fifo") {
        // The pipe is kept as it is: the entry exists under the new name but is still not a
        // regular file.
        QVERIFY(QFileInfo(kept).exists() && !QFileInfo(kept).isFile());
    } else {
        // The kept file may still have no permissions at all, so reading is allowed again before
        // its content is compared.
        QFile::setPermissions(kept, QFileDevice::ReadOwner);
        QFile file(kept);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), content);
    }
    // The new file must not take over the permissions of the one it replaces, which in the "mode
    // 000" row would lock the user out at the next start.
    QVERIFY(QFile::permissions(dir.filePath("Gatewright.xml")) & QFileDevice::ReadOwner);
    QVERIFY(QFile::permissions(dir.filePath("Gatewright.xml")) & QFileDevice::WriteOwner);
}

#include "TestEntry.h"
QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
