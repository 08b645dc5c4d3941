/*
 * Reads a language file into a list of index and text pairs, and its locale code if it names one.
 * readFile loads and decodes the content, parseLocale searches the whole text, and parseText
 * splits it into lines for parseLine. A line that does not fit is skipped without an error, so one
 * bad line does not affect the others. Entries keep the file's order, and an index given twice
 * appears twice.
 */
#include "LanguageFileReader.h"

#include "BoundedFile.h"
#include "TextFileDecoder.h"

#include <QRegularExpression>

namespace {

const QString kPrefix = QStringLiteral("STR");
const QString kNoteMark = QStringLiteral("/#/");
constexpr QChar kBlankGuard = QChar(0x00B6); // ¶

bool isBlankOrControl(QChar character)
{
    // Covers the control characters above 0x20 too, such as 0x7F; a no-break space (0xA0) is not
    // trimmed.
    return character.unicode() <= 0x20 || character.category() == QChar::Other_Control;
}

} // namespace

std::optional<LanguageFileReader::Entry> LanguageFileReader::parseLine(const QString &line)
{
    const QString trimmed = trimmedOfControls(line);
    if (!trimmed.startsWith(kPrefix, Qt::CaseSensitive))
        return std::nullopt;
    // The first "=" separates index and text, so the text itself may contain more of them.
    const qsizetype equals = trimmed.indexOf(QLatin1Char('='));
    if (equals < 0)
        return std::nullopt;

    // The index runs from after "STR" up to, but not including, the character before "=".
    const qsizetype indexLength = equals - 1 - kPrefix.size();
    // For "STR12 =Yes" the "=" is at 6, so the length is 6 - 1 - 3 = 2 and the index reads "12".
    if (indexLength <= 0)
        return std::nullopt;
    const std::optional<int> index = parseIndex(trimmedOfControls(trimmed.mid(kPrefix.size(), indexLength)));
    if (!index || *index < 0 || *index >= kTableSize)
        return std::nullopt;

    // The order matters: outer blanks go first, then the note, and the guards last, so that blanks
    // inside the guards survive the trimming.
    QString text = trimmedOfControls(trimmed.mid(equals + 1));
    if (text.isEmpty())
        return std::nullopt;
    text = cutNote(text);
    // A line that holds only a note has nothing to say about its entry: it stays as it is.
    if (text.isEmpty())
        return std::nullopt;
    text = unprotectBlanks(text);
    // A text that is too long is dropped whole, not shortened.
    if (text.size() > kMaxTextLength)
        return std::nullopt;
    // The text can still be empty here: two guards with nothing between them set an entry to an
    // empty text on purpose.
    return Entry{*index, text};
}

QList<LanguageFileReader::Entry> LanguageFileReader::parseText(const QString &text)
{
    // Line by line without copying the text: a file near its size bound holds one huge line.
    QList<Entry> entries;
    const QStringView all(text);
    qsizetype start = 0;
    // The last round may see an empty line after a final line break; parseLine refuses it, and
    // start then passes the end.
    while (start <= all.size()) {
        qsizetype end = start;
        while (end < all.size() && all.at(end) != u'\r' && all.at(end) != u'\n')
            ++end;
        const QStringView line = all.mid(start, end - start);
        // The length is tested on the view, so an overlong line is never copied.
        if (line.size() <= kMaxLineLength) {
            if (auto entry = parseLine(line.toString()))
                entries.append(std::move(*entry));
        }
        // CR followed by LF counts as one line end; a CR or an LF alone ends a line as well.
        if (end < all.size() && all.at(end) == u'\r' && end + 1 < all.size() && all.at(end + 1) == u'\n')
            ++end;
        start = end + 1;
    }
    return entries;
}

QList<LanguageFileReader::Entry> LanguageFileReader::readFile(const QString &filePath, QString *errorText,
                                                              QString *locale)
{
    // Not a regular file, or far larger than any real language file: English stays.
    QString error;
    const std::optional<QByteArray> content = BoundedFile::read(filePath, BoundedFile::TextLimit, error);
    // Written on success too, so an earlier message of the caller does not remain; locale, by
    // contrast, is left untouched when reading fails.
    if (errorText)
        *errorText = error;
    if (!content)
        return {};
    const QString text = TextFileDecoder::decode(*content);
    if (locale)
        *locale = parseLocale(text);
    return parseText(text);
}

QString LanguageFileReader::parseLocale(const QString &text)
{
    // The whole line must match: "LOCALE = pt-BR" gives "pt_BR", while "LOCALE = english" gives an
    // empty string. The first matching line wins.
    static const QRegularExpression line(QStringLiteral("^[ \\t]*LOCALE[ \\t]*=[ \\t]*"
                                                        "([A-Za-z]{2,3}(?:[_-][A-Za-z]{2})?)" // it, pt_BR
                                                        "[ \\t\\r]*(?:/#/[^\\r\\n]*)?\\r?$"), // note
                                         QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = line.match(text);
    return match.hasMatch() ? match.captured(1).replace(QLatin1Char('-'), QLatin1Char('_')) : QString();
}

QString LanguageFileReader::trimmedOfControls(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlankOrControl(text.at(begin)))
        ++begin;
    while (end > begin && isBlankOrControl(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

std::optional<int> LanguageFileReader::parseIndex(const QString &text)
{
    // Plain decimal with an optional sign; anything else is not an index.
    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
    // The pattern comes first because toInt would also accept surrounding blanks; toInt then
    // refuses numbers too large for an int. A negative number passes here and is refused by
    // parseLine.
    if (!decimal.match(text).hasMatch())
        return std::nullopt;
    bool inRange = false;
    const int value = text.toInt(&inRange);
    return inRange ? std::optional<int>(value) : std::nullopt;
}

QString LanguageFileReader::cutNote(const QString &text)
{
    const qsizetype note = text.indexOf(kNoteMark);
    // Trimmed again, because the blanks between the text and the note are now at the end.
    return note < 0 ? text : trimmedOfControls(text.left(note));
}

QString LanguageFileReader::unprotectBlanks(const QString &text)
{
    // "¶ Yes ¶" becomes " Yes " with its blanks. The next guard ends the text even without a
    // leading one, and whatever follows it is dropped.
    const QString unguarded = text.startsWith(kBlankGuard) ? text.mid(1) : text;
    const qsizetype guard = unguarded.indexOf(kBlankGuard);
    return guard < 0 ? unguarded : unguarded.left(guard);
}
