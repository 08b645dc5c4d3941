#pragma once

// How the configurator tells the updater it started which language to speak: the full path of
// the configurator's language file, under this variable in the updater's environment. Without
// it (or with a file that cannot be read) the updater speaks its own English.
struct UpdaterLanguage {
    static constexpr const char *EnvironmentName = "GW_UPDATER_LANGUAGE_FILE";
};
