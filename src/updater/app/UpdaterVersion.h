#pragma once

// The updater's own version, shown in its window ("Ver. 1.201"); the tool set's version, which
// every program shares, is ProductIdentity's.
struct UpdaterVersion {
    static constexpr const char *number = "1.201";
};
