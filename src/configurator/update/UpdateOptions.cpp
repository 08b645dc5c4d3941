/*
 * Turns an update choice into its row of option words and maps a stored choice to a list entry.
 */
#include "UpdateOptions.h"

namespace {

const QString notWanted = QStringLiteral("NO ");

QString word(bool wanted, const char *text)
{
    return wanted ? QString::fromLatin1(text) : notWanted;
}

} // namespace

QString UpdateOptions::Update_Options(const QString &s_opt, int option, bool readBack)
{
    if (option < 0 || option >= Count)
        return s_opt;
    // Option 1 with readBack appends "FW FR NO NO "; option 2 without it appends "NO NO PW NO ".
    const bool firmware = option != Configuration;
    const bool configuration = option != Firmware;
    return s_opt + word(firmware, "FW ") + word(firmware && readBack, "FR ") + word(configuration, "PW ") +
           word(configuration && readBack, "PR ");
}

int UpdateOptions::shownOption(qint32 Update_Option)
{
    return Update_Option >= 0 && Update_Option < Count ? int(Update_Option) : FirmwareAndConfiguration;
}
