/*
 * Builds the readable texts of a row and its result, with the wording taken from the language
 * table. Several texts are found by adding an offset to a base number, so the order of the table's
 * entries must follow the enums and lists used here. outcomeLine() joins the outcome, the values
 * and the time from the other methods.
 */
#include "RowText.h"

#include "LanguageTable.h"
#include "TrafficLine.h"
#include "TrialTexts.h"

#include <QStringList>
#include <algorithm>

QString RowText::outcome(const RowResult &result, const LanguageTable &language)
{
    // Late and Stopped have texts of their own and must be handled before the lookup by offset
    // below.
    if (result.outcome == RowResult::Outcome::Late)
        return language.text(TrialTexts::LateOutcome).arg(QString::number(result.responseMs, 'f', 0));
    if (result.outcome == RowResult::Outcome::Stopped)
        return language.text(TrialTexts::StoppedOutcome);
    // The enum's number is the offset: NotSent is 0, Answered 1, Exception 2. Reordering the enum
    // would mix up the texts.
    const QString word = language.text(TrialTexts::Outcome + int(result.outcome));
    if (result.outcome != RowResult::Outcome::Exception)
        return word;
    return QStringLiteral("%1 %2: %3")
        .arg(word)
        .arg(result.exceptionCode)
        .arg(exceptionName(result.exceptionCode, language));
}

QString RowText::exceptionName(int code, const LanguageTable &language)
{
    // The position in this list, not the code, selects the text: code 8 stands at index 6 and
    // takes ExceptionName + 6. Codes not listed, such as 7, get the general text with their
    // number.
    static const int codes[] = {1, 2, 3, 4, 5, 6, 8, 10, 11};
    for (int i = 0; i < int(std::size(codes)); ++i) {
        if (codes[i] == code)
            return language.text(TrialTexts::ExceptionName + i);
    }
    return language.text(TrialTexts::OtherException).arg(code);
}

QString RowText::values(const TrialRow &row, const RowResult &result)
{
    // A damaged answer shows what came, byte by byte.
    if (result.outcome == RowResult::Outcome::Damaged)
        return TrafficLine::hex(result.frame);
    QStringList texts;
    for (const quint16 value : result.values) {
        // Padded to four digits, so 10 reads 000A.
        const QString hex = QString::number(value, 16).toUpper().rightJustified(4, QLatin1Char('0'));
        texts.append(row.isRegisters() ? QStringLiteral("%1 (0x%2)").arg(value).arg(hex)
                                       : QString::number(value));
    }
    return texts.join(QStringLiteral(", "));
}

QString RowText::floats(const TrialRow &row, const RowResult &result, const LanguageTable &language,
                        const QLocale &locale)
{
    const FloatWords::Order order = row.wordOrder;
    // One float needs two registers, so with fewer there is nothing to decode.
    if (!row.floatToInt || result.values.size() < 2)
        return {};
    QStringList texts;
    for (const double value : FloatWords::decode(result.values, order, row.factor))
        texts.append(locale.toString(value, 'g', 7)); // a float holds about 7 digits
    const QString orderText = language.text(
        order == FloatWords::Order::HighWordFirst ? TrialTexts::WordOrder + 1 : TrialTexts::WordOrder + 2);
    return texts.join(QStringLiteral(", ")) + QLatin1Char(' ') +
           language.text(TrialTexts::FloatText).arg(row.factor).arg(orderText);
}

QString RowText::request(const TrialRow &row, const LanguageTable &language)
{
    return language.text(TrialTexts::RequestText)
        .arg(row.slave)
        .arg(row.functionCode(), 2, 10, QLatin1Char('0'))
        .arg(row.address)
        .arg(row.count);
}

QString RowText::outcomeLine(const RowResult &result, bool registers, const LanguageTable &language,
                             const QLocale &locale)
{
    // A bare row is enough, as values() only asks it whether the items are registers.
    TrialRow row;
    row.type = registers ? QModbusDataUnit::HoldingRegisters : QModbusDataUnit::Coils;
    QString text = outcome(result, language);
    const QString items = values(row, result);
    if (!items.isEmpty())
        text += QLatin1Char(' ') + items;
    // The text of a late answer already holds its time.
    if (result.timed() && result.outcome != RowResult::Outcome::Late)
        text += QStringLiteral(", %1 ms").arg(locale.toString(result.responseMs, 'f', 1));
    return text;
}

// Addresses count from 0 and register numbers from 1, so holding register address 0 reads 40001.
QString RowText::registerNumbers(const TrialRow &row)
{
    int base = 1; // coils
    if (row.type == QModbusDataUnit::DiscreteInputs)
        base = 10001;
    else if (row.type == QModbusDataUnit::InputRegisters)
        base = 30001;
    else if (row.type == QModbusDataUnit::HoldingRegisters)
        base = 40001;
    const auto number = [base](int address) {
        // Past 9999 items the five-digit numbering runs out; the six-digit one goes on (400001 …).
        const int wide = base == 1 ? 1 : (base - 1) * 10 + 1;
        // Holding address 9998 is 49999, the last with five digits; 9999 becomes 400001 + 9999 =
        // 410000. Coils have no leading digit to keep and simply count on.
        return address <= 9998 || base == 1 ? base + address : wide + address;
    };
    // A count of 0 is treated as 1, so the range never ends before it starts.
    const int last = row.address + std::max(1, row.count) - 1;
    return last == row.address ? QString::number(number(row.address))
                               : QStringLiteral("%1\u2013%2").arg(number(row.address)).arg(number(last));
}
