#pragma once

#include <QByteArray>
#include <QString>

// One frame as it went over the Modbus line, or one event of the line (a wait that ran out), as
// the traffic pane shows it and a traffic log holds it, one line each:
//
//     TIME<TAB>DIR<TAB>SLAVE<TAB>FN<TAB>BYTES<TAB>NOTE
//
// TIME in milliseconds since the port opened (three decimals, a point); DIR "TX" for a request,
// "RX" for bytes received, "--" for an event without bytes; SLAVE the first byte in decimal and FN
// the second in two hex digits ("-" when the frame is too short); BYTES the whole frame in hex,
// two digits a byte, separated by blanks; NOTE what was made of it (see Note).
struct TrafficLine {
    enum class Note {
        Request,   // "request": a request the trial sent
        Answer,    // "answer": the answer to the request on the line
        Exception, // "exception": an exception answer to it
        Damaged,   // "damaged": bad CRC or wrong length, from the slave asked
        Late,      // "late": the answer to a request whose time-out had run out
        Foreign,   // "foreign": not the answer of the request on the line (slave, function, count)
        Stale,     // "stale": came sooner than the request itself took on the line
        Discarded, // "discarded": arrived while no request waited (opening, before a request)
        TimeOut,   // "time-out": no answer within the time-out
    };

    double ms = 0;
    bool sent = false;
    QByteArray bytes; // empty for an event
    Note note = Note::Request;

    QString text() const;
    // The line read back; false when it is not one of this format.
    static bool fromText(const QString &text, TrafficLine &line);
    static const char *noteWord(Note note);
    static QString hex(const QByteArray &bytes);
};
