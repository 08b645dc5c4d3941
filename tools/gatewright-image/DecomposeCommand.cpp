/*
 * Rebuilds a configuration from an image folder and writes it to an output folder. run works in
 * stages: parse the arguments, read both banks, decompose them in memory, then write the files. A
 * stage that fails returns before the write, which is why the refusals and approximations are
 * judged first. Usage errors return 2 and point to the help, other failures return 1 with optional
 * detail lines, and both go to the error stream.
 */
#include "DecomposeCommand.h"

#include "CommandArguments.h"
#include "ConfigurationFiles.h"
#include "ImageDecomposer.h"
#include "ImageSource.h"

#include <QDir>
#include <QTextStream>

namespace {

constexpr int Success = 0;
constexpr int Failure = 1;
constexpr int UsageError = 2;

QString plural(int count, const char *one, const char *many)
{
    // Only a count of exactly 1 takes the singular: 0 gives "0 request rows", 1 gives "1 request
    // row".
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? one : many));
}

} // namespace

const char *DecomposeCommand::help()
{
    return "Usage: gatewright-image decompose [--force] [--lenient] IMAGE_DIR OUT_DIR\n"
           "\n"
           "Reads bank1.bin and bank2.bin of IMAGE_DIR (or of IMAGE_DIR/bin; names without regard\n"
           "to case) and writes the configuration that composes to them into OUT_DIR: ParGen.xml,\n"
           "COB_Request.xml and COB_Setting.xml, as the editors write them, and an empty bin folder.\n"
           "Read requests (functions 1 to 4) become COB Request rows, write requests (5, 6, 15,\n"
           "16) COB Setting rows, in image order. Composing OUT_DIR gives the same image again.\n"
           "\n"
           "An image cannot keep the mnemonics (written empty) nor the notation of numbers\n"
           "(COB-IDs are written in hexadecimal, other numbers in decimal).\n"
           "\n"
           "Options:\n"
           "  --force    replace configuration files that already exist in OUT_DIR\n"
           "  --lenient  write a value that no list entry gives (a CAN bit rate outside the list,\n"
           "             for example) as the nearest entry, and say so, instead of failing\n"
           "\n"
           "Exits with 1, writing nothing, when the image cannot have been composed (wrong size,\n"
           "checksum, record count, reserved bytes that are not zero, an unknown function code;\n"
           "each named with its offset), when a value has no list entry (unless --lenient), or when\n"
           "OUT_DIR already holds configuration files (unless --force). 2: usage error.\n";
}

DecomposeCommand::DecomposeCommand(QTextStream &out, QTextStream &err) : m_out(out), m_err(err) {}

int DecomposeCommand::run(const QStringList &arguments)
{
    // The flags listed here are the ones parse accepts; a new option must be added to this list,
    // or it comes back as unknownOption.
    const CommandArguments parsed =
        CommandArguments::parse(arguments, {QStringLiteral("--force"), QStringLiteral("--lenient")});
    // Help is tested before the unknown option, so it wins wherever it stands among the options.
    // The comma operator writes the text first and then yields Success as the return value.
    if (parsed.help)
        return m_out << help(), Success;
    if (!parsed.unknownOption.isEmpty())
        return usageError(QStringLiteral("unknown option \"%1\" for decompose.").arg(parsed.unknownOption));
    const QStringList &paths = parsed.paths;
    const bool force = parsed.flags.contains(QStringLiteral("--force"));
    const bool lenient = parsed.flags.contains(QStringLiteral("--lenient"));
    if (paths.size() != 2)
        return usageError(QStringLiteral("decompose takes an image folder and an output folder."));

    // The banks come back together with an error text, so a failed read ends here before the
    // decomposer sees any bytes.
    const ImageSource::Image image = ImageSource::readImageFolder(paths.at(0));
    if (!image.ok())
        return failure(image.error);
    // The result holds a configuration only when the image was accepted; it must be tested before
    // it is dereferenced for the write below. Otherwise the refusals say why, one per line.
    const ImageDecomposer::Result result = ImageDecomposer::decompose(image.bank1, image.bank2);
    if (!result.configuration)
        return failure(
            QStringLiteral("%1 cannot have been composed from a configuration; nothing was written:")
                .arg(QDir::toNativeSeparators(paths.at(0))),
            result.refusals);
    // Approximations do not stop the decomposer, so the decision falls here, while the output
    // folder is still untouched. With --lenient the same texts are printed after the write
    // instead.
    if (!lenient && !result.approximations.isEmpty())
        return failure(QStringLiteral("some values have no entry in the editors' lists; nothing was written "
                                      "(--lenient writes the nearest entry):"),
                       result.approximations);
    // The force flag is passed on because the check for existing files belongs to the writer. An
    // empty string means success.
    const QString error = ConfigurationFiles::write(paths.at(1), *result.configuration, force);
    if (!error.isEmpty())
        return failure(error);

    // The three texts are filled in by one arg call, so a "%1" inside the output path is not taken
    // for a placeholder, as it could be with chained calls.
    m_out << QStringLiteral("Decomposed %1 and %2 into %3\n")
                 .arg(plural(result.requestRecords, "request row", "request rows"),
                      plural(result.settingRecords, "setting row", "setting rows"),
                      QDir::toNativeSeparators(paths.at(1)));
    for (const QString &text : result.approximations)
        m_out << "Approximated: " << text << '\n';
    // Warnings go to the error stream but leave the exit code at 0, since the configuration has
    // been written by now.
    for (const QString &text : result.warnings)
        m_err << "gatewright-image: warning: " << text << '\n';
    for (const QString &text : ImageDecomposer::notRecoverable())
        m_out << "Not recovered: " << text << '\n';
    return Success;
}

int DecomposeCommand::usageError(const QString &message)
{
    m_err << "gatewright-image: " << message << "\nTry 'gatewright-image decompose --help'.\n";
    return UsageError;
}

// The message comes first and each detail follows on its own indented line; callers without
// details get the message alone.
int DecomposeCommand::failure(const QString &message, const QStringList &details)
{
    m_err << "gatewright-image: " << message << '\n';
    for (const QString &detail : details)
        m_err << "  " << detail << '\n';
    return Failure;
}
