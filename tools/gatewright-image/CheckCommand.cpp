/*
 * Checks one configuration folder and turns the result into output and an exit code. run reads the
 * arguments, hands the folder and a default language table to ConfigurationCheck, then prints the
 * report as text lines or as one JSON document. Both forms come from the same CheckReport, and
 * exitCode looks at that report alone, so --json does not change the code returned. Results and
 * help go to the output stream, usage errors to the error stream.
 */
#include "CheckCommand.h"

#include "ConfigurationCheck.h"
#include "LanguageTable.h"
#include "NamedConfiguration.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace {

const char *const Help =
    "Usage: gatewright-image check [--json] DIR\n"
    "\n"
    "Checks the configuration folder DIR and lists every problem at once, one per line:\n"
    "severity, place (file:row:column, or file:parameter), rule code and text; then a summary\n"
    "with the estimated Modbus cycle, the serial line's and the CAN bus's load.\n"
    "Nothing is written.\n"
    "\n"
    "Options:\n"
    "  --json   print JSON instead of text\n"
    "\n"
    "Exit codes: 0 no error or warning, 1 errors, 4 warnings only, 2 usage error.\n";

// Picks the place in a fixed order: no file name gives "configuration", a parameter wins over a
// row, and a row counts only above 0. With file name F, no parameter, row 3 and column 2 the
// result is "F:3:2"; with row 0 it is just "F".
QString placeText(const Finding &finding)
{
    const QString file = Finding::fileName(finding.file);
    if (file.isEmpty())
        return QStringLiteral("configuration");
    if (!finding.parameter.isEmpty())
        return file + u':' + finding.parameter;
    if (finding.row > 0)
        return QStringLiteral("%1:%2:%3").arg(file).arg(finding.row).arg(finding.column);
    return file;
}

// Keeps the parts of the place as separate members where placeText chooses among them. The keys
// are the same for every finding, so a script sees row 0 or an empty parameter rather than a
// missing key.
QJsonObject findingJson(const Finding &finding)
{
    return {{"severity", Finding::severityWord(finding.severity)},
            {"file", Finding::fileName(finding.file)},
            {"row", finding.row},
            {"column", finding.column},
            {"parameter", finding.parameter},
            {"rule", finding.rule},
            {"text", finding.text}};
}

QByteArray reportJson(const QString &folder, const CheckReport &report, const LanguageTable &language)
{
    QJsonArray findings;
    // An array keeps the order of the report, so JSON and text list the findings in the same
    // sequence.
    for (const Finding &finding : report.findings)
        findings.append(findingJson(finding));
    const QJsonObject summary{{"errors", report.count(Finding::Severity::Error)},
                              {"warnings", report.count(Finding::Severity::Warning)},
                              {"notes", report.count(Finding::Severity::Note)},
                              {"modbusCycleMs", report.modbusCycleMs},
                              {"serialLinePercent", report.serialLoadPercent},
                              {"canLoadPercent", report.canLoadPercent},
                              {"text", report.summary(language)}};
    const QJsonObject root{
        {"folder", QDir::toNativeSeparators(folder)}, {"findings", findings}, {"summary", summary}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

int exitCode(const CheckReport &report)
{
    // Errors are tested first because a report can hold both kinds: 1 error with 5 warnings gives
    // 1, while 0 errors with 2 warnings gives 4. Notes alone give 0.
    if (report.count(Finding::Severity::Error) > 0)
        return CheckCommand::Errors;
    if (report.count(Finding::Severity::Warning) > 0)
        return CheckCommand::WarningsOnly;
    return CheckCommand::Clean;
}

} // namespace

const char *CheckCommand::help()
{
    return Help;
}

CheckCommand::CheckCommand(QTextStream &out, QTextStream &err) : m_out(out), m_err(err) {}

int CheckCommand::run(const QStringList &arguments)
{
    bool json = false;
    bool optionsEnded = false;
    QStringList folders;
    for (const QString &argument : arguments) {
        if (optionsEnded || !argument.startsWith(u'-')) {
            folders.append(NamedConfiguration::folder(argument));
        } else if (argument == u"--") {
            optionsEnded = true;
        } else if (argument == u"--help" || argument == u"-h") {
            // Help ends the run at once: an unknown option before it is still reported as an
            // error, while arguments after it are not looked at.
            m_out << Help;
            return Clean;
        } else if (argument == u"--json") {
            json = true;
        } else {
            return usageError(QStringLiteral("unknown option \"%1\" for check.").arg(argument));
        }
    }
    // Counted after the loop, so an unknown option is reported ahead of a missing or surplus
    // folder.
    if (folders.size() != 1)
        return usageError(QStringLiteral("check takes one configuration folder."));
    const QString folder = folders.first();
    if (!QFileInfo(folder).isDir())
        return usageError(
            QStringLiteral("%1 is not a configuration folder.").arg(QDir::toNativeSeparators(folder)));

    LanguageTable language;
    language.Fill_Default_Language();
    const CheckReport report = ConfigurationCheck::checkFolder(folder, language);
    if (json) {
        m_out << reportJson(folder, report, language);
    } else {
        // Line breaks inside a finding's text become spaces, which keeps the promise of one
        // finding per line for tools that read the output line by line.
        for (const Finding &finding : report.findings)
            m_out << Finding::severityWord(finding.severity) << ' ' << placeText(finding) << ' '
                  << finding.rule << ' ' << QString(finding.text).replace(u'\n', u' ') << '\n';
        m_out << report.summary(language) << '\n';
    }
    return exitCode(report);
}

int CheckCommand::usageError(const QString &message)
{
    m_err << "gatewright-image: " << message << "\nTry 'gatewright-image check --help'.\n";
    return UsageError;
}
