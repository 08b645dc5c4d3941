#pragma once

#include <QString>
#include <optional>

class QDomElement;
class QXmlStreamWriter;

// Texts in the configuration files: which texts a file can hold unchanged, and element texts that
// read back exactly as they were written.
class XmlText {
public:
    enum class Place { Attribute, Element };

    // Index of the first character that would not read back unchanged from that place in a file
    // (characters XML cannot hold at all, and a carriage return inside element text, which readers
    // turn into a line feed), or -1 when the whole text is safe.
    static int firstUnstorable(const QString &text, Place place);

    // Writes <name>text</name>. A text of white space only goes into a CDATA section, because a
    // reader drops white-space-only text and would see an empty element.
    static void writeTextElement(QXmlStreamWriter &writer, const QString &name, const QString &text);

    // The element's text when it holds exactly one non-empty text (or CDATA) node, else nothing.
    static std::optional<QString> singleText(const QDomElement &element);

    // "U+0001": how a message names a character.
    static QString describe(QChar c);
};
