#include "ReportCommand.h"

#include "ConfigurationFiles.h"
#include "LanguageTable.h"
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
    "Usage: gatewright-image report [--language NAME] DIR FILE.pdf\n"
    "\n"
    "Writes the report of the configuration folder DIR to FILE.pdf: its name, folder, the date\n"
    "and the program's version; the communication parameters; both tables with all columns; the\n"
    "check's findings and bus estimates; the image's checksum and record count when DIR/bin holds\n"
    "a composed image (with a note when it is older than the configuration files).\n"
    "Pages are A4 landscape and numbered; the tables' title rows repeat on each page.\n"
    "\n"
    "Options:\n"
    "  --language NAME   the texts of an installed language (\"Italiano\") or of a language\n"
    "                    file (FILE.lng); English by default\n"
    "\n"
    "Exit codes: 0 written, 1 the file cannot be written, 2 usage error.\n";

// A language file named by its path, or by its language's name where the files are installed with
// the program.
QString languageFile(const QString &name)
{
    // A file named as such, whatever it is: its reader says why it cannot be used.
    if (name.endsWith(QStringLiteral(".lng"), Qt::CaseInsensitive) && QFileInfo(name).exists())
        return name;
    const QDir exe(QCoreApplication::applicationDirPath());
    for (const QString &folder : {exe.filePath(QStringLiteral("LANGUAGE")),
                                  exe.filePath(QStringLiteral("../share/gatewright/LANGUAGE"))}) {
        const QString path = LanguageTable::languageFilePath(folder, name);
        if (!path.isEmpty() && QFileInfo::exists(path))
            return path;
    }
    return {};
}

} // namespace

bool ReportCommand::needsGuiApplication(int argc, char *argv[])
{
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
    bool optionsEnded = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (optionsEnded || !argument.startsWith(u'-') || argument == u"-") {
            paths.append(argument);
        } else if (argument == u"--") {
            optionsEnded = true;
        } else if (argument == u"--help" || argument == u"-h") {
            m_out << ReportHelp;
            return Success;
        } else if (argument == u"--language" && i + 1 < arguments.size()) {
            languageName = arguments.at(++i);
        } else {
            return usageError(QStringLiteral("unknown option \"%1\" for report.").arg(argument));
        }
    }
    if (paths.size() != 2)
        return usageError(QStringLiteral("report takes a configuration folder and a PDF file."));
    if (!QFileInfo(paths.first()).isDir())
        return usageError(
            QStringLiteral("%1 is not a configuration folder.").arg(QDir::toNativeSeparators(paths.first())));
    if (const QString own = ConfigurationFiles::ownFile(paths.first(), paths.at(1)); !own.isEmpty())
        return usageError(
            QStringLiteral("%1 is a file of the configuration the report is made of; nothing was "
                           "written.")
                .arg(QDir::toNativeSeparators(own)));

    LanguageTable language;
    language.Fill_Default_Language();
    if (!languageName.isEmpty()) {
        const QString file = languageFile(languageName);
        if (file.isEmpty())
            return usageError(QStringLiteral("no installed language \"%1\".").arg(languageName));
        QString reason;
        if (!language.Read_Language_File(file, &reason))
            return usageError(reason);
    }
    const ReportData data = ReportData::collect(paths.first(), language, QDateTime::currentDateTime());
    for (const Finding &finding : data.configuration.readFindings)
        m_err << "gatewright-image: report: " << finding.text << '\n';
    const QString error = ReportPages::writePdf(data, language, paths.at(1));
    if (!error.isEmpty()) {
        m_err << "gatewright-image: " << error << '\n';
        return Failure;
    }
    m_out << language[ReportDocument::Saved].arg(QDir::toNativeSeparators(paths.at(1))) << '\n';
    return Success;
}

int ReportCommand::usageError(const QString &message)
{
    m_err << "gatewright-image: " << message << "\nTry 'gatewright-image report --help'.\n";
    return UsageError;
}
