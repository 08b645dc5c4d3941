/*
 * Checks the two banks of an image against what the composer can write, then translates their
 * fields into editor values. One short-lived object does the work and collects refusals, warnings
 * and approximations in its result as it goes. The order is fixed: bank2 is checked against the
 * record count read from bank1, and the translation indexes lists without checks of its own,
 * relying on the earlier checks to have refused codes outside them. A refusal therefore ends the
 * run before translation, while a value missing from an editor list only costs exactness.
 */
#include "ImageDecomposer.h"

#include "Bank1Layout.h"
#include "Bank2Layout.h"
#include "CobListFile.h"
#include "CobRequestTable.h"
#include "CobSettingTable.h"
#include "CodeTables.h"
#include "ImageNames.h"
#include "USavebincc.h"

#include <QtEndian>
#include <functional>

namespace {

// How many indexes of each bit rate list are tried. CodeTables answers an unknown index with a
// fallback rate, so the counts must follow the lists: one too low would report a listed rate as an
// approximation.
constexpr int ParGenCanBaudCount = 10;
constexpr int ParGenModbusBaudCount = 8;
constexpr int MaxHeartbeatBytes = 8;

QString offsetText(qsizetype offset)
{
    // Pads to three digits, so 36 becomes 0x024; longer offsets keep all their digits. The prefix
    // is added after toUpper so that its x stays small.
    return QStringLiteral("0x") + QString::number(offset, 16).toUpper().rightJustified(3, u'0');
}

// Numbers of the files are written the way the composer reads them back: a stored 32-bit value
// as its signed decimal, so that every bit pattern survives.
QString signedText(quint32 value)
{
    // For example, 0xFFFFFFFF becomes -1 and 1000 stays 1000.
    return QString::number(qint32(value));
}

QString cobText(quint32 cob)
{
    return ImageNames::hex(ImageNames::canIdentifier(cob));
}

int canTypeIndex(quint32 cob)
{
    // 0x80000181 gives 1 (29-bit), 0x181 gives 0.
    return (cob & CodeTables::ExtendedFrameBit) ? 1 : 0;
}

// The first byte in [begin, end) that is not zero, or -1.
qsizetype firstNonZero(const QByteArray &bytes, qsizetype begin, qsizetype end)
{
    for (qsizetype i = begin; i < end; ++i) {
        if (bytes.at(i) != 0)
            return i;
    }
    return -1;
}

// The list index whose value is 'value', else the index of the nearest value (the lower on a tie).
int nearestIndex(int count, const std::function<quint32(int)> &valueOf, quint32 value, bool &exact)
{
    int best = 0;
    for (int i = 0; i < count; ++i) {
        // Widened to 64 bits first, because the unsigned 32-bit difference 9600 - 19200 would wrap
        // to a huge number.
        const qint64 distance = qAbs(qint64(valueOf(i)) - qint64(value));
        if (distance == 0) {
            exact = true;
            return i;
        }
        // Strictly smaller, so the first index wins a tie: with the values 10 and 20, a stored 15
        // gives index 0.
        if (distance < qAbs(qint64(valueOf(best)) - qint64(value)))
            best = i;
    }
    exact = false;
    return best;
}

// The state of one decoding. Both arrays are held by reference and must outlive the object. Call
// run once per object, as a second call would append its findings to those of the first.
class Decoding {
public:
    Decoding(const QByteArray &bank1, const QByteArray &bank2) : m_bank1(bank1), m_bank2(bank2) {}

    ImageDecomposer::Result run()
    {
        checkBank1();
        // bank2 waits for a bank1 without refusals, since its checks compare with the record count
        // in m_contents.
        if (m_result.refusals.isEmpty())
            checkBank2();
        // The configuration is still unset here, which marks the image as refused; warnings found
        // so far go along.
        if (!m_result.refusals.isEmpty())
            return m_result;
        DecomposedConfiguration configuration;
        configuration.parGen = parGen();
        tables(configuration);
        m_result.configuration = configuration;
        return m_result;
    }

private:
    void refuse(const QString &file, qsizetype offset, const QString &what)
    {
        // One arg call with three texts fills the markers in a single pass, so a percent sign
        // inside a text is not taken for a marker.
        m_result.refusals.append(QStringLiteral("%1 offset %2: %3").arg(file, offsetText(offset), what));
    }

    void refuseBank1(qsizetype offset, const QString &what)
    {
        refuse(QStringLiteral("bank1.bin"), offset, what);
    }

