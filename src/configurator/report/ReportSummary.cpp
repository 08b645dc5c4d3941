/*
 * Builds the blocks of the first page in the order they are printed: title, overview table,
 * warnings, file table and a block to sign. Warnings are strong paragraphs that repeat what a
 * table cell also says.
 */
#include "ReportSummary.h"

#include "LanguageTable.h"
#include "ProductIdentity.h"
#include "ReportData.h"
#include "ReportDocument.h"

namespace {

using Doc = ReportDocument;

constexpr int shortDigestLength = 16;

QString fileState(const ReportData::File &file, const LanguageTable &l)
{
    // Absence is tested first, so a missing file is reported as missing even if it also has a read
    // error.
    if (!file.exists)
        return l[Doc::FileMissing];
    return file.readError.isEmpty() ? l[Doc::FileRead] : file.readError;
}

} // namespace

QString ReportSummary::shortDigest(const QString &sha256)
{
    return sha256.left(shortDigestLength);
}

QList<ReportBlock> ReportSummary::blocks(const ReportData &data, const LanguageTable &l)
{
    // The check's summary is "counts — estimates".
    const QString summary = data.check.summary(l);
    const QString separator = QStringLiteral(" \u2014 ");
    // The text before the first separator goes to the findings and everything after it to the bus
    // loads, even if another separator follows. Without a separator the bus loads stay empty.
    const QList<QStringList> overview{
        {l[Doc::Configuration], data.name},
        {l[Doc::Folder], data.folder},
        {l[Doc::Date], Doc::isoDate(data.date)},
        {l[Doc::ProgramVersion], ProductIdentity::code + QStringLiteral(" ") + ProductIdentity::version},
        {l[Doc::FindingsBySeverity], summary.section(separator, 0, 0)},
        {l[Doc::BusLoads], summary.section(separator, 1)},
        {l[Doc::ImageInBin], Doc::imageState(data, l)},
    };
    QList<ReportBlock> blocks{
        ReportBlock::title(l[Doc::Title] + QStringLiteral(" \u2013 ") + data.name),
        ReportBlock::table(l[Doc::Summary], {l[Doc::Parameter], l[Doc::Value]}, overview)};
    // Every state other than a match is repeated in bold below the table.
    if (data.image.state != ReportData::Image::State::Matches)
        blocks.append(ReportBlock::strong(Doc::imageState(data, l)));
    QList<QStringList> files;
    for (const ReportData::File &file : data.files) {
        files.append({file.name, file.exists ? Doc::isoDate(file.modified) : QString(),
                      shortDigest(file.sha256), fileState(file, l)});
        // Appended inside the loop, these warnings come before the file table, which is added
        // after it.
        if (!file.readError.isEmpty())
            blocks.append(ReportBlock::strong(l[Doc::FileUnreadable].arg(file.name, file.readError)));
    }
    blocks.append(ReportBlock::table(
        l[Doc::Files], {l[Doc::File], l[Doc::Modified], l[Doc::Sha256], l[Doc::Reading]}, files));
    ReportBlock signOff = ReportBlock::table(
        QString(), {l[Doc::PreparedBy], l[Doc::CheckedBy], l[Doc::Date], l[Doc::Revision]}, {});
    // The table has no rows of its own; this makes the layout draw one blank row, three text lines
    // high.
    signOff.emptyRowLines = 3;
    blocks.append(signOff);
    return blocks;
}
