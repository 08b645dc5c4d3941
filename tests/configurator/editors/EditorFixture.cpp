/*
 * Points a fresh state at one temporary folder and keeps the message boxes scripted for as long as
 * the fixture lives.
 */
#include "EditorFixture.h"

#include "MessageBox.h"
#include "TFCOB_Request_723.h"
#include "TFCOB_Setting_723.h"

#include <QPushButton>
#include <QtTest>

EditorFixture::EditorFixture()
{
    configuratorState.setExeFolder(folder.path());
    configuratorState.Path_Configuration = folder.path();
    configuratorState.Set_Files();
    configuratorState.Lang_Table.Fill_Default_Language();
    MessageBox::scriptAnswers();
}

EditorFixture::~EditorFixture()
{
    MessageBox::stopScripting();
}

std::unique_ptr<CobTableWindow> EditorFixture::openTable(Table table)
{
    std::unique_ptr<CobTableWindow> window;
    if (table == Table::Request)
        window = std::make_unique<TFCOB_Request_723>(configuratorState);
    else
        window = std::make_unique<TFCOB_Setting_723>(configuratorState);
    // Returns without waiting for the window to become active.
    window->show();
    return window;
}

bool EditorFixture::closeAndShowAgain(QWidget &window, QPushButton &button)
{
    button.setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(&button, Qt::LeftButton);
    // A click that leaves the window open, as when OK refuses a row, gives false here, so that a
    // refusal is not taken for a close.
    if (window.isVisible())
        return false;
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}
