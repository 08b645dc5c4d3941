#pragma once

#include "TrialLine.h"

#include <QSerialPort>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The options of the Modbus commands (try, scan, request) that set the line for one run instead of
// the configuration's, and the port argument they share.
struct LineArguments {
    std::optional<qint32> baud;
    std::optional<QSerialPort::Parity> parity;
    bool oneStopBit = false;
    std::optional<int> timeoutMs;
    std::optional<int> delayMs;
    int retries = 0;
    QString logPath; // the traffic log, when asked for

    // A whole number from low to high written as the tools take numbers (decimal or 0x hex).
    static std::optional<int> number(const QString &text, int low, int high);

    static const QStringList &flags();  // options without a value
    static const QStringList &valued(); // options with one
    // Takes an option of the line (a flag, or one with its value); false with problem set when the
    // value is not valid.
    bool take(const QString &option, const QString &value, QString &problem);
    // Walks a command's arguments: "--help" or "-h" sets help and ends the walk; the line's options
    // are taken here, the command's own (ownFlags without a value, ownValued with one) by takeOwn,
    // which returns the problem or an empty text; other words are positional. An option nobody
    // knows is told as unknown. Returns the usage problem, empty when there is none.
    using OwnOption = std::function<QString(const QString &option, const QString &value)>;
    QString walk(const QStringList &arguments, const QStringList &ownFlags, const QStringList &ownValued,
                 const OwnOption &takeOwn, QStringList &positional, bool &help);
    // The configuration's line with these options over it.
    TrialLine over(const TrialLine &configured) const;

    // "--baud N, --parity N|E|O, ..." for the help texts.
    static const char *helpText();
};
