#pragma once

#include "ParGenData.h"

#include <QList>
#include <QString>
#include <optional>

class LanguageTable;

// The checks the communication parameters must pass before they are saved.
class ParGenCheck {
public:
    // The field a failed check is about, so the window can put the focus there.
    enum class Field { HeartBeatTime, HeartBeatCob, HeartBeatBytes, HeartBeatData, TimeOut, CyclicDelay };

    struct Failure {
        Field field;
        int text;        // the language-table entry of the message
        QString message; // that entry's text
    };

    // Runs the checks in order and returns the first failure, or nothing when all pass. The
    // heartbeat fields are checked only while the heartbeat is enabled; the list selections are
    // not checked.
    static std::optional<Failure> Controllo_Dati(const ParGenData &data, const LanguageTable &language);
    // Every failed check, in the order the checks run.
    static QList<Failure> allFailures(const ParGenData &data, const LanguageTable &language);

    // The heartbeat data text: num_byte hexadecimal bytes (one or more hex digits each, no prefix,
    // no sign) separated by runs of spaces, with blanks allowed at both ends.
    static bool Check_Dati_HB(const QString &Date_TXT, int num_byte);
};
