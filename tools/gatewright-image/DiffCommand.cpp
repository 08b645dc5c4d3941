/*
 * Compares two configurations or images by the image they stand for. Both sides are loaded into a
 * pair of banks, whether they were composed from a configuration folder or read as they are, so
 * the comparison needs no knowledge of where they came from. The list of differences feeds the
 * report and also decides the exit code.
 */
#include "DiffCommand.h"

#include "CommandArguments.h"
#include "DiffReport.h"
#include "ImageDiff.h"
#include "ImageSource.h"

#include <QTextStream>

namespace {

// A difference is a normal result with a code of its own, so a script can tell it from a failure:
// 0 and 1 are answers, 2 means that no comparison took place.
constexpr int Same = 0;
constexpr int Different = 1;
constexpr int Trouble = 2;

} // namespace

const char *DiffCommand::help()
{
    return "Usage: gatewright-image diff [--json] A B\n"
           "\n"
           "Shows how A and B differ. Each is a configuration folder (composed in memory as \"Update\n"
           "Device\" would, nothing is written) or an image folder holding bank1.bin and bank2.bin;\n"
           "any mix is fine.\n"
           "General parameters are compared by name with both values; rows are matched by COB-ID\n"
           "and frame format and listed as added, removed or changed (the fields, both values), and\n"
           "rows that changed place are noted. Mnemonics and the notation of numbers are not part\n"
           "of the image and are not compared.\n"
           "\n"
           "Options:\n"
           "  --json   print JSON with the same content\n"
           "\n"
           "Exit codes: 0 A and B give the same image, 1 they differ, 2 usage error or a folder\n"
           "that cannot be read or composed.\n";
}

DiffCommand::DiffCommand(QTextStream &out, QTextStream &err) : m_out(out), m_err(err) {}

int DiffCommand::run(const QStringList &arguments)
{
    const CommandArguments parsed = CommandArguments::parse(arguments, {QStringLiteral("--json")});
    // The comma operator prints the help and returns Same, which here only means exit code 0.
    if (parsed.help)
        return m_out << help(), Same;
    if (!parsed.unknownOption.isEmpty())
        return trouble(QStringLiteral("unknown option \"%1\" for diff.").arg(parsed.unknownOption), true);
    const QStringList &paths = parsed.paths;
    const bool json = parsed.flags.contains(QStringLiteral("--json"));
    if (paths.size() != 2)
        return trouble(QStringLiteral("diff takes two folders."), true);

    // The sides are loaded in turn and the first failure ends the run, so when neither can be read
    // only the first one's error is shown.
    const ImageSource::Image a = ImageSource::load(paths.at(0));
    if (!a.ok())
        return trouble(a.error, false);
    const ImageSource::Image b = ImageSource::load(paths.at(1));
    if (!b.ok())
        return trouble(b.error, false);
    const QList<ImageDifference> differences = ImageDiff::compare(a.bank1, a.bank2, b.bank1, b.bank2);
    // The composed flags tell the report which sides were built from a configuration folder.
    const DiffReport report{paths.at(0), a.composed, paths.at(1), b.composed, differences};
    m_out << (json ? report.json() : report.text());
    // The exit code follows the list itself, so it is the same for text and JSON.
    return differences.isEmpty() ? Same : Different;
}

// Wrong calls and unreadable folders share the exit code 2. The usage flag only adds the pointer
// to --help, which would be no use for a folder that fails to load.
int DiffCommand::trouble(const QString &message, bool usage)
{
    m_err << "gatewright-image: " << message << '\n';
    if (usage)
        m_err << "Try 'gatewright-image diff --help'.\n";
    return Trouble;
}