    // Names only the first non-zero byte, so a range full of them gives one line and not hundreds.
    void checkReservedBank1(qsizetype begin, qsizetype end)
    {
        const qsizetype at = firstNonZero(m_bank1, begin, end);
        // Without the cast, a byte of 0xFF would be -1 where char is signed.
        if (at >= 0)
            refuseBank1(at, QStringLiteral("reserved byte is 0x%1, not 0")
                                .arg(QString::number(quint8(m_bank1.at(at)), 16).toUpper()));
    }

    // A wrong size or checksum ends the check at once, because the fields then cannot be relied
    // on. The problems after that do not depend on each other, so they are gathered together.
    void checkBank1()
    {
        const std::optional<Bank1Contents> contents = Bank1Layout::decode(m_bank1);
        if (!contents) {
            m_result.refusals.append(QStringLiteral("bank1.bin is %1 bytes long instead of %2.")
                                         .arg(m_bank1.size())
                                         .arg(Bank1Layout::Size));
            return;
        }
        m_contents = *contents;
        if (!m_contents.checksumMatches()) {
            refuseBank1(Bank1Layout::Checksum_Offset, QStringLiteral("checksum is %1, the bytes sum to %2")
                                                          .arg(m_contents.storedChecksum)
                                                          .arg(m_contents.computedChecksum));
            return;
        }
        // The gaps between the fields: 0x010 follows the four bytes of the parity at 0x00C, and
        // 0x028 those of the record count at 0x024. A field added to the layout must be taken out
        // of these ranges.
        checkReservedBank1(0x010, Bank1Layout::ModbusM_Time_Out_Offset);
        checkReservedBank1(0x028, Bank1Layout::CAN_COB_HB_Offset);
        checkReservedBank1(Bank1Layout::Reserved_Offset, Bank1Layout::Checksum_Offset);
        const GeneralParameters &p = m_contents.parameters;
        if (p.CAN_Bit_Rate != p.CAN_Bit_Rate_2)
            refuseBank1(Bank1Layout::CAN_Bit_Rate_2_Offset,
                        QStringLiteral("the second CAN bit rate (%1) differs from the first (%2)")
                            .arg(p.CAN_Bit_Rate_2)
                            .arg(p.CAN_Bit_Rate));
        // Compared as unsigned, so a stored 0xFFFFFFFF is refused as too many records instead of
        // passing as -1.
        if (m_contents.COB_Count > quint32(USavebincc::Max_Records))
            refuseBank1(Bank1Layout::COB_Count_Offset, QStringLiteral("%1 records, more than %2")
                                                           .arg(m_contents.COB_Count)
                                                           .arg(USavebincc::Max_Records));
        checkHeartbeatData();
    }

    // The composer stores as many heartbeat bytes as the count says (none for a count outside
    // 1 to 8), and zeros after them.
    void checkHeartbeatData()
    {
        const GeneralParameters &p = m_contents.parameters;
        // With a count of 3 the loop looks at bytes 4 to 8; a count of 0 or 9 gives 0, so all
        // eight must be zero. The heartbeat method writes out only the counted bytes, so other
        // content would be lost.
        const int used = p.CAN_NB_HB >= 1 && p.CAN_NB_HB <= MaxHeartbeatBytes ? int(p.CAN_NB_HB) : 0;
        for (int i = used; i < MaxHeartbeatBytes; ++i) {
            if (p.CAN_Data_HB.at(size_t(i)) != 0) {
                refuseBank1(Bank1Layout::CAN_Data_HB_Offset + i,
                            QStringLiteral("heartbeat data byte %1 is not 0 though the count is %2")
                                .arg(i + 1)
                                .arg(signedText(p.CAN_NB_HB)));
                return;
            }
        }
    }

    void checkBank2()
    {
        // Bank2Layout::decode ignores an incomplete last record, so the length is checked first:
        // 96 bytes are 3 records, 100 bytes are refused. An empty bank2 passes and agrees with a
        // count of 0.
        if (m_bank2.size() % Bank2Layout::RecordSize != 0) {
            m_result.refusals.append(QStringLiteral("bank2.bin is %1 bytes long, not a whole number of "
                                                    "%2-byte records.")
                                         .arg(m_bank2.size())
                                         .arg(Bank2Layout::RecordSize));
            return;
        }
        m_records = Bank2Layout::decode(m_bank2);
        if (m_records.size() != m_contents.COB_Count) {
            refuseBank1(Bank1Layout::COB_Count_Offset,
                        QStringLiteral("counts %1 records but bank2.bin holds %2")
                            .arg(m_contents.COB_Count)
                            .arg(m_records.size()));
            return;
        }
        // Carried through the records in order, so that checkRecord notices a read after a write.
        // The loop goes on after a refusal, to name problems in later records too.
        bool settingSeen = false;
        for (size_t i = 0; i < m_records.size(); ++i)
            checkRecord(int(i), settingSeen);
    }

