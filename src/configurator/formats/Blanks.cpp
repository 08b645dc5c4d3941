/*
 * Trims and tests text by one rule, moving two indices inwards so that blanks between other
 * characters stay and an all-blank text becomes empty.
 */
#include "Blanks.h"

namespace {

bool isBlankChar(QChar c)
{
    return c.unicode() <= 32;
}

} // namespace

QString Blanks::trim(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && isBlankChar(text.at(first)))
        ++first;
    while (last > first && isBlankChar(text.at(last - 1)))
        --last;
    return text.mid(first, last - first);
}

bool Blanks::isBlank(const QString &text)
{
    for (const QChar c : text) {
        if (!isBlankChar(c))
            return false;
    }
    return true;
}
