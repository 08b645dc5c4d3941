/*
 * Converts between the editors' table rows and an XML list of row elements, driven by the
 * attribute list of a CobListFormat. Reading turns each element into cells through readRow() and
 * stops at the first bad one; writing goes the other way through storedValue(). savedRowCount()
 * alone decides where the table ends, and droppedRows(), compose() and write() all rely on it, so
 * they agree on which rows are kept. Both read() and write() settle the folder's journal before
 * they touch the file.
 */
#include "CobListFile.h"

#include "AtomicFile.h"
#include "Blanks.h"
#include "BoundedFile.h"
#include "FileSetJournal.h"
#include "IntegerText.h"
#include "ProductIdentity.h"
#include "XmlRowList.h"
#include "XmlText.h"

#include <QFile>
#include <QXmlStreamWriter>
#include <algorithm>

namespace {

const QString versionComment = QStringLiteral("SW_VERSION = ") + ProductIdentity::version;
const QString rowName = QStringLiteral("row");

QString notLoadedFrom(int row)
{
    return QStringLiteral("\nRows %1 to the end were not loaded and will not be saved.").arg(row);
}

// Fills the cells of one row from its element; returns an error text when the row is bad.
QString readRow(const XmlRowList::Row &node, int row, const CobListFormat &format, QStringList &cells)
{
    if (!node.element)
        return QStringLiteral("row %1 is not an element").arg(row);
    const QXmlStreamAttributes &element = node.attributes;
    // Every cell starts empty, so a column that no attribute of the format names stays empty after
    // reading.
    cells = QStringList(format.dataColumns);
    for (const CobListFormat::Attribute &attribute : format.attributes) {
        // Columns count from 1 and must lie within 1 to dataColumns, since this index is not
        // checked.
        QString &cell = cells[attribute.column - 1];
        if (!element.hasAttribute(attribute.name)) {
            if (!attribute.whenMissing)
                return QStringLiteral("row %1 has no attribute \"%2\"")
                    .arg(QString::number(row), attribute.name);
            cell = *attribute.whenMissing;
            continue;
        }
        const QString value = element.value(attribute.name).toString();
        if (attribute.conversion == CobListFormat::Conversion::Text) {
            cell = value;
            continue;
        }
        const std::optional<qint32> code = IntegerText::parse(value);
        if (!code) {
            return QStringLiteral("row %1, attribute \"%2\" holds \"%3\", which is not an integer")
                .arg(QString::number(row), attribute.name, value);
        }
        // Any code but 0 picks the second choice, so -1 and 7 read like 1. A type code has to
        // match exactly: with three choices, 2 gives the last one, while 3 or -1 leaves the cell
        // empty.
        if (attribute.conversion == CobListFormat::Conversion::CanType)
            cell = attribute.choices.value(*code != 0 ? 1 : 0);
        else
            cell = (*code >= 0 && *code < attribute.choices.size()) ? attribute.choices.at(*code) : QString();
    }
    return {};
}

// The reverse of the conversions in readRow(). A CanType cell that differs from the first choice,
// even an empty one, is stored as 1 and so reads back as the second choice.
QString storedValue(const CobListFormat::Attribute &attribute, const QString &cell)
{
    switch (attribute.conversion) {
    case CobListFormat::Conversion::Text:
        break;
    case CobListFormat::Conversion::CanType:
        return cell == attribute.choices.value(0) ? QStringLiteral("0") : QStringLiteral("1");
    case CobListFormat::Conversion::TypeCode: {
        // An empty Type (the editors never save one: their check refuses it) is a code past the
        // list, which reads back as an empty Type: a row recovered from an image whose Type was
        // outside the list keeps it so.
        if (cell.isEmpty())
            return QString::number(attribute.choices.size());
        const qsizetype index = attribute.choices.indexOf(cell);
        // With three choices, an unknown text is stored as 2 and reads back as the last choice,
        // unlike the empty cell above, which is stored as 3.
        return QString::number(index >= 0 ? index : attribute.choices.size() - 1);
    }
    }
    return cell;
}

} // namespace

CobListFile::ReadResult CobListFile::read(const QString &path, const CobListFormat &format)
{
    ReadResult result;
    // A replacement of the configuration's files that a crash cut short is finished first.
    FileSetJournal::settleFolderOf(path);
    if (path.isEmpty() || !QFile::exists(path))
        return result;
    // Every child of the root is a row, by position; the root's name is not checked. Rows past
    // the table's end are only counted.
    XmlRowList list;
    QString error;
    if (!XmlRowList::load(path, MaxRows, list, error)) {
        result.error = error + QStringLiteral("\nThe table is shown empty.");
        return result;
    }
    const int count = list.total;
    for (int i = 0; i < int(list.rows.size()); ++i) {
        QStringList cells;
        const QString rowError = readRow(list.rows.at(i), i + 1, format, cells);
        if (!rowError.isEmpty()) {
            // A bad row 3 leaves rows 1 and 2 in the result and reports rows 3 to the end as not
            // loaded. Returning here also skips the message about too many rows.
            result.error = QStringLiteral("Cannot read %1: %2.").arg(path, rowError) + notLoadedFrom(i + 1);
            return result;
        }
        result.rows.append(cells);
    }
    // The total counts the rows beyond the limit too, which is how a file that is too long is
    // noticed although only MaxRows rows were kept.
    if (count > MaxRows) {
        result.error = QStringLiteral("%1 holds %2 rows; only the first %3 were loaded.\n"
                                      "The rows after row %3 were not loaded and will not be saved.")
                           .arg(path, QString::number(count), QString::number(MaxRows));
    }
    return result;
}