    void refuseRecord(int index, int field, const QString &what)
    {
        // Index 2 and field 9 give offset 2 * 32 + 9 = 73, shown as 0x049, and the text says
        // record 3.
        refuse(QStringLiteral("bank2.bin"), qsizetype(index) * Bank2Layout::RecordSize + field,
               QStringLiteral("record %1: %2").arg(index + 1).arg(what));
    }

    void checkRecord(int index, bool &settingSeen)
    {
        const qsizetype start = qsizetype(index) * Bank2Layout::RecordSize;
        // Bytes 14 to 23 lie between the quantity and the maximum error count, bytes 28 to 30
        // between that count and the float code; the ends are exclusive. A non-zero byte there
        // skips the record's other checks.
        for (const auto &[begin, end] : {std::pair{14, 24}, std::pair{28, 31}}) {
            const qsizetype at = firstNonZero(m_bank2, start + begin, start + end);
            if (at >= 0) {
                refuseRecord(index, int(at - start), QStringLiteral("reserved byte is not 0"));
                return;
            }
        }
        const COB_Record &record = m_records.at(size_t(index));
        const quint8 function = record.Function_Code;
        // Codes 0 to 4 are read requests. Code 0 gets a warning instead of a refusal, and still
        // goes through the order and float checks.
        if (function <= 4) {
            if (function == 0)
                m_result.warnings.append(
                    QStringLiteral("record %1: a read request of function code 0, composed from a COB "
                                   "Request row whose Type is outside the list; its Type is left empty")
                        .arg(index + 1));
            // The two tables cannot hold a mixed order: reads and writes are split into separate
            // lists, so composing them again would move this record.
            if (settingSeen)
                refuseRecord(index, Bank2Layout::Function_Code_Offset,
                             QStringLiteral("a read request after a write request (the composer puts every "
                                            "read request first)"));
            checkFloatCode(index, record.Float_Code);
        } else if (function == 5 || function == 6 || function == 15 || function == 16) {
            settingSeen = true;
            checkSettingRecord(index, record);
        } else {
            refuseRecord(index, Bank2Layout::Function_Code_Offset,
                         QStringLiteral("unknown function code %1").arg(function));
        }
    }

    void checkFloatCode(int index, quint8 code)
    {
        // The subtraction is done in int, so a code below 0x80 gives a negative power: 0x7F gives
        // -1 and is refused, 0x83 gives 3. Code 0 means no conversion. requestCells uses the power
        // as a list index and depends on this check.
        const int power = code - CodeTables::FloatConversionOn;
        if (code != 0 && (power < 0 || power > 5))
            refuseRecord(index, Bank2Layout::Float_Code_Offset,
                         QStringLiteral("unknown float conversion code 0x%1").arg(QString::number(code, 16)));
    }

    // settingCells has no cell for the first three fields tested here, so a non-zero value would
    // vanish without notice if it were not refused.
    void checkSettingRecord(int index, const COB_Record &record)
    {
        if (record.CycTime != 0)
            refuseRecord(index, Bank2Layout::CycTime_Offset,
                         QStringLiteral("a write request with a cyclic time"));
        if (record.Max_Error != 0)
            refuseRecord(index, Bank2Layout::Max_Error_Offset,
                         QStringLiteral("a write request with a maximum error count"));
        if (record.Float_Code != 0)
            refuseRecord(index, Bank2Layout::Float_Code_Offset,
                         QStringLiteral("a write request with a float conversion"));
        // Recovers the type from the code (5 and 15 are coils, 6 and 16 registers) and asks
        // CodeTables for the code again. A difference means that the row made from this record
        // would compose to another function code.
        const qint32 type = record.Function_Code == 5 || record.Function_Code == 15 ? 0 : 1;
        if (CodeTables::writeFunctionCode(type, record.Quantity) != record.Function_Code)
            refuseRecord(index, Bank2Layout::Quantity_Offset,
                         QStringLiteral("function code %1 does not go with a quantity of %2")
                             .arg(record.Function_Code)
                             .arg(record.Quantity));
    }

