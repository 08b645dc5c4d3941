#pragma once

#include "Finding.h"

#include <QColor>

class LanguageTable;

// How a finding is shown to a person: its place in the words of the windows ("COB Request, row 3,
// COB-ID"), the word for its severity and the colour of its mark.
class FindingPlace {
public:
    static QString text(const Finding &finding, const LanguageTable &language);
    static QString severityText(Finding::Severity severity, const LanguageTable &language);
    static QColor colour(Finding::Severity severity);
    // The language entry of the general parameters editor's label for a ParGen.xml element.
    static int parameterLabel(const QString &parameter);
};
