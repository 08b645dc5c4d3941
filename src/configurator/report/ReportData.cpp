/*
 * Gathers the data of a report from a configuration folder and draws no text layout itself.
 * collect reads the configuration, runs the check, inspects the image in bin and describes the
 * three files; a failure is stored in the part it concerns, so the rest of the report can still be
 * made. compareWith is optional and works on the folder collect stored, so it comes after collect.
 */
#include "ReportData.h"

#include "BoundedFile.h"
#include "CaseInsensitiveFile.h"
#include "ConfigurationCheck.h"
#include "ImageDiff.h"
#include "ImageInspection.h"
#include "ImageSource.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

namespace {

// A generous bound: bank1 is 2048 bytes and bank2 32 bytes per record.
constexpr qint64 imageLimit = 1024 * 1024;
// The configuration's files are read whole by the editors under the same kind of bound.
constexpr qint64 fileLimit = 16 * 1024 * 1024;

// The first byte (1 …) where two banks differ, 0 when they are equal.
qint64 firstDifference(const QByteArray &a, const QByteArray &b)
{
    // Where one bank is the beginning of the other, the first extra byte counts as the difference:
    // 32 equal bytes against 64 give 33. Counting from 1 leaves 0 free to mean equal.
    const qint64 common = std::min(a.size(), b.size());
    for (qint64 i = 0; i < common; ++i) {
        if (a.at(i) != b.at(i))
            return i + 1;
    }
    return a.size() == b.size() ? 0 : common + 1;
}

void compareWithFiles(ReportData::Image &image, const QByteArray &bank1, const QByteArray &bank2,
                      const QString &folder)
{
    using State = ReportData::Image::State;
    const ImageSource::Image composed = ImageSource::compose(folder);
    // Without a composed image there is nothing to hold the stored one against, so this state is
    // kept apart from a real difference.
    if (!composed.ok()) {
        image.state = State::NotComposed;
        image.composeError = composed.error;
        return;
    }
    image.state = State::Matches;
    const QList<std::pair<QString, qint64>> banks{
        {QStringLiteral("bank1.bin"), firstDifference(bank1, composed.bank1)},
        {QStringLiteral("bank2.bin"), firstDifference(bank2, composed.bank2)}};
    // bank1 is looked at first and the search stops there, so when both banks differ only
    // bank1.bin and its byte are reported.
    for (const auto &[file, byte] : banks) {
        if (byte > 0) {
            image.state = State::Differs;
            image.differingFile = file;
            image.differingByte = byte;
            return;
        }
    }
}

ReportData::Image readImage(const QString &folder)
{
    using State = ReportData::Image::State;
    ReportData::Image image;
    const QString bin = CaseInsensitiveFile::find(folder, QStringLiteral("bin"));
    const QFileInfo bank1(CaseInsensitiveFile::find(bin, QStringLiteral("bank1.bin")));
    const QFileInfo bank2(CaseInsensitiveFile::find(bin, QStringLiteral("bank2.bin")));
    // One bank alone counts as no image, and the state stays None.
    if (!bank1.exists() || !bank2.exists())
        return image;
    // Holds for the early returns below; compareWithFiles replaces it once the bytes have been
    // read and bank1 understood.
    image.state = State::Unreadable;
    QString error;
    // bank2 is read only after bank1 succeeded, so error still tells of the first file that
    // failed.
    const std::optional<QByteArray> bytes1 = BoundedFile::read(bank1.filePath(), imageLimit, error);
    const std::optional<QByteArray> bytes2 =
        bytes1 ? BoundedFile::read(bank2.filePath(), imageLimit, error) : std::nullopt;
    if (!bytes1 || !bytes2) {
        image.error = error;
        return image;
    }
    const ImageInspection inspection = ImageInspection::inspect(*bytes1, bytes2);
    if (!inspection.bank1) {
        image.error = inspection.problems.join(QStringLiteral("; "));
        return image;
    }
    image.composed = true;
    // Problems may remain although bank1 is readable. They are kept beside the values, and the
    // report prints them under the image table.
    image.error = inspection.problems.join(QStringLiteral("; "));
    image.checksum = inspection.bank1->storedChecksum;
    image.records = int(inspection.records.size());
    // The older of the two times, so a pair of which only one file was rewritten does not look
    // newer than it is.
    image.composedAt = std::min(bank1.lastModified(), bank2.lastModified());
    // File times say nothing certain (a copy or an unpacked archive sets them at will): the
    // files are composed in memory and compared with the image.
    compareWithFiles(image, *bytes1, *bytes2, folder);
    return image;
}

ReportData::File readFile(const QString &folder, Finding::File which, const QList<Finding> &readFindings)
{
    ReportData::File file;
    file.name = Finding::fileName(which);
    const QFileInfo info(CaseInsensitiveFile::find(folder, file.name));
    file.exists = info.exists();
    // A reason already found when the configuration was read goes before an error met here, as it
    // tells why the contents could not be used. If several findings match, the last one stays.
    for (const Finding &finding : readFindings) {
        if (finding.file == which && finding.rule == QLatin1String("file-read"))
            file.readError = finding.text;
    }
    if (!file.exists)
        return file;
    file.modified = info.lastModified();
    QString error;
    // The digest covers the raw bytes, so a file that can be read but not understood still gets
    // one.
    const std::optional<QByteArray> bytes = BoundedFile::read(info.filePath(), fileLimit, error);
    if (bytes)
        file.sha256 =
            QString::fromLatin1(QCryptographicHash::hash(*bytes, QCryptographicHash::Sha256).toHex());
    else if (file.readError.isEmpty())
        file.readError = error;
    return file;
}

} // namespace

ReportData ReportData::collect(const QString &folder, const LanguageTable &language, const QDateTime &date)
{
    ReportData data;
    data.name = QFileInfo(QDir::cleanPath(folder)).fileName();
    data.folder = QDir::toNativeSeparators(QFileInfo(folder).absoluteFilePath());
    data.date = date;
    // Must come before the files are described, because readFile takes its read errors from
    // configuration.readFindings.
    data.configuration = ConfigurationData::readFolder(folder);
    data.check = ConfigurationCheck::checkFolder(folder, language);
    data.image = readImage(folder);
    for (const Finding::File file :
         {Finding::File::ParGen, Finding::File::CobRequest, Finding::File::CobSetting})
        data.files.append(readFile(folder, file, data.configuration.readFindings));
    return data;
}

void ReportData::compareWith(const QString &otherFolder)
{
    Comparison result;
    result.other = QDir::toNativeSeparators(QFileInfo(otherFolder).absoluteFilePath());
    // This side is composed anew from the files and does not depend on what lies in bin; the other
    // side goes through load, which also takes a plain image folder.
    const ImageSource::Image mine = ImageSource::compose(folder);
    const ImageSource::Image other = ImageSource::load(otherFolder);
    if (!mine.ok())
        result.error = mine.error;
    else if (!other.ok())
        result.error = other.error;
    else
        result.differences = ImageDiff::compare(mine.bank1, mine.bank2, other.bank1, other.bank2);
    // Set on failure as well, so the report has a section that says why the comparison could not
    // be made.
    comparison = result;
}