    // Gives a usable index in either case. A value the list lacks adds an approximation, which
    // makes exact() false but does not refuse the image.
    int listIndex(const QString &field, qsizetype offset, int count,
                  const std::function<quint32(int)> &valueOf, quint32 value, const QString &unit)
    {
        bool exact = false;
        const int index = nearestIndex(count, valueOf, value, exact);
        if (!exact)
            m_result.approximations.append(
                QStringLiteral("%1 (bank1.bin offset %2) is %3%4, which no entry of the list gives "
                               "(nearest entry %5%4).")
                    .arg(field, offsetText(offset), QString::number(value), unit,
                         QString::number(valueOf(index))));
        return index;
    }

    ParGenData parGen()
    {
        const GeneralParameters &p = m_contents.parameters;
        ParGenData d;
        d.CAN_Baud = listIndex(
            QStringLiteral("CAN bit rate"), Bank1Layout::CAN_Bit_Rate_Offset, ParGenCanBaudCount,
            [](int i) { return CodeTables::canBitRate(i); }, p.CAN_Bit_Rate, QStringLiteral(" bit/s"));
        d.ModbusM_Baudrate = listIndex(
            QStringLiteral("Modbus bit rate"), Bank1Layout::ModbusM_Bit_Rate_Offset, ParGenModbusBaudCount,
            [](int i) { return CodeTables::modbusBitRate(i); }, p.ModbusM_Bit_Rate, QStringLiteral(" bit/s"));
        // Parity and interface are stored as the list index itself, so valueOf returns its
        // argument, and a value past the end comes back as the last entry with an approximation.
        d.ModbusM_Parity = listIndex(
            QStringLiteral("Modbus parity"), Bank1Layout::ModbusM_Parity_Offset,
            int(ParGenData::parityItems().size()), [](int i) { return quint32(i); }, p.ModbusM_Parity,
            QString());
        d.ModbusM_Serial = listIndex(
            QStringLiteral("Modbus interface"), Bank1Layout::ModbusM_Serial_Offset,
            int(ParGenData::serialItems().size()), [](int i) { return quint32(i); }, p.ModbusM_Serial,
            QString());
        d.ModbusM_Time_Out = signedText(p.ModbusM_Time_Out);
        d.ModbusM_Delay_Cyclic = signedText(p.ModbusM_Delay_Cyclic);
        heartbeat(d);
        return d;
    }

    // With the heartbeat off the composer leaves its fields zero; any other content means it was on.
    // The fields of a heartbeat that is off keep the editor's defaults.
    void heartbeat(ParGenData &d) const
    {
        // The range 0x034 to 0x047 covers COB-ID, data, count and time, which lie side by side.
        // One non-zero byte is enough, so a heartbeat with COB-ID 0 but a time set still counts as
        // on.
        if (firstNonZero(m_bank1, Bank1Layout::CAN_COB_HB_Offset, Bank1Layout::ModbusM_Serial_Offset) < 0)
            return;
        const GeneralParameters &p = m_contents.parameters;
        d.CAN_EN_HB = true;
        d.CAN_COB_HB = cobText(p.CAN_COB_HB);
        d.CAN_COB_Type_HB = canTypeIndex(p.CAN_COB_HB);
        d.CAN_NB_HB = signedText(p.CAN_NB_HB);
        d.CAN_COB_Time = signedText(p.CAN_COB_Time);
        QStringList tokens;
        // A count outside 1 to 8 is still written as a number, but leaves the data text empty;
        // checkHeartbeatData has already made sure that the bytes are zero then. The bytes 10 and
        // 255 become "0A FF".
        if (p.CAN_NB_HB >= 1 && p.CAN_NB_HB <= MaxHeartbeatBytes) {
            for (quint32 i = 0; i < p.CAN_NB_HB; ++i)
                tokens.append(QString::number(p.CAN_Data_HB.at(i), 16).toUpper().rightJustified(2, u'0'));
        }
        d.CAN_Data_HB = tokens.join(u' ');
    }

