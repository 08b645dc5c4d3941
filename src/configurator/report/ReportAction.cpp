/*
 * Lets the user choose between a PDF file and a printer and produces the report accordingly. Both
 * ways gather fresh data from the configuration folder through collect() and hand it to
 * ReportPages; the PDF way also reports the outcome in a message box. The busy cursor is held only
 * while data is read and pages are made, not while a dialog is open.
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
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>

namespace {

// Reading the files and checking them may take a moment on a large configuration.
class BusyCursor {
public:
    // Qt keeps override cursors on a stack, so each set needs exactly one restore; that is why
    // copying is deleted.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

ReportData collect(const ConfiguratorState &state)
{
    return ReportData::collect(state.Path_Configuration, state.Lang_Table, QDateTime::currentDateTime());
}

} // namespace

void ReportAction::run(QWidget *parent, const ConfiguratorState &state)
{
    if (MessageBox::confirm(parent, state.Lang_Table[ReportDocument::PdfOrPrint]))
        savePdf(parent, state);
    else
        print(parent, state);
}

void ReportAction::savePdf(QWidget *parent, const ConfiguratorState &state)
{
    const LanguageTable &language = state.Lang_Table;
    const QString path =
        FileDialog::saveFileName(parent, state.Path_Configuration, QStringLiteral("pdf"),
                                 language[ReportDocument::SaveAsPdf], language[ReportDocument::PdfFilter]);
    if (path.isEmpty())
        return;
    QString error;
    {
        // The inner scope ends before the message boxes below, so they appear with the normal
        // cursor.
        const BusyCursor busy;
        error = ReportPages::writePdf(collect(state), language, path);
    }
    if (!error.isEmpty())
        MessageBox::error(parent, language[ReportDocument::CannotWrite].arg(error));
    else
        MessageBox::information(parent, language[ReportDocument::Saved].arg(QDir::toNativeSeparators(path)));
}

void ReportAction::print(QWidget *parent, const ConfiguratorState &state)
{
    QPrinter printer(QPrinter::HighResolution);
    // Orientation and document name are set before the dialog, which opens with the printer's
    // current settings.
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(state.Lang_Table[ReportDocument::Title] + QStringLiteral(" \u2013 ") +
                       state.Project_Name);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(state.Lang_Table[ReportDocument::Print]);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const BusyCursor busy;
    // Laid out only after the dialog, since the chosen printer and paper decide the page size.
    QTextDocument document;
    ReportPages::fill(document, collect(state), state.Lang_Table);
    ReportPages::paint(document, printer, state.Lang_Table[ReportDocument::PageOf]);
}
