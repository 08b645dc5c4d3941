/*
 * Lists the differences between two images as text a person can read. Each bank is decoded, then
 * the general parameters are compared through one table of named formatters and the records
 * through another, and two values differ when their formatted texts differ. Records are split by
 * table, paired by COB and checked for values, order and presence. The results gather in one list:
 * parameters first, then COB Request rows, then COB Setting rows. The raw bytes are consulted only
 * when that list is still empty, so identical images give an empty list.
 */
#include "ImageDiff.h"

#include "Bank1Layout.h"
#include "Bank2Layout.h"
#include "ImageNames.h"

#include <QHash>
#include <functional>
#include <optional>
#include <vector>

namespace {

using Kind = ImageDifference::Kind;

// The text from value is both what is shown and what is compared, so a formatter must give
// different texts for values that should count as different.
struct Parameter {
    const char *name;
    std::function<QString(const GeneralParameters &)> value;
};

QString withUnit(quint32 value, const char *unit)
{
    return QStringLiteral("%1 %2").arg(value).arg(QLatin1String(unit));
}

// Keeps the number beside its name, as in "3 (Read Holding Registers)", so the stored code stays
// visible.
QString named(quint32 value, const QString &name)
{
    return QStringLiteral("%1 (%2)").arg(value).arg(name);
}

// Splits the stored value into identifier and frame format, so equal identifiers in different
// formats get different texts.
QString cobName(quint32 cob)
{
    return QStringLiteral("%1 (%2)").arg(ImageNames::hex(ImageNames::canIdentifier(cob)),
                                         ImageNames::frameFormat(cob));
}

bool heartbeatOn(const GeneralParameters &p)
{
    // The on/off state is derived from these four fields: one that is not zero is enough. If only
    // CAN_NB_HB goes from 0 to 5, the report has two entries, CAN_EN_HB from off to on and
    // CAN_NB_HB from 0 to 5.
    return p.CAN_COB_HB != 0 || p.CAN_NB_HB != 0 || p.CAN_COB_Time != 0 || p.CAN_Data_HB != HeartbeatData{};
}

QString dataBytes(const HeartbeatData &data)
{
    QStringList bytes;
    // Two digits for each byte keep the columns aligned: 10 becomes "0A".
    for (const quint8 byte : data)
        bytes.append(QString::number(byte, 16).toUpper().rightJustified(2, u'0'));
    return bytes.join(u' ');
}

const std::vector<Parameter> &parameters()
{
    // Built once, on first use. The order here is the order of the report, and compareParameters
    // finds CAN_Bit_Rate_2 by its exact name.
    static const std::vector<Parameter> list{
        {"CAN_Bit_Rate", [](const GeneralParameters &p) { return withUnit(p.CAN_Bit_Rate, "bit/s"); }},
        {"CAN_Bit_Rate_2", [](const GeneralParameters &p) { return withUnit(p.CAN_Bit_Rate_2, "bit/s"); }},
        {"ModbusM_Bit_Rate",
         [](const GeneralParameters &p) { return withUnit(p.ModbusM_Bit_Rate, "bit/s"); }},
        {"ModbusM_Parity",
         [](const GeneralParameters &p) {
             return named(p.ModbusM_Parity, ImageNames::parity(p.ModbusM_Parity));
         }},
        {"ModbusM_Time_Out", [](const GeneralParameters &p) { return withUnit(p.ModbusM_Time_Out, "ms"); }},
        {"ModbusM_Delay_Cyclic",
         [](const GeneralParameters &p) { return withUnit(p.ModbusM_Delay_Cyclic, "ms"); }},
        {"ModbusM_Serial",
         [](const GeneralParameters &p) {
             return named(p.ModbusM_Serial, ImageNames::serialInterface(p.ModbusM_Serial));
         }},
        {"CAN_EN_HB",
         [](const GeneralParameters &p) {
             return heartbeatOn(p) ? QStringLiteral("on") : QStringLiteral("off");
         }},
        {"CAN_COB_HB", [](const GeneralParameters &p) { return cobName(p.CAN_COB_HB); }},
        {"CAN_Data_HB", [](const GeneralParameters &p) { return dataBytes(p.CAN_Data_HB); }},
        {"CAN_NB_HB", [](const GeneralParameters &p) { return QString::number(p.CAN_NB_HB); }},
        {"CAN_COB_Time", [](const GeneralParameters &p) { return withUnit(p.CAN_COB_Time, "ms"); }},
    };
    return list;
}

struct RecordField {
    const char *name;
    std::function<QString(const COB_Record &)> value;
};

// The values compared for a matched pair of rows. COB is absent because partners() already pairs
// rows on equal COB.
const std::vector<RecordField> &recordFields()
{
    static const std::vector<RecordField> list{
        {"ID_Modbus", [](const COB_Record &r) { return QString::number(r.ID_Modbus); }},
        {"Function_Code",
         [](const COB_Record &r) {
             return named(r.Function_Code, ImageNames::modbusFunction(r.Function_Code));
         }},
        {"Address_Word", [](const COB_Record &r) { return QString::number(r.Address_Word); }},
        {"Quantity", [](const COB_Record &r) { return QString::number(r.Quantity); }},
        {"CycTime", [](const COB_Record &r) { return QString::number(r.CycTime); }},
        {"Max_Error", [](const COB_Record &r) { return QString::number(r.Max_Error); }},
        {"Float_Code",
         [](const COB_Record &r) { return named(r.Float_Code, ImageNames::floatConversion(r.Float_Code)); }},
    };
    return list;
}

// A row of one table: its record and its row number (1 …) in that table.
struct Row {
    COB_Record record;
    int number = 0;
};

QString tableOf(const COB_Record &record)
{
    // Code 0 and the read codes 1 to 4 fall under COB Request, everything from 5 up under COB
    // Setting, codes without a name included. A record whose code changes from 3 to 6 therefore
    // leaves one table and enters the other: one Removed and one Added, not a Changed.
    return record.Function_Code >= 5 ? QStringLiteral("COB Setting") : QStringLiteral("COB Request");
}

std::vector<Row> rowsOf(const std::vector<COB_Record> &records, const QString &table)
{
    std::vector<Row> rows;
    for (const COB_Record &record : records) {
        // Numbers count only the rows of this table, so records of the other table in between
        // leave no gaps.
        if (tableOf(record) == table)
            rows.push_back({record, int(rows.size()) + 1});
    }
    return rows;
}

// For each row of A, the index of its partner in B (same COB-ID and frame format, the n-th
// occurrence with the n-th), or -1.
std::vector<int> partners(const std::vector<Row> &a, const std::vector<Row> &b)
{
    // The key is the whole COB value, frame format bit included. Indexes are added in ascending
    // order, which gives the n-th with n-th pairing.
    QHash<quint32, std::vector<int>> byCob;
    for (size_t i = 0; i < b.size(); ++i)
        byCob[b[i].record.COB].push_back(int(i));
    QHash<quint32, size_t> used;
    std::vector<int> result;
    for (const Row &row : a) {
        const std::vector<int> &candidates = byCob.value(row.record.COB);
        // Counts the partners already handed out for this COB, so no row of B is used twice. With
        // three equal COBs in A and two in B, the third gets -1 and is reported as removed.
        size_t &next = used[row.record.COB];
        result.push_back(next < candidates.size() ? candidates[next++] : -1);
    }
    return result;
}

// The rows of A (by index) that keep their order: the longest run of partners in increasing B
// order. The other matched rows count as moved.
std::vector<bool> keptInOrder(const std::vector<int> &partner)
{
    // Rows without a partner are left out here, so added or removed rows never make their
    // neighbours count as moved.
    std::vector<int> matched;
    for (size_t i = 0; i < partner.size(); ++i) {
        if (partner[i] >= 0)
            matched.push_back(int(i));
    }
    const size_t n = matched.size();
    // length[i] is the longest increasing run that ends at matched row i, and previous[i] the row
    // before it in that run, or -1 at its start. For partners 1, 2, 0 the lengths are 1, 2, 1: the
    // first two rows are kept and only the third counts as moved.
    std::vector<int> length(n, 1);
    std::vector<int> previous(n, -1);
    int best = -1;
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = 0; j < i; ++j) {
            if (partner[size_t(matched[j])] < partner[size_t(matched[i])] && length[j] + 1 > length[i]) {
                length[i] = length[j] + 1;
                previous[i] = int(j);
            }
        }
        // Strictly greater, so the earliest of equally long runs wins. When two rows swap places
        // (partners 1, 0), the first is kept and the second is moved.
        if (best < 0 || length[i] > length[size_t(best)])
            best = int(i);
    }
    std::vector<bool> kept(partner.size(), false);
    // Walks the run backwards from its end. With no matched rows best is still -1 and nothing is
    // marked.
    for (int i = best; i >= 0; i = previous[size_t(i)])
        kept[size_t(matched[size_t(i)])] = true;
    return kept;
}

