#include "XmlFile.h"

#include "BoundedFile.h"
#include "FileSetJournal.h"

#include <QDir>
#include <QXmlStreamReader>

namespace {

QString syntaxError(const QString &shownPath, qint64 line, qint64 column, const QString &message)
{
    // Passing all four strings to one arg() call fills the markers in a single pass, so a "%2"
    // inside a path or message is not replaced.
    return QStringLiteral("%1 is not a valid XML file (line %2, column %3: %4).")
        .arg(shownPath, QString::number(line), QString::number(column), message);
}

// A streaming pass that stops at the first element nested deeper than the bound; it takes time
// in proportion to the file's size only. Syntax errors are left to the document parser, which
// reports them.
bool nestsTooDeep(const QByteArray &content, qint64 &line, qint64 &column)
{
    QXmlStreamReader reader(content);
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        // The root counts as level 1, so with a bound of 64 the 64th level passes and the 65th
        // start tag stops the pass.
        if (token == QXmlStreamReader::StartElement && ++depth > XmlFile::MaxDepth) {
            line = reader.lineNumber();
            column = reader.columnNumber();
            return true;
        }
        if (token == QXmlStreamReader::EndElement)
            --depth;
    }
    // Also reached on a syntax error, where atEnd() turns true, so false does not mean the content
    // is well formed.
    return false;
}

} // namespace

bool XmlFile::load(const QString &path, QDomDocument &document, QString &error)
{
    // A set of files whose replacement a crash cut short is finished before anything is read.
    FileSetJournal::settleFolderOf(path);
    const std::optional<QByteArray> content = BoundedFile::read(path, BoundedFile::TextLimit, error);
    if (!content) {
        error += QLatin1Char('.');
        return false;
    }
    return parse(*content, QDir::toNativeSeparators(path), document, error);
}

bool XmlFile::parse(const QByteArray &content, const QString &shownPath, QDomDocument &document,
                    QString &error)
{
    qint64 line = 0;
    qint64 column = 0;
    if (nestsTooDeep(content, line, column)) {
        error = syntaxError(shownPath, line, column,
                            QStringLiteral("elements nested deeper than %1 levels").arg(MaxDepth));
        return false;
    }
    QString message;
    int errorLine = 0;
    int errorColumn = 0;
    if (!document.setContent(content, &message, &errorLine, &errorColumn)) {
        error = syntaxError(shownPath, errorLine, errorColumn, message);
        return false;
    }
    return true;
}

int XmlFile::firstUnstorable(const QString &text)
{
    const auto plain = [](char16_t u) {
        // The gap between the last two ranges is the surrogates, so a surrogate that gets this far
        // has no partner.
        return u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u <= 0xD7FF) || (u >= 0xE000 && u <= 0xFFFD);
    };
    const int length = int(text.size());
    for (int i = 0; i < length; ++i) {
        const QChar c = text.at(i);
        // Indexes count UTF-16 units: in "a", a pair, then U+0001, the pair takes 1 and 2 and the
        // result is 3.
        if (c.isHighSurrogate() && i + 1 < length && text.at(i + 1).isLowSurrogate()) {
            ++i; // a character beyond the basic plane, stored as a pair
            continue;
        }
        if (!plain(c.unicode()))
            return i;
    }
    return -1;
}

QDomElement XmlFile::root(const QDomDocument &document)
{
    return document.documentElement();
}
