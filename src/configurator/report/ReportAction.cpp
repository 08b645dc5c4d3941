/*
 * Turns the open configuration into a report, as a PDF file or on a printer. run asks for the
 * output first, then whether to add a comparison with the last device read, and passes both
 * answers to savePdf or print. These ask for their path or printer before collect reads the
 * configuration folder, so a cancelled dialog costs no reading.
 */
#include "ReportAction.h"

#include "ConfiguratorState.h"
#include "FileDialog.h"
#include "MessageBox.h"
#include "ReportData.h"
#include "ReportDocument.h"
#include "ReportPages.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>

namespace {

// Reading the files and checking them may take a moment on a large configuration.
class BusyCursor {
public:
    // Qt keeps override cursors on a stack, so each set needs one restore. The destructor gives it
    // on every way out of the scope, and a copy would restore twice, hence the deleted copy
    // operations.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

ReportData collect(const ConfiguratorState &state, bool compareWithDevice)
{
    ReportData data =
        ReportData::collect(state.Path_Configuration, state.Lang_Table, QDateTime::currentDateTime());
    if (compareWithDevice)
        data.compareWith(state.Path_Device_Read);
    return data;
}

// After a read from the device into another configuration, the report may list how the open
// configuration differs from what the device holds.
bool offerComparison(QWidget *parent, const ConfiguratorState &state)
{
    // No question is asked when nothing was read, when the folder read has gone, or when it is the
    // open configuration itself. cleanPath makes "/data/plant/" and "/data/plant" compare equal.
    const QString read = state.Path_Device_Read;
    if (read.isEmpty() || !QFileInfo(read).isDir() ||
        QDir::cleanPath(read) == QDir::cleanPath(state.Path_Configuration))
        return false;
    return MessageBox::confirm(parent, state.Lang_Table[ReportDocument::CompareWithRead].arg(
                                           QFileInfo(QDir::cleanPath(read)).fileName()));
}

} // namespace

void ReportAction::run(QWidget *parent, ConfiguratorState &state)
{
    const LanguageTable &l = state.Lang_Table;
    // The answer is the position of the button chosen, so these names must stay in the order of
    // the labels passed to choose.
    enum Answer { SavePdf, Print, Cancel };
    const int answer = MessageBox::choose(
        parent, l[ReportDocument::PdfOrPrint],
        {l[ReportDocument::SavePdfButton], l[ReportDocument::PrintButton], l[ReportDocument::CancelButton]});
    if (answer != SavePdf && answer != Print)
        return;
    const bool compare = offerComparison(parent, state);
    if (answer == SavePdf)
        savePdf(parent, state, compare);
    else
        print(parent, state, compare);
}

void ReportAction::savePdf(QWidget *parent, ConfiguratorState &state, bool compare)
{
    const LanguageTable &language = state.Lang_Table;
    const QString folder = state.Path_Report.isEmpty() ? state.Path_Configuration : state.Path_Report;
    const QString suggested = QDir(folder).filePath(suggestedName(state));
    const QString path =
        FileDialog::saveFileName(parent, suggested, QStringLiteral("pdf"),
                                 language[ReportDocument::SaveAsPdf], language[ReportDocument::PdfFilter]);
    if (path.isEmpty())
        return;
    // Remembered as soon as a path is chosen, even if writing then fails, so the next save dialog
    // opens in the same folder.
    state.Path_Report = QFileInfo(path).absolutePath();
    QString error;
    {
        const BusyCursor busy;
        error = ReportPages::writePdf(collect(state, compare), language, path);
    }
    if (!error.isEmpty())
        MessageBox::error(parent, language[ReportDocument::CannotWrite].arg(error));
    else
        MessageBox::information(parent, language[ReportDocument::Saved].arg(QDir::toNativeSeparators(path)));
}

void ReportAction::print(QWidget *parent, const ConfiguratorState &state, bool compare)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(state.Lang_Table[ReportDocument::Title] + QStringLiteral(" \u2013 ") +
                       state.Project_Name);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(state.Lang_Table[ReportDocument::Print]);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Set only after the print dialog has closed; it lasts until the pages are painted.
    const BusyCursor busy;
    ReportPages::paint(collect(state, compare), state.Lang_Table, printer);
}

QString ReportAction::suggestedName(const ConfiguratorState &state)
{
    // A blank project name falls back to the folder's name, and that to "report". cleanPath drops
    // a trailing slash, after which fileName would be empty: "/data/plant/" gives "plant.pdf".
    QString name = state.Project_Name.trimmed();
    if (name.isEmpty())
        name = QFileInfo(QDir::cleanPath(state.Path_Configuration)).fileName();
    return (name.isEmpty() ? QStringLiteral("report") : name) + QStringLiteral(".pdf");
}