// A row number of 0 means that side has no such row. Matched rows share their COB, so either
// record gives the same key.
ImageDifference rowDifference(Kind kind, const QString &table, const COB_Record &record, int rowA, int rowB)
{
    ImageDifference difference;
    difference.kind = kind;
    difference.table = table;
    difference.key = cobName(record.COB);
    difference.rowA = rowA;
    difference.rowB = rowB;
    return difference;
}

// Appends the findings in A's row order, followed by the rows only B has in B's order. partner and
// kept are both indexed by A's rows.
void compareTable(const QString &table, const std::vector<COB_Record> &recordsA,
                  const std::vector<COB_Record> &recordsB, QList<ImageDifference> &out)
{
    const std::vector<Row> a = rowsOf(recordsA, table);
    const std::vector<Row> b = rowsOf(recordsB, table);
    const std::vector<int> partner = partners(a, b);
    const std::vector<bool> kept = keptInOrder(partner);
    std::vector<bool> bMatched(b.size(), false);
    for (size_t i = 0; i < a.size(); ++i) {
        if (partner[i] < 0) {
            out.append(rowDifference(Kind::Removed, table, a[i].record, a[i].number, 0));
            continue;
        }
        const Row &other = b[size_t(partner[i])];
        bMatched[size_t(partner[i])] = true;
        ImageDifference changed = rowDifference(Kind::Changed, table, a[i].record, a[i].number, other.number);
        for (const RecordField &field : recordFields()) {
            const QString valueA = field.value(a[i].record);
            const QString valueB = field.value(other.record);
            if (valueA != valueB)
                changed.fields.append({QString::fromLatin1(field.name), valueA, valueB});
        }
        // Changed and Moved are independent: a row with new values in a new place is listed twice.
        if (!changed.fields.isEmpty())
            out.append(changed);
        if (!kept[i])
            out.append(rowDifference(Kind::Moved, table, a[i].record, a[i].number, other.number));
    }
    // Rows of B that no row of A claimed, surplus repeats of a COB included.
    for (size_t j = 0; j < b.size(); ++j) {
        if (!bMatched[j])
            out.append(rowDifference(Kind::Added, table, b[j].record, 0, b[j].number));
    }
}

