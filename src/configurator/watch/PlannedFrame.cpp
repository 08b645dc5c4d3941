/*
 * Formats identifiers as padded upper-case hexadecimal, so 5 becomes 0x005, or 0x00000005 when
 * extended.
 */
#include "PlannedFrame.h"

QString PlannedFrame::cobText() const
{
    return cobText(cob, extended);
}

QString PlannedFrame::cobText(quint32 cob, bool extended)
{
    return QStringLiteral("0x") + QString::number(cob, 16).toUpper().rightJustified(extended ? 8 : 3, u'0');
}
