#include "SettingsFile.h"

#include "AtomicFile.h"
#include "BoundedFile.h"
#include "ConfiguratorState.h"
#include "IntegerText.h"
#include "PlatformFiles.h"
#include "XmlFile.h"

#include <QDir>
#include <QDomDocument>
#include <functional>
#include <optional>

namespace {

// One value element of the file: where it stands, how it is read (nullopt: the element is
// missing) and how it is written.
struct StoredValue {
    const char *group;
    const char *element;
    std::function<void(ConfiguratorState &, const std::optional<QString> &)> read;
    std::function<QString(const ConfiguratorState &)> write;
    // Written only when it holds a text: a value the shipped file never had.
    bool omittedWhenEmpty = false;
};

QString switchText(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// The elements in the order in which they are written.
const QList<StoredValue> &storedValues()
{
    static const QList<StoredValue> values = {
        {"lastproj", "projectname",
         [](ConfiguratorState &s, const std::optional<QString> &t) {
             s.Project_Name = t.value_or(QString());
         },
         [](const ConfiguratorState &s) { return s.Project_Name; }},
        {"lastipadd", "ipaddress",
         [](ConfiguratorState &s, const std::optional<QString> &t) {
             s.Device_IP = t.value_or(QStringLiteral("192.168.2.205"));
         },
         [](const ConfiguratorState &s) { return s.Device_IP; }},
        {"lastipadd", "updateoption",
         [](ConfiguratorState &s, const std::optional<QString> &t) {
             s.Update_Option = t ? SettingsFile::decodeUpdateOption(*t) : 0;
         },
         [](const ConfiguratorState &s) { return QString::number(s.Update_Option); }},
        {"lastipadd", "readback",
         [](ConfiguratorState &s, const std::optional<QString> &t) {
             s.Read_Back = t ? SettingsFile::decodeReadBack(*t) : true;
         },
         [](const ConfiguratorState &s) { return switchText(s.Read_Back); }},
        {"lastlang", "language",
         [](ConfiguratorState &s, const std::optional<QString> &t) {
             s.Language_Name = t.value_or(QStringLiteral("English"));
         },
         [](const ConfiguratorState &s) { return s.Language_Name; }},
        {"lastinternet", "enable_internet",
         [](ConfiguratorState &s, const std::optional<QString> &t) {
             s.Enable_Internet = t && SettingsFile::decodeSwitch(*t);
         },
         [](const ConfiguratorState &s) { return switchText(s.Enable_Internet); }},
        {"lastinternet", "enable_update",
         [](ConfiguratorState &s, const std::optional<QString> &t) {
             s.Enable_Update = t && SettingsFile::decodeSwitch(*t);
         },
         [](const ConfiguratorState &s) { return switchText(s.Enable_Update); }},
        {"lastinternet", "enable_jump_field_tables",
         [](ConfiguratorState &s, const std::optional<QString> &t) {
             s.Jump_Field_Tables = t && SettingsFile::decodeSwitch(*t);
         },
         [](const ConfiguratorState &s) { return switchText(s.Jump_Field_Tables); }},
        {"lastinternet", "Double_Click_Auto_Size",
         [](ConfiguratorState &s, const std::optional<QString> &t) {
             s.Auto_Size_Double_Click = t && SettingsFile::decodeSwitch(*t);
         },
         [](const ConfiguratorState &s) { return switchText(s.Auto_Size_Double_Click); }},
        // The port of the last update, picked or typed, in an element of its own.
        {"lastport", "updateport",
         [](ConfiguratorState &s, const std::optional<QString> &t) { s.Update_Port = t.value_or(QString()); },
         [](const ConfiguratorState &s) { return s.Update_Port; }, true},
    };
    return values;
}

// The text of root/group/element, taking the first group and the first element of each name.
std::optional<QString> findText(const QDomNode &root, const StoredValue &value)
{
    const QDomElement group = root.firstChildElement(QString::fromLatin1(value.group));
    if (group.isNull())
        return std::nullopt;
    const QDomElement element = group.firstChildElement(QString::fromLatin1(value.element));
    if (element.isNull())
        return std::nullopt;
    return element.text();
}

// Whether the file at path exists but cannot be read as settings: no permission, a FIFO or a
// device in its place, too large, malformed XML (invalid UTF-8, nesting too deep).
bool existsUnreadable(const QString &path)
{
    if (!PlatformFiles::linkStatus(path))
        return false;
    QString error;
    const std::optional<QByteArray> content = BoundedFile::read(path, BoundedFile::TextLimit, error);
    QDomDocument document;
    return !content || !XmlFile::parse(*content, QString(), document, error);
}

// Keeps an existing file that could not be read under a second name before it is replaced, so
// that what the user had is not destroyed without a trace. Once: a file kept earlier is not
// overwritten.
void keepUnreadable(const QString &path)
{
    if (existsUnreadable(path))
        PlatformFiles::addName(path, SettingsFile::unreadableCopyPath(path));
}

} // namespace

QString SettingsFile::unreadableCopyPath(const QString &settingsPath)
{
    return settingsPath + QStringLiteral(".unreadable");
}

QString SettingsFile::filePath(const QString &dataFolder)
{
    return QDir(dataFolder).filePath(QStringLiteral("Gatewright.xml"));
}

void SettingsFile::Read_Setting(ConfiguratorState &state)
{
    // A file that is not a regular file, or is far too large, counts as unreadable.
    QString error;
    decode(BoundedFile::read(filePath(state.Path_Data), BoundedFile::TextLimit, error).value_or(QByteArray()),
           state);
}

void SettingsFile::decode(const QByteArray &content, ConfiguratorState &state)
{
    state.Path_Configuration.clear();
    QDomDocument document;
    // An unreadable or malformed file leaves the document empty: every value takes its default.
    QString error;
    if (!XmlFile::parse(content, QString(), document, error))
        document.clear();
    // The first node counts as the root whatever its name; a declaration or a comment in front
    // of the real root therefore hides every group.
    const QDomNode root = document.firstChild();
    for (const StoredValue &value : storedValues())
        value.read(state, root.isNull() ? std::nullopt : findText(root, value));
}

QByteArray SettingsFile::compose(const ConfiguratorState &state)
{
    QDomDocument document;
    QDomElement root = document.createElement(QStringLiteral("Conf_Settings"));
    document.appendChild(root);
    QDomElement group;
    for (const StoredValue &value : storedValues()) {
        if (value.omittedWhenEmpty && value.write(state).isEmpty())
            continue;
        const QString groupName = QString::fromLatin1(value.group);
        if (group.isNull() || group.tagName() != groupName) {
            group = document.createElement(groupName);
            root.appendChild(group);
        }
        QDomElement element = document.createElement(QString::fromLatin1(value.element));
        // A text XML cannot hold (a language named after an odd file, say) is left out: written
        // raw it would make the whole file unreadable, and every setting would be lost.
        const QString text = value.write(state);
        element.appendChild(document.createTextNode(XmlFile::firstUnstorable(text) < 0 ? text : QString()));
        group.appendChild(element);
    }
    return document.toByteArray(-1);
}

QString SettingsFile::Save_Setting(const ConfiguratorState &state)
{
    const QString path = filePath(state.Path_Data);
    return AtomicFile::write(path, compose(state), [&path] { keepUnreadable(path); });
}

qint32 SettingsFile::decodeUpdateOption(const QString &text)
{
    return IntegerText::parse(text).value_or(0);
}

bool SettingsFile::decodeReadBack(const QString &text)
{
    return IntegerText::parse(text).value_or(1) != 0;
}

bool SettingsFile::decodeSwitch(const QString &text)
{
    return text == QLatin1String("1");
}
