#pragma once

#include "ConfigurationData.h"
#include "ParGenCheck.h"

class LanguageTable;

// The errors the editors' OK refuses, every one of them: each failed check of each row and of
// the general parameters becomes a finding on its cell or field.
class EditorRules {
public:
    static void apply(const ConfigurationData &data, const LanguageTable &language, QList<Finding> &findings);

    // The ParGen.xml element a general parameters check is about.
    static QString parameterOf(ParGenCheck::Field field);
};
