/*
 * Keeps texts unchanged on their way into and out of XML files, by finding characters that would
 * be lost and choosing a matching element form.
 */
#include "XmlText.h"

#include "XmlFile.h"

#include <QDomElement>
#include <QXmlStreamWriter>
#include <algorithm>

namespace {

bool isXmlWhiteSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

} // namespace

int XmlText::firstUnstorable(const QString &text, Place place)
{
    const int bad = XmlFile::firstUnstorable(text);
    const int carriageReturn = place == Place::Element ? int(text.indexOf(u'\r')) : -1;
    // A -1 means not found, so the larger value picks the index that exists; 4 and -1 give 4,
    // while 4 and 2 give 2 below.
    if (bad < 0 || carriageReturn < 0)
        return std::max(bad, carriageReturn);
    return std::min(bad, carriageReturn);
}

void XmlText::writeTextElement(QXmlStreamWriter &writer, const QString &name, const QString &text)
{
    // all_of is true for an empty text, so without the first test an empty text would get a CDATA
    // section.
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
