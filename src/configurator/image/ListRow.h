#pragma once

#include "XmlRowList.h"

#include <QString>
#include <optional>

// One row of a COB list file: a child node of the root, whatever its element name, whose values
// are attributes read by name. Failed reads leave a message naming file, row, attribute and text.
class ListRow {
public:
    ListRow(const XmlRowList::Row &row, const QString &filePath, int rowNumber);

    // The attribute's text, or nothing when the row has no such attribute.
    std::optional<QString> text(const QString &attribute) const;
    // The attribute read as integer text. On failure returns false and sets error.
    bool integer(const QString &attribute, qint32 &value, QString &error) const;
    // The attribute read as integer text, or nothing when it is missing or not integer text.
    std::optional<qint32> optionalInteger(const QString &attribute) const;

private:
    const XmlRowList::Row &m_row;
    QString m_filePath;
    int m_rowNumber;
};
