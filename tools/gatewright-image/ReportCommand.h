#pragma once

#include <QStringList>

class QTextStream;

// gatewright-image report [--language NAME] DIR FILE.pdf: the report of a configuration folder as
// a PDF file.
class ReportCommand {
public:
    enum ExitCode { Success = 0, Failure = 1, UsageError = 2 };

    // The report lays text out in fonts, which needs a GUI application (it opens no window): true
    // when the command line asks for a report. Chooses the offscreen platform on systems where the
    // default one needs a display.
    static bool needsGuiApplication(int argc, char *argv[]);

    ReportCommand(QTextStream &out, QTextStream &err);
    // The arguments after the command's name. Returns the exit code.
    int run(const QStringList &arguments);

private:
    int usageError(const QString &message);

    QTextStream &m_out;
    QTextStream &m_err;
};
