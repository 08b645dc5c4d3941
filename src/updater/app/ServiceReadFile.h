#pragma once

#include <QString>

// Where a service read goes while it runs: a hidden file beside the chosen one. Only a read that
// completed takes the chosen name, through the atomic writer; a cancelled or failed read leaves
// the chosen file as it was (or absent), never a truncated one under its name.
class ServiceReadFile {
public:
    // Removes a hidden file left by an earlier run that was killed.
    explicit ServiceReadFile(const QString &target);

    QString target() const { return m_target; }
    // The file the link reads into.
    QString temporary() const { return m_temporary; }

    // Puts what was read under the chosen name and removes the hidden file. An empty text, or
    // why nothing was saved (the chosen file is then as it was).
    QString keep(qint64 maxBytes) const;
    // Removes the hidden file.
    void discard() const;

private:
    QString m_target;
    QString m_temporary;
};
