/*
 * Gives typed access to one row's attributes, with text() as the common lookup that both integer
 * readers build on.
 */
#include "ListRow.h"

#include "IntegerText.h"

#include <QDir>

// The row is kept by reference, so the XmlRowList it comes from must outlive this object; the path
// is copied.
ListRow::ListRow(const XmlRowList::Row &row, const QString &filePath, int rowNumber)
    : m_row(row), m_filePath(filePath), m_rowNumber(rowNumber)
{
}

std::optional<QString> ListRow::text(const QString &attribute) const
{
    // An attribute that is present but empty gives an empty text, not nothing, so integer() can
    // tell a missing attribute from an unreadable one.
    if (!m_row.element || !m_row.attributes.hasAttribute(attribute))
        return std::nullopt;
    return m_row.attributes.value(attribute).toString();
}

bool ListRow::integer(const QString &attribute, qint32 &value, QString &error) const
{
    const QString where =
        QStringLiteral("%1, row %2").arg(QDir::toNativeSeparators(m_filePath), QString::number(m_rowNumber));
    const std::optional<QString> attributeText = text(attribute);
    if (!attributeText) {
        error = QStringLiteral("%1: the attribute %2 is missing.").arg(where, attribute);
        return false;
    }
    const std::optional<qint32> parsed = IntegerText::parse(*attributeText);
    if (!parsed) {
        error = QStringLiteral("%1: the attribute %2 holds \"%3\", which is not a whole number "
                               "(decimal, or hexadecimal after 0x or $).")
                    .arg(where, attribute, *attributeText);
        return false;
    }
    // Written only on success; after a failure the caller's value is unchanged.
    value = *parsed;
    return true;
}

std::optional<qint32> ListRow::optionalInteger(const QString &attribute) const
{
    const std::optional<QString> attributeText = text(attribute);
    return attributeText ? IntegerText::parse(*attributeText) : std::nullopt;
}
