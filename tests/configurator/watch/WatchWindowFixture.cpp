/*
 * Prepares the "Plant" configuration on disk, starts the main window on it and hands out its watch
 * window, with helpers to click buttons and build time-stamped frames.
 */
#include "WatchWindowFixture.h"

#include "ConfigurationFixture.h"
#include "FileDialog.h"
#include "MessageBox.h"
#include "TFGatewrightFirmWare.h"
#include "TFWatch.h"

#include <QPushButton>
#include <QtTest>

WatchWindowFixture::WatchWindowFixture()
{
    MessageBox::scriptAnswers();
    FileDialog::scriptAnswers({});
}

WatchWindowFixture::~WatchWindowFixture()
{
    // Stops before the scripting ends, so message boxes and file dialogs are still scripted during
    // the shutdown.
    stop();
    MessageBox::stopScripting();
    FileDialog::stopScripting();
}

TFWatch &WatchWindowFixture::openWatch()
{
    makeFolder("PROJECTS/Plant/bin");
    const ConfigurationFixture configuration(path("PROJECTS/Plant"));
    configuration.writeRequests({ConfigurationFixture::requestRow("CycTime=100;Mnemonic=Tank")});
    configuration.writeSettings({ConfigurationFixture::settingRow("Mnemonic=Valve")});
    writeSettings("Plant");
    auto *watch = start().findChild<TFWatch *>("TFWatch");
    watch->Load_Plan();
    return *watch;
}

void click(QWidget *window, const char *name)
{
    auto *button = window->findChild<QPushButton *>(name);
    // A failed check returns from this helper only, before the null pointer is used; the calling
    // test carries on.
    QVERIFY2(button, name);
    QVERIFY2(button->isEnabled(), name);
    button->click();
}

QCanBusFrame frameAt(quint32 id, qint64 timeUs)
{
    QCanBusFrame frame(id, QByteArray(2, '\x01'));
    frame.setTimeStamp(QCanBusFrame::TimeStamp::fromMicroSeconds(timeUs));
    return frame;
}
