#pragma once

#include "FloatWords.h"
#include "RowResult.h"
#include "TrialRow.h"

#include <QLocale>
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
    // "12.5, -3 (floats × 10, high word first)" in the row's word order; empty for a row without
    // Float to Int.
    static QString floats(const TrialRow &row, const RowResult &result, const LanguageTable &language,
                          const QLocale &locale = QLocale::c());
    // "slave 7, function 03, address 40120, count 2": what the row sends.
    static QString request(const TrialRow &row, const LanguageTable &language);
    // The items of the row as register numbers: 1 … for coils, 10001 … for input statuses, 30001 …
    // for input registers, 40001 … for holding registers (six digits past address 9998); "40011"
    // or "40011–40012".
    static QString registerNumbers(const TrialRow &row);
    // An outcome with its values and its time, on one line: "answered 10 (0x000A), 11.1 ms",
    // "damaged answer 0C 03 02 00 00 95 DF, 11.0 ms", "late: 450 ms". registers: the values
    // are registers, else coils or statuses.
    static QString outcomeLine(const RowResult &result, bool registers, const LanguageTable &language,
                               const QLocale &locale = QLocale::c());
};