    static QStringList requestCells(const COB_Record &r)
    {
        const bool floatOn = r.Float_Code != 0;
        // Code 0x83 gives Y with factor entry 3. Codes 0x80 and 0 both give entry 0, and only the
        // Y or N cell tells them apart.
        const int power = floatOn ? r.Float_Code - CodeTables::FloatConversionOn : 0;
        // Every cell starts empty, and those not set below stay so. The lambda turns a column
        // number into its entry, one lower because column 0 is not stored.
        QStringList cells(CobRequestTable::ColumnCount - 1);
        const auto cell = [&cells](int column) -> QString & { return cells[column - 1]; };
        cell(CobRequestTable::Cob) = cobText(r.COB);
        cell(CobRequestTable::CanType) = CobRequestTable::canTypes().at(canTypeIndex(r.COB));
        cell(CobRequestTable::AddressDevice) = QString::number(r.ID_Modbus);
        cell(CobRequestTable::RegisterAddress) = QString::number(r.Address_Word);
        cell(CobRequestTable::Type) =
            r.Function_Code == 0 ? QString() : CobRequestTable::types().at(r.Function_Code - 1);
        cell(CobRequestTable::RegisterCount) = QString::number(r.Quantity);
        cell(CobRequestTable::FloatToInt) = floatOn ? QStringLiteral("Y") : QStringLiteral("N");
        cell(CobRequestTable::MolFact) = CobRequestTable::molFactors().at(power);
        cell(CobRequestTable::CyclicTime) = signedText(r.CycTime);
        cell(CobRequestTable::MaxError) = signedText(r.Max_Error);
        return cells;
    }

    static QStringList settingCells(const COB_Record &r)
    {
        QStringList cells(CobSettingTable::ColumnCount - 1);
        const auto cell = [&cells](int column) -> QString & { return cells[column - 1]; };
        cell(CobSettingTable::Cob) = cobText(r.COB);
        cell(CobSettingTable::CanType) = CobRequestTable::canTypes().at(canTypeIndex(r.COB));
        cell(CobSettingTable::AddressDevice) = QString::number(r.ID_Modbus);
        cell(CobSettingTable::RegisterAddress) = QString::number(r.Address_Word);
        const bool coils = r.Function_Code == 5 || r.Function_Code == 15;
        // Only coils or registers is kept; the choice between single and multiple write comes back
        // from the quantity, which checkSettingRecord has compared with the code.
        cell(CobSettingTable::Type) = CobSettingTable::types().at(coils ? 0 : 1);
        cell(CobSettingTable::RegisterCount) = QString::number(r.Quantity);
        return cells;
    }

    void tables(DecomposedConfiguration &configuration)
    {
        // Everything above 4 is taken for a write request, which holds because checkRecord has
        // refused other codes. Records keep their image order within each table.
        for (const COB_Record &record : m_records) {
            if (record.Function_Code <= 4)
                configuration.requests.append(requestCells(record));
            else
                configuration.settings.append(settingCells(record));
        }
        // Counted before the tables are cut to the editor's limit, so the totals tell what the
        // image held.
        m_result.requestRecords = int(configuration.requests.size());
        m_result.settingRecords = int(configuration.settings.size());
        keepWhatTheEditorHolds(configuration.requests, QStringLiteral("COB Request"));
        keepWhatTheEditorHolds(configuration.settings, QStringLiteral("COB Setting"));
    }

    void keepWhatTheEditorHolds(TableRows &rows, const QString &table)
    {
        if (rows.size() <= CobListFile::MaxRows)
            return;
        // Cutting rows off the end loses records, so it is noted as an approximation and exact()
        // turns false.
        m_result.approximations.append(
            QStringLiteral("The %1 table would hold %2 rows; its editor keeps only the first %3.")
                .arg(table)
                .arg(rows.size())
                .arg(CobListFile::MaxRows));
        rows.resize(CobListFile::MaxRows);
    }

    const QByteArray &m_bank1;
    const QByteArray &m_bank2;
    Bank1Contents m_contents;
    std::vector<COB_Record> m_records;
    ImageDecomposer::Result m_result;
};

} // namespace

ImageDecomposer::Result ImageDecomposer::decompose(const QByteArray &bank1, const QByteArray &bank2)
{
    // The temporary object lives until run has returned, so its references to the two arrays stay
    // valid.
    return Decoding(bank1, bank2).run();
}

QStringList ImageDecomposer::notRecoverable()
{
    // These texts must stay in step with requestCells, settingCells and cobText, which leave the
    // mnemonics unset and choose the notation.
    return {QStringLiteral("Mnemonics are not kept in the image: they are written empty."),
            QStringLiteral("The notation of numbers is not kept: COB-IDs are written in hexadecimal (0x181), "
                           "all other numbers in decimal.")};
}
