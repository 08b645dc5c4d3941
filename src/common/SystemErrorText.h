#pragma once

#include <QString>

// The system's own words for an error number (errno), in the locale's encoding.
class SystemErrorText {
public:
    static QString of(int error);
};
