/*
 * Replaces one table of a configuration folder with the rows of a CSV file. run parses the
 * arguments, teaches the CSV reader the column titles of the installed languages, reads the file
 * into memory and gathers the problems. The list file is written only after these steps have
 * passed, so an early return leaves the table as it was. Notes, problems and errors go to the
 * error stream; the output stream gets the help or the final row count.
 */
#include "ImportCommand.h"

#include "CobListFile.h"
#include "CobRequestTable.h"
#include "CobSettingTable.h"
#include "LanguageTable.h"
#include "TableFileCommand.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

namespace {

const char *const ImportHelp =
    "Usage: gatewright-image import DIR --request|--setting [--allow-empty] FILE.csv\n"
    "\n"
    "Replaces the COB Request (--request) or COB Setting (--setting) table of the configuration\n"
    "folder DIR with the rows of FILE.csv. The file may separate its fields by commas or\n"
    "semicolons; its header line names the columns by their titles (English or any installed\n"
    "language) or by the attribute names of the list file, in any order. Unknown columns are\n"
    "reported and ignored.\n"
    "\n"
    "The list file is written only when every row passes the editor's checks; otherwise every\n"
    "failure is listed with its line and column and nothing is written. A file without data rows\n"
    "(its header line only) is refused, as it would empty the table, unless --allow-empty is\n"
    "given.\n"
    "\n"
    "Exit codes: 0 written, 1 the file cannot be read or a row fails a check (nothing written),\n"
    "2 usage error.\n";

// The language files installed with the program, for the column titles of other languages.
QStringList languageFolders()
{
    // Both places are relative to the program's own folder, not the current one: LANGUAGE beside
    // it, or under ../share. An application object must exist before this call, as Qt takes the
    // path from it.
    const QDir exe(QCoreApplication::applicationDirPath());
    return {exe.filePath(QStringLiteral("LANGUAGE")),
            exe.filePath(QStringLiteral("../share/gatewright/LANGUAGE"))};
}

} // namespace

ImportCommand::ImportCommand(QTextStream &out, QTextStream &err) : m_out(out), m_err(err) {}

int ImportCommand::run(const QStringList &arguments)
{
    const TableFileArguments args = TableFileArguments::parse(QStringLiteral("import"), arguments, false);
    if (args.help) {
        m_out << ImportHelp;
        return Success;
    }
    // Tested after help, so a request for help is answered even if the parser also set an error.
    if (!args.error.isEmpty()) {
        m_err << "gatewright-image: " << args.error << "\nTry 'gatewright-image import --help'.\n";
        return UsageError;
    }
    LanguageTable english;
    english.Fill_Default_Language();
    TableCsv csv(args.table);
    // The titles must be known before importFile reads the header line, or a column titled in
    // another language would not be matched.
    for (const QString &folder : languageFolders())
        csv.acceptTitlesOfFolder(folder);
    // The row limit of the list file is passed in, so the reader knows it before anything is
    // written. The error here concerns the file as a whole; faults of single rows are collected
    // below.
    const TableCsv::Import import = csv.importFile(args.csvPath, CobListFile::MaxRows, english);
    const QString csvName = QDir::toNativeSeparators(args.csvPath);
    if (!import.error.isEmpty()) {
        m_err << "gatewright-image: " << csvName << ": " << import.error << '\n';
        return Failure;
    }
    // Notes are printed and the import goes on; they do not affect the exit code.
    for (const QString &note : import.notes)
        m_err << "gatewright-image: " << csvName << ": " << note << '\n';
    // The whole list is gathered before returning, so one run shows every failure instead of the
    // first one.
    const QList<TableCsv::Problem> problems = csv.allProblems(import, english);
    if (!problems.isEmpty()) {
        for (const TableCsv::Problem &problem : problems)
            m_err << "gatewright-image: " << csvName << ": " << csv.problemText(problem, english) << '\n';
        m_err << "gatewright-image: nothing written.\n";
        return Failure;
    }
    // An empty file has no failing rows and would pass the checks above, hence this separate test
    // before the write.
    if (import.rows.isEmpty() && !args.allowEmpty)
        return refuseEmpty(csvName);
    // The format must belong to the same table that the reader was built for, so both follow
    // args.table.
    const CobListFormat format =
        args.table == TableCsv::Table::Request ? CobRequestTable::format() : CobSettingTable::format();
    // A returned value is an error here; an empty optional means the file was written.
    if (const std::optional<CellError> error = CobListFile::write(args.listPath(), format, import.rows)) {
        m_err << "gatewright-image: " << error->message << '\n';
        return Failure;
    }
    m_out << QStringLiteral("%1 rows written to %2\n")
                 .arg(QString::number(import.rows.size()), QDir::toNativeSeparators(args.listPath()));
    return Success;
}

int ImportCommand::refuseEmpty(const QString &csvName)
{
    m_err << "gatewright-image: " << csvName
          << ": no data rows, only a header line; the table was not changed (--allow-empty empties it on "
             "purpose).\n";
    return Failure;
}
