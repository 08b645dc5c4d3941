/*
 * Dispatches the gatewright-image command line and carries out compose and dump itself. run looks
 * at the first argument: the other six commands get the remaining arguments and the same two
 * streams, and their exit code is returned unchanged. For compose and dump it parses the options
 * here and then calls the method of that name with the paths. Results go to the output stream and
 * complaints to the error stream, with usageError giving 2 and failure giving 1.
 */
#include "ImageTool.h"

#include "CheckCommand.h"
#include "DecomposeCommand.h"
#include "DiffCommand.h"
#include "DumpJson.h"
#include "DumpText.h"
#include "ExportCommand.h"
#include "ImageComposer.h"
#include "ImageInspection.h"
#include "ImageSource.h"
#include "ImportCommand.h"
#include "NamedConfiguration.h"
#include "ReportCommand.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <optional>

namespace {

const char *const ProgramName = "gatewright-image";

const char *const GeneralHelp =
    "Usage: gatewright-image compose DIR\n"
    "       gatewright-image dump [--json] DIR\n"
    "       gatewright-image dump [--json] BANK1 [BANK2]\n"
    "       gatewright-image decompose [--force] [--lenient] IMAGE_DIR OUT_DIR\n"
    "       gatewright-image diff [--json] A B\n"
    "       gatewright-image check [--json] DIR\n"
    "       gatewright-image export DIR --request|--setting [--semicolon] FILE.csv\n"
    "       gatewright-image import DIR --request|--setting FILE.csv\n"
    "       gatewright-image report [--language NAME] [--compare OTHER] DIR FILE.pdf\n"
    "       gatewright-image [COMMAND] --help\n"
    "       gatewright-image --version\n"
    "\n"
    "Composes and inspects the configuration image of a CAN / Modbus master converter.\n"
    "\n"
    "Commands:\n"
    "  compose DIR         compose the image of the configuration folder DIR, exactly as\n"
    "                      \"Update Device\" does, into DIR/bin/bank1.bin and DIR/bin/bank2.bin\n"
    "  dump DIR            show the image in DIR/bin\n"
    "  dump BANK1 [BANK2]  show the given image files\n"
    "  decompose IMAGE_DIR OUT_DIR\n"
    "                      write the configuration that composes to the image of IMAGE_DIR\n"
    "  diff A B            show how two configurations or images differ (exit 1 when they do)\n"
    "  check DIR           list every problem of the configuration folder DIR and\n"
    "                      estimate the load of both buses (exit 1 errors, 4 warnings)\n"
    "  export DIR --request|--setting FILE.csv\n"
    "                      write a table of the configuration folder DIR as CSV\n"
    "  import DIR --request|--setting FILE.csv\n"
    "                      replace a table of DIR with the rows of a CSV file, when all pass\n"
    "                      the editor's checks\n"
    "  report DIR FILE.pdf write the report of the configuration folder DIR as a PDF file\n"
    "\n"
    "Exit status:\n"
    "  0  success; diff: the two give the same image; check: no error or warning\n"
    "  1  an error; diff: the two differ; check: errors found\n"
    "  2  usage error; diff: also a folder that cannot be read or composed\n"
    "  4  check: warnings only\n";

const char *const ComposeHelp =
    "Usage: gatewright-image compose DIR\n"
    "\n"
    "Reads ParGen.xml, COB_Request.xml and COB_Setting.xml from the configuration folder DIR\n"
    "(a missing file counts as empty) and writes DIR/bin/bank1.bin and DIR/bin/bank2.bin,\n"
    "creating DIR/bin when missing. Prints one summary line.\n"
    "On an error (an unreadable file, a row value that is not a number, more than 1024 rows)\n"
    "prints the error, leaves both files as they were and exits with 1.\n";

const char *const DumpHelp =
    "Usage: gatewright-image dump [--json] DIR\n"
    "       gatewright-image dump [--json] BANK1 [BANK2]\n"
    "\n"
    "Shows every field of bank1 and every record of bank2. DIR is a configuration folder\n"
    "(its bin folder is read) or a folder holding bank1.bin and bank2.bin.\n"
    "\n"
    "Options:\n"
    "  --json   print JSON instead of text\n"
    "\n"
    "Exits with 1 when a file cannot be read, bank1 is not 2048 bytes, its checksum is wrong,\n"
    "bank2 is not a whole number of 32-byte records, or the record counts disagree.\n";

bool isHelp(const QString &argument)
{
    return argument == u"--help" || argument == u"-h";
}

// The bin folder of a configuration folder, or the folder itself when it holds the images.
QString imageFolder(const QString &folder)
{
    // A bin subfolder wins even when bank1.bin also lies directly in the folder. The folder itself
    // is used only when it has no bin and does hold bank1.bin; with neither, the answer is still
    // DIR/bin, so a later read error names the usual place.
    const QDir dir(folder);
    if (!QFileInfo(dir.filePath(QStringLiteral("bin"))).isDir() &&
        QFileInfo::exists(dir.filePath(QStringLiteral("bank1.bin"))))
        return folder;
    return dir.filePath(QStringLiteral("bin"));
}

} // namespace

ImageTool::ImageTool(QTextStream &out, QTextStream &err) : m_out(out), m_err(err) {}

