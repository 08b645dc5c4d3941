/*
 * Writes one table of a configuration folder to a CSV file. run() parses the arguments, reads the
 * list file in the format of the chosen table, cuts the rows to those that count as saved and
 * hands them to TableCsv. Each step returns early with a message and its exit code when it fails,
 * so the CSV file is not touched before the list has been read.
 */
#include "ExportCommand.h"

#include "CobListFile.h"
#include "CobRequestTable.h"
#include "CobSettingTable.h"
#include "LanguageTable.h"
#include "TableFileCommand.h"

#include <QDir>
#include <QTextStream>

namespace {

const char *const ExportHelp =
    "Usage: gatewright-image export DIR --request|--setting [--semicolon] FILE.csv\n"
    "\n"
    "Writes the COB Request (--request) or COB Setting (--setting) table of the configuration\n"
    "folder DIR to FILE.csv for a spreadsheet: UTF-8, a header line of the column titles, one\n"
    "line per row with the cells as the editor shows them. The fields are separated by commas,\n"
    "or by semicolons with --semicolon (for spreadsheets that write a decimal comma).\n"
    "\n"
    "Exit codes: 0 success, 1 the table cannot be read or the file cannot be written, 2 usage error.\n";

} // namespace

// Only references are kept, so both streams must outlive the command.
ExportCommand::ExportCommand(QTextStream &out, QTextStream &err) : m_out(out), m_err(err) {}

int ExportCommand::run(const QStringList &arguments)
{
    const TableFileArguments args = TableFileArguments::parse(QStringLiteral("export"), arguments, true);
    // Help is tested before the error, so a request for help ends with 0 even if the parser also
    // reported an error.
    if (args.help) {
        m_out << ExportHelp;
        return Success;
    }
    if (!args.error.isEmpty()) {
        m_err << "gatewright-image: " << args.error << "\nTry 'gatewright-image export --help'.\n";
        return UsageError;
    }
    const CobListFormat format =
        args.table == TableCsv::Table::Request ? CobRequestTable::format() : CobSettingTable::format();
    const CobListFile::ReadResult list = CobListFile::read(args.listPath(), format);
    if (!list.error.isEmpty()) {
        m_err << "gatewright-image: " << list.error << '\n';
        return Failure;
    }
    // The table is filled before its two uses: exportFile() receives it, and the closing message
    // is looked up in it.
    LanguageTable english;
    english.Fill_Default_Language();
    // savedRowCount() decides how many leading rows go out: if it gives 12 for a longer list, rows
    // 1 to 12 are exported and the message says 12.
    const TableRows rows = list.rows.mid(0, CobListFile::savedRowCount(list.rows));
    const QString error =
        TableCsv(args.table)
            .exportFile(args.csvPath, rows, english, args.semicolon ? QChar(u';') : QChar(u','));
    if (!error.isEmpty()) {
        m_err << "gatewright-image: " << error << '\n';
        return Failure;
    }
    m_out << english[TableCsv::RowsExported].arg(QString::number(rows.size()),
                                                 QDir::toNativeSeparators(args.csvPath))
          << '\n';
    return Success;
}
