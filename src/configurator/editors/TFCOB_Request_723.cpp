/*
 * Sets up the shared table window CobTableWindow for COB requests: requestSetup() bundles columns,
 * file format, text numbers, file, check and size, and the constructor passes the bundle to the
 * base class.
 */
#include "TFCOB_Request_723.h"

#include "CobRequestCheck.h"
#include "CobRequestTable.h"
#include "ConfiguratorState.h"

namespace {

CobTableWindow::Setup requestSetup()
{
    CobWindowTexts texts{};
    texts.caption = 500;
    texts.description = 501;
    texts.ok = 502;
    texts.okHint = 543;
    texts.cancel = 503;
    texts.cancelHint = 544;
    texts.deleteRow = 504;
    texts.deleteRowHint = 545;
    texts.insertRow = 505;
    texts.insertRowHint = 546;
    texts.copyRow = 549;
    texts.copyRowHint = 547;
    texts.pasteRow = 550;
    texts.pasteRowHint = 548;
    texts.deleteQuestion = 528;
    // Filled by position, so the order must follow CobTableWindow::Setup.
    return {CobRequestTable::columns(),
            CobRequestTable::format(),
            texts,
            &ConfiguratorState::File_COB_Request,
            &CobRequestCheck::Controllo_dati,
            QSize(984, 337),
            Finding::File::CobRequest};
}

} // namespace

// The setup is built before the base constructor runs.
TFCOB_Request_723::TFCOB_Request_723(ConfiguratorState &state, QWidget *parent)
    : CobTableWindow(state, requestSetup(), parent)
{
    setObjectName(QStringLiteral("TFCOB_Request_723"));
}
