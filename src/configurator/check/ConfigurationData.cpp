/*
 * Loads the general parameters and both tables into one ConfigurationData. A read error does not
 * stop the loading: it becomes a finding in readFindings, and whatever the reader returned is
 * kept, so the rules can still run on the rest. The folder variant only builds the three paths and
 * hands them to readFiles.
 */
#include "ConfigurationData.h"

#include "CobListFile.h"
#include "CobRequestTable.h"
#include "CobSettingTable.h"
#include "ParGenFile.h"

#include <QDir>

namespace {

// The readers' first line names the problem; the lines after it tell what an editor does about
// it (shows the table empty, will not save), which means nothing to the check.
Finding readError(Finding::File file, const QString &text)
{
    Finding finding;
    finding.file = file;
    finding.rule = QStringLiteral("file-read");
    // Keeps what stands before the first line break; a text of one line is taken whole. The
    // severity stays at its default, Error.
    finding.text = text.section(u'\n', 0, 0);
    return finding;
}

TableRows readList(const QString &path, const CobListFormat &format, Finding::File file,
                   QList<Finding> &findings)
{
    const CobListFile::ReadResult result = CobListFile::read(path, format);
    if (!result.error.isEmpty())
        findings.append(readError(file, result.error));
    // The rows are handed on even when an error was recorded.
    return result.rows;
}

} // namespace

ConfigurationData ConfigurationData::readFolder(const QString &folder)
{
    const QDir dir(folder);
    return readFiles(dir.filePath(Finding::fileName(Finding::File::ParGen)),
                     dir.filePath(Finding::fileName(Finding::File::CobRequest)),
                     dir.filePath(Finding::fileName(Finding::File::CobSetting)));
}

ConfigurationData ConfigurationData::readFiles(const QString &parGenPath, const QString &requestPath,
                                               const QString &settingPath)
{
    ConfigurationData data;
    const ParGenFile::ReadResult parGen = ParGenFile::read(parGenPath);
    data.parGen = parGen.data;
    if (!parGen.error.isEmpty())
        data.readFindings.append(readError(Finding::File::ParGen, parGen.error));
    // Findings are collected in the order parameters, requests, settings, which the report's
    // stable sort preserves.
    data.requests =
        readList(requestPath, CobRequestTable::format(), Finding::File::CobRequest, data.readFindings);
    data.settings =
        readList(settingPath, CobSettingTable::format(), Finding::File::CobSetting, data.readFindings);
    return data;
}