int ImageTool::run(const QStringList &arguments)
{
    // This test must stay first, because first() on an empty list is not allowed.
    if (arguments.isEmpty())
        return usageError(QStringLiteral("a command is missing."));
    // Help is recognised here only as the first argument; after a command name it is left to that
    // command, which has its own text.
    if (isHelp(arguments.first())) {
        m_out << GeneralHelp;
        return Success;
    }
    const QString command = arguments.first();
    // mid(1) drops the command's name, as these classes expect only what follows it. Each object
    // lives for this one call and borrows the streams.
    if (command == u"decompose")
        return DecomposeCommand(m_out, m_err).run(arguments.mid(1));
    if (command == u"diff")
        return DiffCommand(m_out, m_err).run(arguments.mid(1));
    if (command == u"check")
        return CheckCommand(m_out, m_err).run(arguments.mid(1));
    if (command == u"export")
        return ExportCommand(m_out, m_err).run(arguments.mid(1));
    if (command == u"import")
        return ImportCommand(m_out, m_err).run(arguments.mid(1));
    if (command == u"report")
        return ReportCommand(m_out, m_err).run(arguments.mid(1));
    // Unknown names are refused before any option is read, so the code below can treat a command
    // that is not compose as dump.
    if (command != u"compose" && command != u"dump")
        return usageError(QStringLiteral("unknown command \"%1\".").arg(command));

    bool json = false;
    bool optionsEnded = false;
    QStringList paths;
    for (const QString &argument : arguments.mid(1)) {
        // Once "--" has been seen, an argument such as "--json" is a path, which allows file names
        // that begin with a dash. A lone "-" counts as a path as well.
        if (optionsEnded || !argument.startsWith(u'-') || argument == u"-") {
            paths.append(NamedConfiguration::folder(argument));
        } else if (argument == u"--") {
            optionsEnded = true;
        } else if (isHelp(argument)) {
            m_out << (command == u"compose" ? ComposeHelp : DumpHelp);
            return Success;
        } else if (argument == u"--json" && command == u"dump") {
            // Accepted for dump only; "compose --json" falls through to the unknown option error.
            json = true;
        } else {
            return usageError(QStringLiteral("unknown option \"%1\" for %2.").arg(argument, command));
        }
    }
    // The number of paths is not checked in the loop but in the two methods, since compose takes
    // exactly one and dump one or two.
    return command == u"compose" ? compose(paths) : dump(paths, json);
}

int ImageTool::compose(const QStringList &paths)
{
    if (paths.size() != 1)
        return usageError(QStringLiteral("compose takes one configuration folder."));
    // The composer reads the folder and writes both bank files; this method only reports the
    // outcome. The paths, sizes and checksum in the summary come from its result and are not
    // worked out again here.
    const ImageResult result = ImageComposer::composeConfiguration(paths.first());
    if (!result.ok)
        return failure(result.error);
    // One arg call with six strings fills the placeholders in a single pass, so a percent sign in
    // a path cannot disturb the later ones. The numbers are turned into strings because this form
    // of arg takes strings.
    m_out << QStringLiteral("Composed %1 records: %2 (%3 bytes, checksum %4), %5 (%6 bytes)\n")
                 .arg(QString::number(result.records), QDir::toNativeSeparators(result.bank1Path),
                      QString::number(result.bank1Bytes), QString::number(result.checksum),
                      QDir::toNativeSeparators(result.bank2Path), QString::number(result.bank2Bytes));
    return Success;
}

// Settles the two bank paths first, then reads, inspects and prints. A folder stands for both
// files, while a single file path gives a dump of bank1 alone.
int ImageTool::dump(const QStringList &paths, bool json)
{
    if (paths.isEmpty() || paths.size() > 2)
        return usageError(QStringLiteral("dump takes a folder, or a bank1 file and an optional bank2 file."));
    QString bank1Path = paths.first();
    // value(1) yields an empty string when there is no second path, where at(1) would be out of
    // range. The empty path later means that no bank2 was asked for.
    QString bank2Path = paths.value(1);
    // Only the first path decides between the folder form and the file form. A folder followed by
    // a second path is refused, since both bank paths are derived from the folder and the second
    // would be ignored.
    if (QFileInfo(bank1Path).isDir()) {
        if (paths.size() == 2)
            return usageError(QStringLiteral("dump takes either a folder or image files, not both."));
        const QDir folder(imageFolder(bank1Path));
        // The folder form sets both paths, so there bank2 is required: if it cannot be read, the
        // dump fails.
        bank1Path = folder.filePath(QStringLiteral("bank1.bin"));
        bank2Path = folder.filePath(QStringLiteral("bank2.bin"));
    }

    QString error;
    const std::optional<QByteArray> bank1 = ImageSource::readBank(bank1Path, 1, error);
    if (!bank1)
        return failure(error);
    // Stays without a value when no bank2 path was given, which tells the inspection that the bank
    // is absent rather than present with zero bytes.
    std::optional<QByteArray> bank2;
    if (!bank2Path.isEmpty()) {
        bank2 = ImageSource::readBank(bank2Path, 2, error);
        if (!bank2)
            return failure(error);
    }

    // Problems in the content do not stop the dump. The fields are still printed, so a damaged
    // image can be looked at, and the problems follow on the error stream.
    const ImageInspection image = ImageInspection::inspect(*bank1, bank2);
    if (json)
        m_out << DumpJson::format(image, bank1Path, bank2Path);
    else
        m_out << DumpText::format(image, bank1Path, bank2Path);
    // The stream buffers its text. Flushing here puts the dump ahead of the problem lines when
    // both streams end on the same terminal.
    m_out.flush();
    for (const QString &problem : image.problems)
        m_err << ProgramName << ": " << problem << '\n';
    // An image with problems gives 1 even though it was printed in full, so a script can rely on
    // the exit code without reading the messages.
    return image.ok() ? Success : Failure;
}

int ImageTool::usageError(const QString &message)
{
    m_err << ProgramName << ": " << message << "\nTry 'gatewright-image --help'.\n";
    return UsageError;
}

// For errors met while doing the work. Unlike usageError it gives no hint to the help, as the
// command line itself was accepted.
int ImageTool::failure(const QString &message)
{
    m_err << ProgramName << ": " << message << '\n';
    return Failure;
}
