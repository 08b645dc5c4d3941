#pragma once

// How the configurator asks the updater it started to bring its window to the front: it puts a
// local socket name into the updater's environment under this variable; the updater listens
// there, and every connection means "raise your window".
struct UpdaterRaise {
    static constexpr const char *EnvironmentName = "GW_UPDATER_RAISE_NAME";
};
