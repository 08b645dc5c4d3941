/*
 * Picks the window's mode from the argument count first, then from the requested work.
 */
#include "StartMode.h"

StartMode::Kind StartMode::of(const UpdateCommandLine &fields)
{
    if (fields.PCount == 0)
        return Service;
    return fields.anythingRequested() ? Automatic : NothingRequested;
}
