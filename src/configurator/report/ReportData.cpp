/*
 * Gathers all that a report shows into one ReportData value, reading the configuration folder anew
 * on each call. collect() fills in the names, the configuration and the check result; readImage()
 * adds the state of the two bank files and compares their age with the configuration files.
 */
#include "ReportData.h"

#include "BoundedFile.h"
#include "CaseInsensitiveFile.h"
#include "ConfigurationCheck.h"
#include "ImageInspection.h"

#include <QDir>
#include <QFileInfo>

namespace {

// A generous bound: bank1 is 2048 bytes and bank2 32 bytes per record.
constexpr qint64 imageLimit = 1024 * 1024;

ReportData::Image readImage(const QString &folder)
{
    ReportData::Image image;
    const QString bin = CaseInsensitiveFile::find(folder, QStringLiteral("bin"));
    const QFileInfo bank1(CaseInsensitiveFile::find(bin, QStringLiteral("bank1.bin")));
    const QFileInfo bank2(CaseInsensitiveFile::find(bin, QStringLiteral("bank2.bin")));
    // One missing file is enough to count as no image: composed stays false and error stays empty.
    if (!bank1.exists() || !bank2.exists())
        return image;
    QString error;
    const std::optional<QByteArray> bytes1 = BoundedFile::read(bank1.filePath(), imageLimit, error);
    // The second file is read only after the first succeeded, so error keeps the message of the
    // read that failed.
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
    // Problems can remain although bank1 was readable; they are kept beside the values, not
    // instead of them.
    image.error = inspection.problems.join(QStringLiteral("; "));
    image.checksum = inspection.bank1->storedChecksum;
    image.records = int(inspection.records.size());
    // The older stamp counts. With banks written at 10:00 and 10:05, a table saved at 10:02 marks
    // the image as outdated.
    image.composedAt = std::min(bank1.lastModified(), bank2.lastModified());
    for (const QString &name : {QStringLiteral("ParGen.xml"), QStringLiteral("COB_Request.xml"),
                                QStringLiteral("COB_Setting.xml")}) {
        const QFileInfo file(CaseInsensitiveFile::find(folder, name));
        if (file.exists() && file.lastModified() > image.composedAt)
            image.olderThanFiles = true;
    }
    return image;
}

} // namespace

ReportData ReportData::collect(const QString &folder, const LanguageTable &language, const QDateTime &date)
{
    ReportData data;
    // cleanPath() removes a trailing slash, with which fileName() would be empty.
    data.name = QFileInfo(QDir::cleanPath(folder)).fileName();
    data.folder = QDir::toNativeSeparators(QFileInfo(folder).absoluteFilePath());
    data.date = date;
    data.configuration = ConfigurationData::readFolder(folder);
    data.check = ConfigurationCheck::checkFolder(folder, language);
    data.image = readImage(folder);
    return data;
}
