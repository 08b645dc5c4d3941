/*
 * Turns a finished list of image differences into output, either lines for a person or a JSON
 * document. text() names the two sources, walks the list once, writing a heading when the section
 * changes and a line per difference, and ends with a verdict. json() walks the same list and
 * builds an object per difference. Neither compares images or alters the report: an empty list is
 * what makes both say that the images are the same.
 */
#include "DiffReport.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

using Kind = ImageDifference::Kind;

// These words are the values of "change" in the JSON, so scripts that read it depend on their
// spelling. The switch has no default, which lets a compiler warn about a kind that is added to
// the enum but not named here.
QString kindName(Kind kind)
{
    switch (kind) {
    case Kind::Parameter:
        return QStringLiteral("parameter");
    case Kind::Added:
        return QStringLiteral("added");
    case Kind::Removed:
        return QStringLiteral("removed");
    case Kind::Changed:
        return QStringLiteral("changed");
    case Kind::Moved:
        return QStringLiteral("moved");
    case Kind::Bytes:
        return QStringLiteral("bytes");
    }
    return {};
}

QString source(const QString &path, bool composed)
{
    return QStringLiteral("%1 (%2)").arg(
        QDir::toNativeSeparators(path), composed ? QStringLiteral("configuration") : QStringLiteral("image"));
}

QString rowLine(const ImageDifference &d)
{
    switch (d.kind) {
    case Kind::Added:
        return QStringLiteral("added    %1, row %2 of B").arg(d.key).arg(d.rowB);
    case Kind::Removed:
        return QStringLiteral("removed  %1, row %2 of A").arg(d.key).arg(d.rowA);
    case Kind::Moved:
        return QStringLiteral("moved    %1: row %2 of A, row %3 of B").arg(d.key).arg(d.rowA).arg(d.rowB);
    case Kind::Changed: {
        QStringList fields;
        for (const ImageDifference::Field &field : d.fields)
            fields.append(QStringLiteral("%1 %2 -> %3").arg(field.name, field.a, field.b));
        // A row that kept its place is named once: rows 5 and 5 give "row 5", rows 5 and 7 give
        // "row 5 of A, row 7 of B".
        const QString rows = d.rowA == d.rowB
                                 ? QStringLiteral("row %1").arg(d.rowA)
                                 : QStringLiteral("row %1 of A, row %2 of B").arg(d.rowA).arg(d.rowB);
        return QStringLiteral("changed  %1, %2: %3").arg(d.key, rows, fields.join(QStringLiteral(", ")));
    }
    case Kind::Parameter:
    case Kind::Bytes:
        break;
    }
    // Parameter and Bytes leave the switch and share this line. Such a difference must carry at
    // least one field, since first() may not be called on an empty list.
    const ImageDifference::Field &field = d.fields.first();
    return QStringLiteral("%1: A %2, B %3").arg(field.name, field.a, field.b);
}

QString section(const ImageDifference &d)
{
    if (d.kind == Kind::Parameter)
        return QStringLiteral("General parameters");
    // The key serves as the heading for this kind, because rowLine() prints only the field and
    // would otherwise leave the key out.
    if (d.kind == Kind::Bytes)
        return d.key;
    return d.table;
}

QJsonObject differenceObject(const ImageDifference &d)
{
    QJsonArray fields;
    for (const ImageDifference::Field &field : d.fields)
        fields.append(QJsonObject{{QStringLiteral("name"), field.name},
                                  {QStringLiteral("a"), field.a},
                                  {QStringLiteral("b"), field.b}});
    QJsonObject object{{QStringLiteral("change"), kindName(d.kind)},
                       {QStringLiteral("key"), d.key},
                       {QStringLiteral("fields"), fields}};
    // The table and the two rows are written only when they are set; a row of 0 counts as none. A
    // reader of the JSON has to test for these keys.
    if (!d.table.isEmpty())
        object.insert(QStringLiteral("table"), d.table);
    if (d.rowA > 0)
        object.insert(QStringLiteral("rowA"), d.rowA);
    if (d.rowB > 0)
        object.insert(QStringLiteral("rowB"), d.rowB);
    return object;
}

} // namespace

QString DiffReport::text() const
{
    QString out = QStringLiteral("A: %1\nB: %2\n").arg(source(pathA, composedA), source(pathB, composedB));
    QString current;
    for (const ImageDifference &d : differences) {
        // Only the previous heading is remembered, so the differences of one section must stand
        // together in the list; otherwise the same heading is written again.
        if (section(d) != current) {
            current = section(d);
            out += current + QLatin1Char('\n');
        }
        out += QStringLiteral("  ") + rowLine(d) + QLatin1Char('\n');
    }
    if (differences.isEmpty())
        out += QStringLiteral("No differences: A and B give the same image.\n");
    else
        out +=
            QStringLiteral("%1 %2: A and B give different images.\n")
                .arg(differences.size())
                .arg(differences.size() == 1 ? QStringLiteral("difference") : QStringLiteral("differences"));
    return out;
}

QByteArray DiffReport::json() const
{
    QJsonArray list;
    for (const ImageDifference &d : differences)
        list.append(differenceObject(d));
    const auto side = [](const QString &path, bool composed) {
        return QJsonObject{
            {QStringLiteral("path"), QDir::toNativeSeparators(path)},
            {QStringLiteral("kind"), composed ? QStringLiteral("configuration") : QStringLiteral("image")}};
    };
    const QJsonObject root{{QStringLiteral("a"), side(pathA, composedA)},
                           {QStringLiteral("b"), side(pathB, composedB)},
                           {QStringLiteral("same"), differences.isEmpty()},
                           {QStringLiteral("differences"), list}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}
