#include "XmlRowList.h"

#include "BoundedFile.h"
#include "FileSetJournal.h"
#include "XmlFile.h"

#include <QDir>
#include <QXmlStreamReader>

namespace {

QString syntaxError(const QString &path, const QXmlStreamReader &reader, const QString &message)
{
    return QStringLiteral("%1 is not a valid XML file (line %2, column %3: %4).")
        .arg(QDir::toNativeSeparators(path), QString::number(reader.lineNumber()),
             QString::number(reader.columnNumber()), message);
}

// Whether a token directly inside the root is a row of its own, as a document tree would hold it:
// whitespace between the rows is no node there.
bool isRowToken(const QXmlStreamReader &reader)
{
    switch (reader.tokenType()) {
    case QXmlStreamReader::StartElement:
    case QXmlStreamReader::Comment:
    case QXmlStreamReader::ProcessingInstruction:
    case QXmlStreamReader::EntityReference:
        return true;
    case QXmlStreamReader::Characters:
        // Blanks count as a row only when they are written as a CDATA section.
        return !reader.isWhitespace() || reader.isCDATA();
    default:
        return false;
    }
}

} // namespace

bool XmlRowList::load(const QString &path, int keep, XmlRowList &list, QString &error)
{
    // A set of files whose replacement a crash cut short is finished before anything is read.
    FileSetJournal::settleFolderOf(path);
    list = XmlRowList();
    const std::optional<QByteArray> content = BoundedFile::read(path, BoundedFile::TextLimit, error);
    if (!content) {
        error += QLatin1Char('.');
        return false;
    }
    QXmlStreamReader reader(*content);
    int depth = 0; // 1 inside the root
    while (!reader.atEnd()) {
        reader.readNext();
        if (depth == 1 && isRowToken(reader)) {
            if (list.rows.size() < keep) {
                const bool element = reader.isStartElement();
                list.rows.append({element, element ? reader.attributes() : QXmlStreamAttributes()});
            }
            ++list.total;
        }
        if (reader.isStartElement() && ++depth > XmlFile::MaxDepth) {
            error = syntaxError(
                path, reader, QStringLiteral("elements nested deeper than %1 levels").arg(XmlFile::MaxDepth));
            return false;
        }
        if (reader.isEndElement())
            --depth;
    }
    if (reader.hasError()) {
        error = syntaxError(path, reader, reader.errorString());
        return false;
    }
    return true;
}
