#pragma once

#include "UpdateCommandLine.h"

// What the update window does when it opens, from its command line.
class StartMode {
public:
    enum Kind {
        Service,          // no arguments: the service panel for single memory operations
        Automatic,        // the firmware or the configuration image asked for: the automatic update
        NothingRequested, // arguments that ask for neither: an error, and no port is touched
    };

    static Kind of(const UpdateCommandLine &fields);
};
