#pragma once

#include "LinkOutcome.h"

#include <QString>
#include <vector>

class Tarm_SER;

// One memory operation of the updater's service panel: which control starts it, what it asks of
// the link and whether it needs a file.
class ServiceOperation {
public:
    enum class Kind {
        Read,          // a whole memory area into a file chosen with a save dialog
        Write,         // a file chosen with an open dialog into a memory area
        EraseExternal, // the whole external memory, no file
        Reset,         // the reset request, no file
        Unavailable,   // shown, but disabled
    };

    QString objectName;
    QString caption;
    Kind kind = Kind::Unavailable;
    qint32 memory = 0; // MemoryMap::ProgramMemory or MemoryMap::ExternalMemory
    quint8 section = 0;

    // Every operation of the panel, in the order of its controls.
    static std::vector<ServiceOperation> all();

    bool needsFile() const { return kind == Kind::Read || kind == Kind::Write; }
    // Reads and writes run long enough to be watched in the progress window.
    bool showsProgress() const { return needsFile(); }
    // Whatever changes the device's memory is asked about first.
    bool asksFirst() const { return kind == Kind::Write || kind == Kind::EraseExternal; }

    // Hands the operation to the link ('file' is ignored when none is needed; a read goes into
    // it, which must not exist); the link's answer: 1 accepted, -1 busy, -2 file or area
    // unusable. An unavailable operation answers -1.
    int request(Tarm_SER &link, const QString &file) const;
    // Why the link did not accept the operation, for a message box.
    QString refusal(int answer, const QString &file) const;

    // The memory the operation works on, in the user's language ("program memory").
    QString memoryName() const;
    // The question before the device is changed, naming the memory, the file and the port.
    QString question(const QString &port, const QString &file) const;
    // The title of the file dialog: what is saved or opened.
    QString dialogTitle() const;
    // What the operation is doing while it runs.
    QString doingText(const QString &port, const QString &file) const;
    // One line of how it ended: blocks is the link's count of blocks done, error the link's
    // reason of a failure, or the reason a read could not be saved.
    QString endingText(LinkOutcome outcome, int blocks, const QString &file, const QString &error) const;
};
