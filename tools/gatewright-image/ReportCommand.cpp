/*
 * Writes the report of a configuration folder as a PDF file. needsGuiApplication lets the program
 * decide, from the raw arguments, what kind of application object to create before run is called.
 * run then parses the options, refuses unsuitable paths, loads the language, collects the data
 * with an optional comparison and hands it to ReportPages. The tests of the arguments come before
 * the collecting, so a usage error costs no work and leaves the PDF path untouched.
 */
#include "ReportCommand.h"

#include "ConfigurationFiles.h"
#include "LanguageTable.h"
#include "NamedConfiguration.h"
#include "ReportData.h"
#include "ReportDocument.h"
#include "ReportPages.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace {

const char *const ReportHelp =
    "Usage: gatewright-image report [--language NAME] [--compare OTHER] DIR FILE.pdf\n"
    "\n"
    "Writes the report of the configuration folder DIR to FILE.pdf. The first page sums it up:\n"
    "name, folder, date and program version; the check's findings by severity and the estimated\n"
    "bus loads; whether the image in DIR/bin is this configuration's (the files are composed in\n"
    "memory and compared byte for byte); each file's modification time and SHA-256; a block to\n"
    "sign. Then the communication parameters, both tables with all columns, the findings and\n"
    "the image's checksum and record count.\n"
    "Pages are A4 landscape; every page names the configuration, the date, the image checksum\n"
    "and \"Page n of N\"; a table row is never split, and a table continued on a new page repeats\n"
    "its name and column titles.\n"
    "\n"
    "Options:\n"
    "  --language NAME   the texts of an installed language (\"Italiano\") or of a language\n"
    "                    file (FILE.lng); English by default\n"
    "  --compare OTHER   adds the differences between DIR's image and OTHER's, a configuration\n"
    "                    folder or an image folder (such as one read from the device), as\n"
    "                    'gatewright-image diff' finds them\n"
    "\n"
    "Exit codes: 0 written, 1 the file cannot be written, 2 usage error.\n";

// A language file named by its path, or by its language's name where the files are installed with
// the program.
QString languageFile(const QString &name)
{
    // A file named as such, whatever it is: its reader says why it cannot be used.
    if (name.endsWith(QStringLiteral(".lng"), Qt::CaseInsensitive) && QFileInfo(name).exists())
        return name;
    // The search starts from the program's folder, so the current directory does not matter, and
    // it needs an existing application object. LANGUAGE beside the program comes before the one
    // under ../share; the first file that exists is used.
    const QDir exe(QCoreApplication::applicationDirPath());
    for (const QString &folder : {exe.filePath(QStringLiteral("LANGUAGE")),
                                  exe.filePath(QStringLiteral("../share/gatewright/LANGUAGE"))}) {
        const QString path = LanguageTable::languageFilePath(folder, name);
        if (!path.isEmpty() && QFileInfo::exists(path))
            return path;
    }
    // An empty result means no such language is installed; run turns it into a usage error.
    return {};
}

} // namespace

// Call this before constructing the application object, because Qt reads QT_QPA_PLATFORM while
// constructing it. Setting the variable later would have no effect on the platform chosen.
bool ReportCommand::needsGuiApplication(int argc, char *argv[])
{
    // Only the first argument after the program name counts: "report --help" gives true, while
    // "check report" gives false. The argc test guards the access to argv[1].
    const bool report = argc > 1 && qstrcmp(argv[1], "report") == 0;
#ifndef Q_OS_WIN
    // The report needs fonts, never a screen: a platform asked for in the environment (xcb
    // without a display) would only stop the tool.
    if (report)
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    return report;
}

ReportCommand::ReportCommand(QTextStream &out, QTextStream &err) : m_out(out), m_err(err) {}

