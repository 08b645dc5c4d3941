#pragma once

#include "ConfigurationData.h"

class LanguageTable;

// What the image would convert otherwise than the row says: a Float to Int row whose Mol Fact is
// none of its list's factors is composed without that factor.
class ConversionRules {
public:
    static void apply(const ConfigurationData &data, const LanguageTable &language, QList<Finding> &findings);
};
