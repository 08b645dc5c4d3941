#pragma once

#include "FloatWords.h"
#include "RowResult.h"
#include "TrialRow.h"

#include <QString>

class LanguageTable;

// How a row's result reads for a person: its outcome (with the exception's name), its values in
// decimal and hexadecimal and, for Float to Int rows, the floats with the word order stated.
class RowText {
public:
    static QString outcome(const RowResult &result, const LanguageTable &language);
    static QString exceptionName(int code, const LanguageTable &language);
    // "123 (0x007B), 7 (0x0007)"; coils and statuses as 0 and 1.
    static QString values(const TrialRow &row, const RowResult &result);
    // "12.5, -3 (floats × 10, high word first)"; empty for a row without Float to Int.
    static QString floats(const TrialRow &row, const RowResult &result, FloatWords::Order order,
                          const LanguageTable &language);
    // "slave 7, function 03, address 40120, count 2": what the row sends.
    static QString request(const TrialRow &row, const LanguageTable &language);
};
