/*
 * Tests the communication parameters against their ranges and collects a failure for each field
 * that does not pass. Controllo_Dati runs the complete list through allFailures and takes its
 * first entry, so both give the same order. The heartbeat data is judged last among the heartbeat
 * fields, because its length depends on the byte count.
 */
#include "ParGenCheck.h"

#include "Blanks.h"
#include "IntegerText.h"
#include "LanguageTable.h"

#include <algorithm>

namespace {

constexpr qint32 maxHeartBeatTime = 36000000;
// The largest identifiers of 11 bits (2047 = 0x7FF) and of 29 bits.
constexpr qint32 maxStandardCob = 2047;
constexpr qint32 maxExtendedCob = 0x1FFFFFFF;
constexpr qint32 maxModbusTime = 65535;

bool inRange(const QString &text, qint32 low, qint32 high)
{
    const qint32 value = IntegerText::valueOrMinusOne(text);
    return value >= low && value <= high;
}

// The tokens of a heartbeat data text, split at spaces; each token is trimmed of blanks.
QStringList dataTokens(const QString &text)
{
    QStringList tokens;
    QString rest = Blanks::trim(text);
    // Trimming after each cut swallows runs of spaces, so no empty token arises: "01  02" gives
    // "01", leaves " 02", and that is trimmed to "02".
    while (!rest.isEmpty()) {
        const qsizetype space = rest.indexOf(u' ');
        if (space < 0) {
            tokens.append(rest);
            break;
        }
        tokens.append(Blanks::trim(rest.left(space)));
        rest = Blanks::trim(rest.mid(space + 1));
    }
    return tokens;
}

bool isDataByte(const QString &token)
{
    // The added prefix makes the token hexadecimal: FF becomes 0xFF, which is 255 and passes,
    // while 100 becomes 256 and fails.
    return inRange(QStringLiteral("0x") + token, 0, 255);
}

} // namespace

std::optional<ParGenCheck::Failure> ParGenCheck::Controllo_Dati(const ParGenData &data,
                                                                const LanguageTable &language)
{
    const QList<Failure> failures = allFailures(data, language);
    if (failures.isEmpty())
        return std::nullopt;
    return failures.first();
}

QList<ParGenCheck::Failure> ParGenCheck::allFailures(const ParGenData &data, const LanguageTable &language)
{
    QList<Failure> failures;
    const auto fail = [&](Field field, int text) { failures.append({field, text, language.text(text)}); };

    if (data.CAN_EN_HB) {
        if (!inRange(data.CAN_COB_Time, 0, maxHeartBeatTime))
            fail(Field::HeartBeatTime, 424);
        // Index 0 is "CAN 2.0A" in heartBeatTypeItems(); any other index gets the 29-bit limit.
        if (data.CAN_COB_Type_HB == 0) {
            if (!inRange(data.CAN_COB_HB, 0, maxStandardCob))
                fail(Field::HeartBeatCob, 425);
        } else if (!inRange(data.CAN_COB_HB, 0, maxExtendedCob)) {
            fail(Field::HeartBeatCob, 426);
        }
        // The data is compared with the byte count only when that count is valid, so a wrong count
        // gives one failure and not two.
        if (!inRange(data.CAN_NB_HB, 1, 8))
            fail(Field::HeartBeatBytes, 427);
        else if (!Check_Dati_HB(data.CAN_Data_HB, IntegerText::valueOrMinusOne(data.CAN_NB_HB)))
            fail(Field::HeartBeatData, 428);
    }
    if (!inRange(data.ModbusM_Time_Out, 0, maxModbusTime))
        fail(Field::TimeOut, 422);
    if (!inRange(data.ModbusM_Delay_Cyclic, 0, maxModbusTime))
        fail(Field::CyclicDelay, 423);
    return failures;
}

bool ParGenCheck::Check_Dati_HB(const QString &Date_TXT, int num_byte)
{
    const QStringList tokens = dataTokens(Date_TXT);
    // The test for no tokens matters when num_byte is 0: the sizes would then agree and all_of on
    // an empty list is true.
    if (tokens.isEmpty() || tokens.size() != num_byte)
        return false;
    return std::all_of(tokens.begin(), tokens.end(), isDataByte);
}
