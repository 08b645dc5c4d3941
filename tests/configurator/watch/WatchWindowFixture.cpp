#include "WatchWindowFixture.h"

#include "ConfigurationFixture.h"
#include "TFGatewrightFirmWare.h"
#include "TFWatch.h"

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
