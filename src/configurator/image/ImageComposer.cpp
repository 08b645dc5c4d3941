/*
 * Runs the whole way from a configuration folder to its two image files and reports the outcome in
 * one result. The composer gets its file paths first, then builds both images in memory, and saves
 * them only when that succeeded. Each failure returns at once with its reason.
 */
#include "ImageComposer.h"

#include "Bank1Layout.h"
#include "USavebincc.h"

#include <QDir>
#include <QFileInfo>

ImageResult ImageComposer::composeConfiguration(const QString &folder)
{
    ImageResult result;
    if (!QFileInfo(folder).isDir()) {
        result.error = QStringLiteral("The configuration folder %1 does not exist.")
                           .arg(QDir::toNativeSeparators(folder));
        return result;
    }
    const QDir configuration(folder);
    const QString binFolder = configuration.filePath(QStringLiteral("bin"));
    // Set before composing, so a result that fails after this point still names both files.
    result.bank1Path = QDir(binFolder).filePath(QStringLiteral("bank1.bin"));
    result.bank2Path = QDir(binFolder).filePath(QStringLiteral("bank2.bin"));

    USavebincc composer;
    composer.setFiles(configuration.filePath(QStringLiteral("ParGen.xml")),
                      configuration.filePath(QStringLiteral("COB_Request.xml")),
                      configuration.filePath(QStringLiteral("COB_Setting.xml")));
    if (!composer.Create_Bin()) {
        result.error = composer.errorText() + QStringLiteral(" The image files were not changed.");
        return result;
    }
    if (!composer.Save_Bin(binFolder)) {
        result.error = composer.errorText();
        return result;
    }
    // The figures below are read from the composer's images only once both are saved.
    result.ok = true;
    result.records = composer.COB_Count();
    result.checksum = Bank1Layout::decode(composer.bank1())->storedChecksum;
    result.bank1Bytes = composer.bank1().size();
    result.bank2Bytes = composer.bank2().size();
    return result;
}
