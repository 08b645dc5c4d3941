/*
 * Carries texts into and out of XML without silent changes: it finds the first character that
 * would not survive, writes element text so that white space is kept, and takes a text back only
 * when it is the element's single child.
 */
#include "XmlText.h"

#include <QDomElement>
#include <QXmlStreamWriter>
#include <algorithm>

namespace {

bool isXmlWhiteSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

bool isPlainXmlChar(char16_t u)
{
    return u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u <= 0xD7FF) || (u >= 0xE000 && u <= 0xFFFD);
}

} // namespace

int XmlText::firstUnstorable(const QString &text, Place place)
{
    const int length = int(text.size());
    for (int i = 0; i < length; ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < length && text.at(i + 1).isLowSurrogate()) {
            ++i; // a character beyond the basic plane, stored as a pair
            continue;
        }
        // Half of a surrogate pair standing alone lands here and is refused, because the accepted
        // ranges leave out 0xD800 to 0xDFFF.
        if (!isPlainXmlChar(c.unicode()))
            return i;
        // XML parsers turn a literal carriage return in element text into a line feed, so it would
        // not read back as typed.
        if (place == Place::Element && c == u'\r')
            return i;
    }
    return -1;
}

void XmlText::writeTextElement(QXmlStreamWriter &writer, const QString &name, const QString &text)
{
    // all_of is true for an empty text, hence the separate test. White space alone goes into CDATA
    // because QDomDocument by default drops plain text nodes made only of it.
    const bool whiteSpaceOnly = !text.isEmpty() && std::all_of(text.begin(), text.end(), isXmlWhiteSpace);
    writer.writeStartElement(name);
    if (whiteSpaceOnly)
        writer.writeCDATA(text);
    else
        writer.writeCharacters(text);
    writer.writeEndElement();
}

std::optional<QString> XmlText::singleText(const QDomElement &element)
{
    // Text followed by a comment or a second CDATA section makes two children and gives no value,
    // rather than a part of it.
    if (element.isNull() || element.childNodes().size() != 1)
        return std::nullopt;
    const QDomNode child = element.firstChild();
    if (!child.isText()) // CDATA sections count as text too
        return std::nullopt;
    const QString text = child.nodeValue();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

QString XmlText::describe(QChar c)
{
    return QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
}
