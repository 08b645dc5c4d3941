#pragma once

#include <QString>

// The simulator's end of a pseudo-terminal, published under a symbolic link that a serial
// program opens as its port. Closing it removes the link again.
class PseudoTerminal {
public:
    PseudoTerminal() = default;
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;

    // Returns an empty text on success, otherwise the reason.
    QString open(const QString &linkPath);
    void close();

    bool isOpen() const { return m_master >= 0; }
    int descriptor() const { return m_master; }
    const QString &devicePath() const { return m_devicePath; }
    // Readable when a program has opened the terminal's device; -1 when that cannot be watched.
    int openWatchDescriptor() const { return m_openWatch; }
    // Reads the pending notices of the open watch; true when the device was opened since.
    bool takeOpenNotices();

private:
    QString makeLink();
    void removeLink();

    int m_master = -1;
    int m_openWatch = -1;
    QString m_devicePath;
    QString m_linkPath;
    bool m_linkMade = false;
};
