/*
 * Turns collected ReportData into the sequence of blocks that the layout puts on pages, with words
 * from the language table. content fixes the order: summary, parameters, the two list tables,
 * findings, image and, if one was made, the comparison. The helpers append to the same block list,
 * so the order of the calls is the order on paper. Nothing is read from disk here; a failure noted
 * during collection becomes a sentence in its section.
 */
#include "ReportDocument.h"

#include "CheckTexts.h"
#include "CobRequestTable.h"
#include "CobSettingTable.h"
#include "FindingPlace.h"
#include "LanguageTable.h"
#include "ReportData.h"
#include "ReportParameters.h"
#include "ReportSummary.h"

namespace {

using D = ReportDocument;

// "CAN 2.0A (11 bits)" takes a column of its own width; the frame format says it all.
QString shortCell(const QString &cell)
{
    if (cell == CobRequestTable::standardCan())
        return QStringLiteral("2.0A");
    if (cell == CobRequestTable::extendedCan())
        return QStringLiteral("2.0B");
    return cell;
}

void listTable(QList<ReportBlock> &blocks, const QString &name, const QList<GridColumn> &columns,
               const TableRows &rows, const LanguageTable &l)
{
    // A table without rows would show only its titles, so a heading and a sentence stand in for
    // it.
    if (rows.isEmpty()) {
        blocks << ReportBlock::heading(name) << ReportBlock::paragraph(l[D::NoRows]);
        return;
    }
    QStringList titles;
    for (const GridColumn &column : columns)
        titles.append(l[column.titleText]);
    QList<QStringList> cells;
    for (int r = 0; r < rows.size(); ++r) {
        // The first column is the running number and is not part of the row's data, so column c
        // takes cell c - 1: the first row {"a", "b"} becomes "1", "a", "b". value gives an empty
        // text where a row is too short, and the line still has one cell for each title.
        QStringList line{QString::number(r + 1)};
        for (int c = 1; c < columns.size(); ++c)
            line.append(shortCell(rows.at(r).value(c - 1)));
        cells.append(line);
    }
    blocks.append(ReportBlock::table(name, titles, cells));
}

void findings(QList<ReportBlock> &blocks, const CheckReport &report, const LanguageTable &l)
{
    if (report.findings.isEmpty()) {
        blocks << ReportBlock::heading(l[D::Findings]) << ReportBlock::paragraph(l[CheckTexts::NoFinding]);
    } else {
        QList<QStringList> rows;
        for (const Finding &finding : report.findings)
            rows.append({FindingPlace::severityText(finding.severity, l), FindingPlace::text(finding, l),
                         finding.text});
        blocks.append(ReportBlock::table(
            l[D::Findings],
            {l[CheckTexts::ColumnSeverity], l[CheckTexts::ColumnPlace], l[CheckTexts::ColumnFinding]}, rows));
    }
    // Added in both cases, because the estimates matter even when the check found nothing.
    blocks.append(ReportBlock::paragraph(l[D::BusEstimates] + QStringLiteral(": ") + report.summary(l)));
}

void image(QList<ReportBlock> &blocks, const ReportData &data, const LanguageTable &l)
{
    const ReportData::Image &image = data.image;
    // composed is false both for a missing image and for one that cannot be read; imageState finds
    // the right sentence, and no checksum or time is printed that was not read.
    if (!image.composed) {
        blocks << ReportBlock::heading(l[D::Image]) << ReportBlock::paragraph(D::imageState(data, l));
        return;
    }
    // The checksum is given in decimal and as eight hexadecimal digits padded with zeros: 48879
    // becomes "48879 (0x0000beef)".
    const QList<QStringList> rows{
        {l[D::Checksum],
         QStringLiteral("%1 (0x%2)").arg(image.checksum).arg(image.checksum, 8, 16, QChar(u'0'))},
        {l[D::Records], QString::number(image.records)},
        {l[D::Composed], D::isoDate(image.composedAt)},
    };
    blocks.append(ReportBlock::table(l[D::Image], {l[D::Parameter], l[D::Value]}, rows));
    if (!image.error.isEmpty())
        blocks.append(ReportBlock::paragraph(l[D::ImageUnreadable].arg(image.error)));
    blocks.append(ReportBlock::strong(D::imageState(data, l)));
}

QString differenceKind(ImageDifference::Kind kind, const LanguageTable &l)
{
    // A parameter takes the plain word. The other kinds are counted from Added, so the texts after
    // D::Added must keep the order of the enum's values: the kind one after Added takes the text
    // one after D::Added.
    if (kind == ImageDifference::Kind::Parameter)
        return l[D::Parameter];
    return l[D::Added + int(kind) - int(ImageDifference::Kind::Added)];
}

QString differencePlace(const ImageDifference &difference)
{
    QStringList parts;
    if (!difference.table.isEmpty())
        parts.append(difference.table);
    if (!difference.key.isEmpty())
        parts.append(difference.key);
    // Row 0 means the row is not on that side and is shown as a dash, so row 3 only on this side
    // reads "3 → –". With neither row known the part is left out.
    if (difference.rowA > 0 || difference.rowB > 0)
        parts.append(
            QStringLiteral("%1 \u2192 %2")
                .arg(difference.rowA > 0 ? QString::number(difference.rowA) : QStringLiteral("\u2013"),
                     difference.rowB > 0 ? QString::number(difference.rowB) : QStringLiteral("\u2013")));
    return parts.join(QStringLiteral(" "));
}

void comparison(QList<ReportBlock> &blocks, const ReportData::Comparison &comparison, const LanguageTable &l)
{
    const QString name = l[D::ComparisonWith].arg(comparison.other);
    // A failed comparison and one without differences both end in a single sentence, but the error
    // is asked for first: an empty list after a failure must not read as "no differences".
    if (!comparison.error.isEmpty() || comparison.differences.isEmpty()) {
        const QString text =
            comparison.error.isEmpty() ? l[D::NoDifferences] : l[D::ComparisonFailed].arg(comparison.error);
        blocks << ReportBlock::heading(name) << ReportBlock::strong(text);
        return;
    }
    QList<QStringList> rows;
    for (const ImageDifference &difference : comparison.differences) {
        const QString kind = differenceKind(difference.kind, l);
        // A parameter's field names it already.
        const QString place =
            difference.kind == ImageDifference::Kind::Parameter ? QString() : differencePlace(difference);
        // A difference without fields, such as a whole row, would vanish in the loop below, so it
        // gets a line with empty cells.
        if (difference.fields.isEmpty())
            rows.append({kind, place, QString(), QString(), QString()});
        // Kind and place are repeated for each field, so a line makes sense by itself when the
        // table runs on to another page.
        for (const ImageDifference::Field &field : difference.fields)
            rows.append({kind, place, field.name, field.a, field.b});
    }
    blocks.append(ReportBlock::table(
        name, {l[D::Difference], l[D::Where], l[D::Parameter], l[D::ThisConfiguration], l[D::OtherFolder]},
        rows));
}

} // namespace

