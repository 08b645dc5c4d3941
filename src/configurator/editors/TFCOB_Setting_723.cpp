/*
 * Sets up the shared table window CobTableWindow for COB settings: settingSetup() bundles columns,
 * file format, text numbers, file, check and size, and the constructor passes the bundle to the
 * base class.
 */
#include "TFCOB_Setting_723.h"

#include "CobSettingCheck.h"
#include "CobSettingTable.h"
#include "ConfiguratorState.h"

namespace {

CobTableWindow::Setup settingSetup()
{
    CobWindowTexts texts{};
    texts.caption = 600;
    texts.description = 601;
    texts.ok = 602;
    texts.okHint = 626;
    texts.cancel = 603;
    texts.cancelHint = 627;
    texts.deleteRow = 604;
    texts.deleteRowHint = 628;
    texts.insertRow = 605;
    texts.insertRowHint = 629;
    texts.copyRow = 624;
    texts.copyRowHint = 630;
    texts.pasteRow = 625;
    texts.pasteRowHint = 631;
    texts.deleteQuestion = 623;
    // Filled by position, so the order must follow CobTableWindow::Setup.
    return {CobSettingTable::columns(),
            CobSettingTable::format(),
            texts,
            &ConfiguratorState::File_COB_Setting,
            &CobSettingCheck::Controllo_dati,
            QSize(784, 337),
            Finding::File::CobSetting};
}

} // namespace

// The setup is built before the base constructor runs.
TFCOB_Setting_723::TFCOB_Setting_723(ConfiguratorState &state, QWidget *parent)
    : CobTableWindow(state, settingSetup(), parent)
{
    setObjectName(QStringLiteral("TFCOB_Setting_723"));
}
