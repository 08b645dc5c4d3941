/*
 * Turns short "Name=value" texts into the XML files that the image tests feed to the composer.
 * Rows start from a standard text that the caller's changes are merged into, while the general
 * parameters are written just as given. All writing ends in writeFile(), which aborts the run on
 * failure, so a test never goes on with half a configuration. The configuration folder must exist
 * beforehand.
 */
#include "ConfigurationFixture.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QPair>
#include <algorithm>

namespace {

using Attributes = QList<QPair<QString, QString>>;

// Splits at the first "=" only, so a value may contain further ones but no ";". An item without
// "=" gets an empty value: "COB=0x42;-CycTime" gives (COB, 0x42) and (-CycTime, empty).
Attributes parse(const QString &text)
{
    Attributes attributes;
    for (const QString &item : text.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype equals = item.indexOf(u'=');
        if (equals < 0)
            attributes.append({item, QString()});
        else
            attributes.append({item.left(equals), item.mid(equals + 1)});
    }
    return attributes;
}

// Changes apply from left to right, so a later one for the same name wins. A replaced attribute
// keeps its place, a new one goes to the end, and removing a name that is absent does nothing.
QString applyChanges(const QString &standard, const QString &changes)
{
    Attributes attributes = parse(standard);
    for (const auto &[name, value] : parse(changes)) {
        const bool remove = name.startsWith(u'-');
        const QString key = remove ? name.mid(1) : name;
        auto found =
            std::find_if(attributes.begin(), attributes.end(), [&](const auto &a) { return a.first == key; });
        if (remove) {
            if (found != attributes.end())
                attributes.erase(found);
        } else if (found != attributes.end()) {
            found->second = value;
        } else {
            attributes.append({key, value});
        }
    }
    QStringList texts;
    // Escaping turns &, <, > and the double quote into entities, which keeps the attribute well
    // formed whatever the value is.
    for (const auto &[name, value] : attributes)
        texts.append(QStringLiteral("%1=\"%2\"").arg(name, value.toHtmlEscaped()));
    return QStringLiteral("<row ") + texts.join(u' ') + QStringLiteral("/>");
}

} // namespace

ConfigurationFixture::ConfigurationFixture(const QString &folder) : m_folder(folder) {}

QString ConfigurationFixture::filePath(const QString &name) const
{
    return QDir(m_folder).filePath(name);
}

QString ConfigurationFixture::binPath(const QString &name) const
{
    return QDir(m_folder).filePath(QStringLiteral("bin/") + name);
}

QString ConfigurationFixture::requestRow(const QString &changes)
{
    return applyChanges(QStringLiteral("COB=0x181;CAN_Type=0;ID_Modbus=1;Address_Word=0;Type=2;Quantity=2;"
                                       "Float_To_Int=N;Mol_Fact=1;CycTime=1000;Max_Error=3;Mnemonic=Row"),
                        changes);
}

QString ConfigurationFixture::settingRow(const QString &changes)
{
    return applyChanges(
        QStringLiteral("COB=0x201;CAN_Type=0;ID_Modbus=1;Address_Word=10;Type=1;Quantity=1;Mnemonic=Set"),
        changes);
}

QStringList ConfigurationFixture::repeated(const QString &row, int count)
{
    QStringList rows;
    for (int i = 0; i < count; ++i)
        rows.append(row);
    return rows;
}

// Adds no defaults: a name left out of the text is an element absent from the file. A leading "-"
// has no special meaning here.
void ConfigurationFixture::writeParGen(const QString &elements) const
{
    QString xml = QStringLiteral("<General_Parameter>");
    for (const auto &[name, value] : parse(elements))
        xml += QStringLiteral("<%1>%2</%1>").arg(name, value.toHtmlEscaped());
    xml += QStringLiteral("</General_Parameter><!--SW_VERSION = 1.105-->");
    writeFile(QStringLiteral("ParGen.xml"), xml.toUtf8());
}

void ConfigurationFixture::writeRequests(const QStringList &rows) const
{
    writeList(QStringLiteral("COB_Request.xml"), rows);
}

void ConfigurationFixture::writeSettings(const QStringList &rows) const
{
    writeList(QStringLiteral("COB_Setting.xml"), rows);
}

// Requests and settings share the root element COB_Request; only the file name tells them apart.
void ConfigurationFixture::writeList(const QString &name, const QStringList &rows) const
{
    const QString xml = QStringLiteral("<COB_Request>") + rows.join(QString()) +
                        QStringLiteral("</COB_Request><!--SW_VERSION = 1.105-->");
    writeFile(name, xml.toUtf8());
}

void ConfigurationFixture::writeFile(const QString &name, const QByteArray &content) const
{
    QFile file(filePath(name));
    // write() returns the number of bytes taken or -1, so a partial write is caught too.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write the test file %s", qPrintable(file.fileName()));
}

void ConfigurationFixture::removeFile(const QString &name) const
{
    QFile::remove(filePath(name));
}

// Takes a complete path, where writeFile() and removeFile() take a name within the folder. A file
// that can't be opened reads as empty.
QByteArray ConfigurationFixture::readFile(const QString &path) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}