QString ReportDocument::isoDate(const QDateTime &time)
{
    // An unset time gives an empty text instead of a made-up date.
    if (!time.isValid())
        return {};
    const int offset = time.offsetFromUtc();
    // The sign is taken from the offset and the digits from its absolute value, so negative
    // offsets divide correctly: -12600 seconds is 210 minutes and gives "UTC-03:30".
    const int minutes = std::abs(offset) / 60;
    return time.toString(QStringLiteral("yyyy-MM-dd HH:mm")) + QStringLiteral(" UTC%1%2:%3")
                                                                   .arg(QChar(offset < 0 ? u'-' : u'+'))
                                                                   .arg(minutes / 60, 2, 10, QChar(u'0'))
                                                                   .arg(minutes % 60, 2, 10, QChar(u'0'));
}

// Used for the image section here and open to other callers, so one state has one wording. None
// leaves the switch and takes the sentence at the end.
QString ReportDocument::imageState(const ReportData &data, const LanguageTable &l)
{
    using State = ReportData::Image::State;
    const ReportData::Image &image = data.image;
    switch (image.state) {
    case State::None:
        break;
    case State::Matches:
        return l[ImageMatches];
    case State::Differs:
        // Both values go in with one call, so a percent sign in the first cannot be taken for the
        // place of the second.
        return l[ImageDiffers].arg(image.differingFile, QString::number(image.differingByte));
    case State::Unreadable:
        return l[ImageUnreadable].arg(image.error);
    case State::NotComposed:
        return l[ImageNotCompared].arg(image.composeError);
    }
    return l[NoImage];
}

ReportContent ReportDocument::content(const ReportData &data, const LanguageTable &l)
{
    ReportContent content;
    content.headLeft = l[Title] + QStringLiteral(" \u2013 ") + data.name;
    content.headCentre = isoDate(data.date);
    // The running head carries a checksum only if bank1 was understood; otherwise it says that
    // there is no image, even where the image section gives a closer reason.
    content.headRight =
        data.image.composed
            ? QStringLiteral("%1 0x%2").arg(l[Checksum]).arg(data.image.checksum, 8, 16, QChar(u'0'))
            : l[NoImage];
    content.pageOf = l[PageOf];
    content.continued = l[Continued];
    // This assigns the list while the later steps append to it, so it has to stay first.
    content.blocks = ReportSummary::blocks(data, l);
    content.blocks.append(ReportBlock::table(l[Parameters], {l[Parameter], l[Value]},
                                             ReportParameters::rows(data.configuration.parGen, l)));
    listTable(content.blocks, l[CheckTexts::CobRequest], CobRequestTable::columns(),
              data.configuration.requests, l);
    listTable(content.blocks, l[CheckTexts::CobSetting], CobSettingTable::columns(),
              data.configuration.settings, l);
    findings(content.blocks, data.check, l);
    image(content.blocks, data, l);
    // The section appears only if compareWith was run, and then also when it failed or found
    // nothing.
    if (data.comparison)
        comparison(content.blocks, *data.comparison, l);
    return content;
}