void compareParameters(const GeneralParameters &a, const GeneralParameters &b, QList<ImageDifference> &out)
{
    // The device keeps the CAN bit rate twice; the copy is shown only when it stands apart.
    const bool copiesAgree = a.CAN_Bit_Rate == a.CAN_Bit_Rate_2 && b.CAN_Bit_Rate == b.CAN_Bit_Rate_2;
    for (const Parameter &parameter : parameters()) {
        if (copiesAgree && qstrcmp(parameter.name, "CAN_Bit_Rate_2") == 0)
            continue;
        const QString valueA = parameter.value(a);
        const QString valueB = parameter.value(b);
        if (valueA == valueB)
            continue;
        ImageDifference difference;
        difference.key = QString::fromLatin1(parameter.name);
        // Kind keeps its default, Parameter, and the table and row numbers stay unset.
        difference.fields.append({difference.key, valueA, valueB});
        out.append(difference);
    }
}

std::optional<qsizetype> firstDifference(const QByteArray &a, const QByteArray &b)
{
    const qsizetype common = qMin(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        if (a.at(i) != b.at(i))
            return i;
    }
    // One array is the start of the other, so the difference lies just past the shorter one: sizes
    // 10 and 12 give offset 10.
    if (a.size() != b.size())
        return common;
    return std::nullopt;
}

ImageDifference bytesDifference(const QString &file, qsizetype offset, const QByteArray &a,
                                const QByteArray &b)
{
    ImageDifference difference;
    difference.kind = Kind::Bytes;
    difference.key = file;
    // The offset goes into the field's label and the two sizes are its values, so the values may
    // be equal here.
    difference.fields.append(
        {QStringLiteral("first difference at offset 0x%1").arg(QString::number(offset, 16).toUpper()),
         QStringLiteral("%1 bytes").arg(a.size()), QStringLiteral("%1 bytes").arg(b.size())});
    return difference;
}

} // namespace

QList<ImageDifference> ImageDiff::compare(const QByteArray &bank1A, const QByteArray &bank2A,
                                          const QByteArray &bank1B, const QByteArray &bank2B)
{
    QList<ImageDifference> differences;
    const std::optional<Bank1Contents> contentsA = Bank1Layout::decode(bank1A);
    const std::optional<Bank1Contents> contentsB = Bank1Layout::decode(bank1B);
    // Parameters need both sides decoded. Otherwise the rows are still compared, and the byte
    // check below runs if they show nothing.
    if (contentsA && contentsB)
        compareParameters(contentsA->parameters, contentsB->parameters, differences);
    const std::vector<COB_Record> recordsA = Bank2Layout::decode(bank2A);
    const std::vector<COB_Record> recordsB = Bank2Layout::decode(bank2B);
    for (const QString &table : {QStringLiteral("COB Request"), QStringLiteral("COB Setting")})
        compareTable(table, recordsA, recordsB, differences);
    // Whatever no field shows: damaged images, reserved bytes, a checksum of other data.
    if (differences.isEmpty()) {
        // Each file is checked on its own, so both can be listed.
        if (const auto offset = firstDifference(bank1A, bank1B))
            differences.append(bytesDifference(QStringLiteral("bank1.bin"), *offset, bank1A, bank1B));
        if (const auto offset = firstDifference(bank2A, bank2B))
            differences.append(bytesDifference(QStringLiteral("bank2.bin"), *offset, bank2A, bank2B));
    }
    return differences;
}
