#include "ListRow.h"

#include "IntegerText.h"

#include <QDir>
#include <QDomElement>

ListRow::ListRow(const QDomNode &node, const QString &filePath, int rowNumber)
    : m_node(node), m_filePath(filePath), m_rowNumber(rowNumber)
{
}

std::optional<QString> ListRow::text(const QString &attribute) const
{
    const QDomElement element = m_node.toElement();
    if (element.isNull() || !element.hasAttribute(attribute))
        return std::nullopt;
    return element.attribute(attribute);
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
    value = *parsed;
    return true;
}

std::optional<qint32> ListRow::optionalInteger(const QString &attribute) const
{
    const std::optional<QString> attributeText = text(attribute);
    return attributeText ? IntegerText::parse(*attributeText) : std::nullopt;
}