int ReportCommand::run(const QStringList &arguments)
{
    QStringList paths;
    QString languageName;
    QString compareWith;
    bool optionsEnded = false;
    // An index is used instead of a range loop because --language and --compare also consume the
    // argument after them.
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (optionsEnded || !argument.startsWith(u'-') || argument == u"-") {
            paths.append(NamedConfiguration::folder(argument));
        } else if (argument == u"--") {
            optionsEnded = true;
        } else if (argument == u"--help" || argument == u"-h") {
            m_out << ReportHelp;
            return Success;
        } else if (argument == u"--language" && i + 1 < arguments.size()) {
            // The condition above ensures that a next argument exists, so at(++i) stays in range.
            // The value is taken as it stands, even if it begins with a dash, and the loop then
            // goes on behind it.
            languageName = arguments.at(++i);
        } else if (argument == u"--compare" && i + 1 < arguments.size()) {
            compareWith = arguments.at(++i);
        } else {
            return usageError(QStringLiteral("unknown option \"%1\" for report.").arg(argument));
        }
    }
    // The order matters: the first path is the configuration folder, the second the PDF file. The
    // tests below rely on there being exactly two.
    if (paths.size() != 2)
        return usageError(QStringLiteral("report takes a configuration folder and a PDF file."));
    if (!QFileInfo(paths.first()).isDir())
        return usageError(
            QStringLiteral("%1 is not a configuration folder.").arg(QDir::toNativeSeparators(paths.first())));
    // Writing the PDF over one of the configuration's own files would destroy the input of the
    // report. The test has to come before anything is written; a non-empty answer is the file that
    // would be hit.
    if (const QString own = ConfigurationFiles::ownFile(paths.first(), paths.at(1)); !own.isEmpty())
        return usageError(
            QStringLiteral("%1 is a file of the configuration the report is made of; nothing was "
                           "written.")
                .arg(QDir::toNativeSeparators(own)));

    LanguageTable language;
    // The default texts are filled in first, so without --language the table is ready for use as
    // it is. A chosen language file is read into the same table afterwards.
    language.Fill_Default_Language();
    if (!languageName.isEmpty()) {
        const QString file = languageFile(languageName);
        if (file.isEmpty())
            return usageError(QStringLiteral("no installed language \"%1\".").arg(languageName));
        QString reason;
        // The reader explains a failure through reason, which becomes the usage message, so a bad
        // language file ends the run with 2 and no report is written.
        if (!language.Read_Language_File(file, &reason))
            return usageError(reason);
    }
    if (!compareWith.isEmpty() && !QFileInfo(compareWith).isDir())
        return usageError(QStringLiteral("%1 is not a folder.").arg(QDir::toNativeSeparators(compareWith)));
    // The time is taken once and passed in, giving the data a single date. The language must be
    // loaded by now, because collect receives it.
    ReportData data = ReportData::collect(paths.first(), language, QDateTime::currentDateTime());
    // Adds the comparison to the data already collected, so it must run before the pages are
    // written.
    if (!compareWith.isEmpty())
        data.compareWith(compareWith);
    // Trouble in reading the configuration is shown on the error stream but does not stop the
    // report, and the exit code can still be 0.
    for (const Finding &finding : data.configuration.readFindings)
        m_err << "gatewright-image: report: " << finding.text << '\n';
    // An empty string means the PDF was written; any other text is the reason it was not, and
    // gives exit code 1.
    const QString error = ReportPages::writePdf(data, language, paths.at(1));
    if (!error.isEmpty()) {
        m_err << "gatewright-image: " << error << '\n';
        return Failure;
    }
    // This line is taken from the language table, so it follows --language, whereas the error
    // messages built in this method are in English.
    m_out << language[ReportDocument::Saved].arg(QDir::toNativeSeparators(paths.at(1))) << '\n';
    return Success;
}

int ReportCommand::usageError(const QString &message)
{
    m_err << "gatewright-image: " << message << "\nTry 'gatewright-image report --help'.\n";
    return UsageError;
}
