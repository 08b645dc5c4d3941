#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Writes the XML files of a configuration folder the way the editors do, for the image tests.
// Rows and parameters are given as "Name=value;Name=value" texts; in a row, "-Name" removes one of
// the attributes of the standard row and "Name=value" replaces or adds one.
class ConfigurationFixture {
public:
    explicit ConfigurationFixture(const QString &folder);

    QString folder() const { return m_folder; }
    QString filePath(const QString &name) const;
    QString binPath(const QString &name) const;

    // A request row: COB 0x181, 11-bit, slave 1, address 0, holding registers, 2 registers,
    // no float conversion, cyclic 1000 ms, 3 errors — with the given changes.
    static QString requestRow(const QString &changes = {});
    // A setting row: COB 0x201, 11-bit, slave 1, address 10, holding register, 1 register.
    static QString settingRow(const QString &changes = {});
    static QStringList repeated(const QString &row, int count);

    void writeParGen(const QString &elements) const;
    void writeRequests(const QStringList &rows) const;
    void writeSettings(const QStringList &rows) const;
    void writeFile(const QString &name, const QByteArray &content) const;
    void removeFile(const QString &name) const;

    QByteArray readFile(const QString &path) const;

private:
    void writeList(const QString &name, const QStringList &rows) const;

    QString m_folder;
};
