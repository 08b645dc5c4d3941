/*
 * Turns the arguments of the export and import commands into one checked TableFileArguments.
 * parse() stops at the first problem and leaves its text in error, so a caller reads help and
 * error before it uses the other fields. listPath() then works from the folder and table that
 * parse() stored.
 */
#include "TableFileCommand.h"

#include "CaseInsensitiveFile.h"
#include "CommandArguments.h"
#include "ConfigurationFiles.h"

#include <QDir>
#include <QFileInfo>

TableFileArguments TableFileArguments::parse(const QString &command, const QStringList &arguments,
                                             bool takesSemicolon)
{
    // Each command knows just its own extra flag, so --allow-empty given to export is reported as
    // unknown.
    QStringList known{QStringLiteral("--request"), QStringLiteral("--setting")};
    // export takes --semicolon, import --allow-empty.
    known.append(takesSemicolon ? QStringLiteral("--semicolon") : QStringLiteral("--allow-empty"));
    const CommandArguments parsed = CommandArguments::parse(arguments, known);
    TableFileArguments result;
    result.help = parsed.help;
    if (parsed.help)
        return result;
    if (!parsed.unknownOption.isEmpty()) {
        result.error = QStringLiteral("unknown option \"%1\" for %2.").arg(parsed.unknownOption, command);
        return result;
    }
    const bool request = parsed.flags.contains(QStringLiteral("--request"));
    // The two tests are equal when both flags are given or neither is, so one comparison refuses
    // both cases.
    if (request == parsed.flags.contains(QStringLiteral("--setting"))) {
        result.error = QStringLiteral("%1 takes one of --request and --setting.").arg(command);
        return result;
    }
    if (parsed.paths.size() != 2) {
        result.error = QStringLiteral("%1 takes a configuration folder and a CSV file.").arg(command);
        return result;
    }
    result.table = request ? TableCsv::Table::Request : TableCsv::Table::Setting;
    result.folder = parsed.paths.at(0);
    result.csvPath = parsed.paths.at(1);
    result.semicolon = parsed.flags.contains(QStringLiteral("--semicolon"));
    result.allowEmpty = parsed.flags.contains(QStringLiteral("--allow-empty"));
    // These checks come last because they need the folder and path filled in. The second keeps the
    // CSV path from naming one of the configuration's own files, which an export would otherwise
    // overwrite.
    if (!QFileInfo(result.folder).isDir())
        result.error =
            QStringLiteral("%1 is not a configuration folder.").arg(QDir::toNativeSeparators(result.folder));
    else if (const QString own = ConfigurationFiles::ownFile(result.folder, result.csvPath); !own.isEmpty())
        result.error =
            QStringLiteral("%1 is a file of the configuration %2, not a CSV file; nothing was written.")
                .arg(QDir::toNativeSeparators(own), QDir::toNativeSeparators(result.folder));
    return result;
}

QString TableFileArguments::listPath() const
{
    return CaseInsensitiveFile::find(folder, table == TableCsv::Table::Request
                                                 ? QStringLiteral("COB_Request.xml")
                                                 : QStringLiteral("COB_Setting.xml"));
}
