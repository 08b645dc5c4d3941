#pragma once

#include "CheckReport.h"
#include "ConfigurationData.h"

class LanguageTable;

// Checks a whole configuration at once and returns every finding, with the bus estimates.
class ConfigurationCheck {
public:
    // The rules on data held in memory (an editor's table with the other files).
    static CheckReport check(const ConfigurationData &data, const LanguageTable &language);
    // Reads the configuration folder and applies the rules; then tries to compose the image in
    // memory (nothing is written) and reports what the composer refuses.
    static CheckReport checkFolder(const QString &folder, const LanguageTable &language);
};
