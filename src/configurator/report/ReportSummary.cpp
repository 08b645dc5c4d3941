#include "ReportSummary.h"

#include "LanguageTable.h"
#include "ProductIdentity.h"
#include "ReportData.h"
#include "ReportDocument.h"

namespace {

using D = ReportDocument;

constexpr int shortDigestLength = 16;

QString fileState(const ReportData::File &file, const LanguageTable &l)
{
    if (!file.exists)
        return l[D::FileMissing];
    return file.readError.isEmpty() ? l[D::FileRead] : file.readError;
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
    const QList<QStringList> overview{
        {l[D::Configuration], data.name},
        {l[D::Folder], data.folder},
        {l[D::Date], D::isoDate(data.date)},
        {l[D::ProgramVersion], ProductIdentity::code + QStringLiteral(" ") + ProductIdentity::version},
        {l[D::FindingsBySeverity], summary.section(separator, 0, 0)},
        {l[D::BusLoads], summary.section(separator, 1)},
        {l[D::ImageInBin], D::imageState(data, l)},
    };
    QList<ReportBlock> blocks{ReportBlock::title(l[D::Title] + QStringLiteral(" \u2013 ") + data.name),
                              ReportBlock::table(l[D::Summary], {l[D::Parameter], l[D::Value]}, overview)};
    if (data.image.state != ReportData::Image::State::Matches)
        blocks.append(ReportBlock::strong(D::imageState(data, l)));
    QList<QStringList> files;
    for (const ReportData::File &file : data.files) {
        files.append({file.name, file.exists ? D::isoDate(file.modified) : QString(),
                      shortDigest(file.sha256), fileState(file, l)});
        if (!file.readError.isEmpty())
            blocks.append(ReportBlock::strong(l[D::FileUnreadable].arg(file.name, file.readError)));
    }
    blocks.append(
        ReportBlock::table(l[D::Files], {l[D::File], l[D::Modified], l[D::Sha256], l[D::Reading]}, files));
    ReportBlock signOff =
        ReportBlock::table(QString(), {l[D::PreparedBy], l[D::CheckedBy], l[D::Date], l[D::Revision]}, {});
    signOff.emptyRowLines = 3;
    blocks.append(signOff);
    return blocks;
}