// With the COB-IDs "181", " " and "201" the result is 1: the third row is left out although it is
// filled. A row without cells counts as blank, because value(0) then gives an empty text.
int CobListFile::savedRowCount(const TableRows &rows)
{
    const int limit = std::min(int(rows.size()), MaxRows);
    for (int i = 0; i < limit; ++i) {
        if (Blanks::isBlank(rows.at(i).value(0)))
            return i;
    }
    return limit;
}

std::optional<CobListFile::DroppedRows> CobListFile::droppedRows(const TableRows &rows)
{
    const int saved = savedRowCount(rows);
    // A full table has no blank COB-ID within the limit, so there is no blank row to report.
    if (saved >= MaxRows)
        return std::nullopt;
    const auto holdsData = [](const QStringList &cells) {
        return std::any_of(cells.cbegin(), cells.cend(),
                           [](const QString &cell) { return !Blanks::isBlank(cell); });
    };
    DroppedRows dropped;
    // The count of saved rows is also the index of the first row not saved, so one more gives its
    // number in the table.
    dropped.blankRow = saved + 1;
    const int limit = std::min(int(rows.size()), MaxRows);
    // The search begins at the blank row itself, since its other cells may hold data. If row 3 has
    // a blank COB-ID but a filled second cell, and row 5 is the last one with data, the result is
    // blankRow 3, first 3 and last 5.
    for (int i = saved; i < limit; ++i) {
        if (!holdsData(rows.at(i)))
            continue;
        // Row numbers start at 1, which leaves 0 free to mean that no row with data was found yet.
        if (dropped.first == 0)
            dropped.first = i + 1;
        dropped.last = i + 1;
    }
    if (dropped.first == 0)
        return std::nullopt;
    return dropped;
}

QByteArray CobListFile::compose(const CobListFormat &format, const TableRows &rows)
{
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    // No XML declaration is written; the writer's UTF-8 output is what a parser assumes without
    // one.
    writer.writeStartElement(format.rootName);
    const int saved = savedRowCount(rows);
    for (int i = 0; i < saved; ++i) {
        writer.writeEmptyElement(rowName);
        for (const CobListFormat::Attribute &attribute : format.attributes)
            writer.writeAttribute(attribute.name,
                                  storedValue(attribute, rows.at(i).value(attribute.column - 1)));
    }
    writer.writeEndElement();
    // The version comment follows the closed root element, so it is not among the root's children,
    // which are read as rows.
    writer.writeComment(versionComment);
    return bytes;
}

std::optional<CellError> CobListFile::write(const QString &path, const CobListFormat &format,
                                            const TableRows &rows)
{
    FileSetJournal::settleFolderOf(path);
    const int saved = savedRowCount(rows);
    for (int i = 0; i < saved; ++i) {
        for (const CobListFormat::Attribute &attribute : format.attributes) {
            // The other conversions store only digits, so just the text cells can hold a character
            // that XML refuses.
            if (attribute.conversion != CobListFormat::Conversion::Text)
                continue;
            const QString cell = rows.at(i).value(attribute.column - 1);
            const int bad = XmlText::firstUnstorable(cell, XmlText::Place::Attribute);
            if (bad >= 0) {
                return CellError{
                    i + 1, attribute.column,
                    QStringLiteral("Cannot save %1: row %2, %3 holds a character that cannot be "
                                   "stored (%4).")
                        .arg(path, QString::number(i + 1), attribute.name, XmlText::describe(cell.at(bad)))};
            }
        }
    }
    // The whole file is built in memory first, so that its size can be checked before the old file
    // is replaced. The limit is compared with encoded bytes, which can be more than the characters
    // typed because of escapes and multi-byte characters.
    const QByteArray bytes = compose(format, rows);
    // Never a file that the readers would refuse, and the table with it.
    if (bytes.size() > BoundedFile::TextLimit)
        return CellError{
            0, 0,
            QStringLiteral("Cannot save %1: it would take %2 bytes, more than the %3 that are read "
                           "back; shorten the longest texts.")
                .arg(path, QString::number(bytes.size()), QString::number(BoundedFile::TextLimit))};
    const QString error = AtomicFile::write(path, bytes);
    if (!error.isEmpty())
        return CellError{0, 0, error};
    return std::nullopt;
}
