/*
 * Checks how the valid rows and the heartbeat get along on the two buses: shared COB-IDs, write
 * rows that cover the same Modbus addresses, address ranges that run past the end, and COB-IDs
 * within CANopen's ranges. Clashes are appended to the findings as warnings at once. CANopen
 * remarks are notes, gathered in one CanOpenNotes object by the heartbeat and row passes and
 * appended last, because the intended ones are merged into a single note.
 */
#include "NetworkRules.h"

#include "CheckTexts.h"
#include "CobRequestTable.h"
#include "IntegerText.h"
#include "LanguageTable.h"

#include <algorithm>

namespace {

constexpr int maxAddress = 65535;

QString hex(quint32 cob)
{
    // Pads to three digits, the width of an 11-bit identifier: 5 becomes 0x005, while a longer
    // extended identifier is shown in full. Only the digits are upper-cased, not the prefix.
    return QStringLiteral("0x") + QString::number(cob, 16).toUpper().rightJustified(3, u'0');
}

QString tableName(const LanguageTable &language, Finding::File table)
{
    return language.text(table == Finding::File::CobRequest ? CheckTexts::CobRequest
                                                            : CheckTexts::CobSetting);
}

// The callers pass CobRequestTable's column numbers for rows of either table, so the columns they
// use must have the same numbers in both.
Finding warning(const FrameRow &frame, int column, const char *rule, const QString &text)
{
    Finding finding;
    finding.severity = Finding::Severity::Warning;
    finding.file = frame.table;
    finding.row = frame.row;
    finding.column = column;
    finding.rule = QString::fromLatin1(rule);
    finding.text = text;
    return finding;
}

// Every row that shares its COB-ID and frame format is marked, naming the first other such row.
void duplicateCobs(const QList<FrameRow> &frames, const LanguageTable &language, QList<Finding> &findings)
{
    for (const FrameRow &row : frames) {
        // A row is told from its equals by its address in memory, so row must stay a reference
        // into frames; a copy would match its own original. With rows 1, 2 and 3 of one table
        // sharing a COB-ID, row 1 names row 2, and rows 2 and 3 name row 1.
        const auto other = std::find_if(frames.begin(), frames.end(), [&row](const FrameRow &candidate) {
            return &candidate != &row && candidate.cob == row.cob && candidate.extended == row.extended;
        });
        if (other == frames.end())
            continue;
        findings.append(warning(row, CobRequestTable::Cob, "duplicate-cob",
                                language.text(CheckTexts::DuplicateCob)
                                    .arg(tableName(language, other->table), QString::number(other->row))));
    }
}

void writeOverlaps(const QList<FrameRow> &frames, const LanguageTable &language, QList<Finding> &findings)
{
    for (int i = 0; i < frames.size(); ++i) {
        const FrameRow &row = frames.at(i);
        if (row.table != Finding::File::CobSetting)
            continue;
        // Looking only at the rows before this one reports a pair once, on the later row.
        for (int j = 0; j < i; ++j) {
            const FrameRow &earlier = frames.at(j);
            // Coils and registers have separate address spaces, and so does each slave, so equal
            // numbers clash only when both the slave and the kind agree.
            if (earlier.table != Finding::File::CobSetting || earlier.slave != row.slave ||
                earlier.registers != row.registers)
                continue;
            const int earlierLast = earlier.address + earlier.quantity - 1;
            // Both ends are inclusive. An earlier row at address 10 with quantity 4 ends at 13, so
            // a row starting at 13 overlaps it and one starting at 14 does not.
            if (row.address > earlierLast || earlier.address > row.address + row.quantity - 1)
                continue;
            // One address is named as one, not as a range from it to itself.
            const QString text =
                earlier.address == earlierLast
                    ? language.text(CheckTexts::WriteOverlapOne)
                          .arg(QString::number(earlier.address), QString::number(earlier.row))
                    : language.text(CheckTexts::WriteOverlap)
                          .arg(QString::number(earlier.address), QString::number(earlierLast),
                               QString::number(earlier.row));
            findings.append(warning(row, CobRequestTable::RegisterAddress, "write-overlap", text));
            // One finding per row is enough: the first earlier row it overlaps is named and later
            // ones are not searched.
            break;
        }
    }
}

void addressOverflows(const QList<FrameRow> &frames, const LanguageTable &language, QList<Finding> &findings)
{
    for (const FrameRow &row : frames) {
        const int last = row.address + row.quantity - 1;
        // Address 65535 with quantity 1 still fits; with quantity 2 the last address is 65536 and
        // the row is marked.
        if (last > maxAddress)
            findings.append(warning(row, CobRequestTable::RegisterCount, "address-overflow",
                                    language.text(CheckTexts::AddressOverflow).arg(last)));
    }
}

// CANopen's ranges matter only on a CANopen network, which a plain CAN network need not be: what
// a CANopen device might misread is a note, and the COB-IDs used as CANopen intends are named
// together in one note.
class CanOpenNotes {
public:
    explicit CanOpenNotes(const LanguageTable &language) : m_language(language) {}

    // A range's name in the user's language; the PDO names (TPDO1 …) are the same in every one.
    QString shownName(const QString &name) const
    {
        // The keys must match the names canOpenRange returns letter for letter, or the name is
        // shown untranslated. The static list holds entry numbers rather than texts, so it serves
        // whichever language table the object was given.
        static const QList<std::pair<QString, int>> named{{QStringLiteral("NMT error control"), 756},
                                                          {QStringLiteral("SDO (server to client)"), 757},
                                                          {QStringLiteral("SDO (client to server)"), 758}};
        for (const auto &[english, entry] : named) {
            if (name == english)
                return m_language.text(entry);
        }
        return name;
    }

    // The place comes by value with its file and its row or parameter already set; text, severity
    // and rule are filled in here.
    void add(quint32 cob, const NetworkRules::CanOpenRange &range, Finding place)
    {
        const QString name = shownName(range.name);
        if (range.intended) {
            place.text = m_language.text(CheckTexts::CanOpenPdo).arg(hex(cob), name);
            // Both lists grow together: the finding is used if it stays the only one, the name if
            // there are more.
            m_intended.append(intended(place));
            m_intendedNames.append(QStringLiteral("%1 (%2)").arg(hex(cob), name));
            return;
        }
        place.severity = Finding::Severity::Note;
        place.rule = QStringLiteral("canopen-reserved");
        place.text = m_language.text(CheckTexts::CanOpenReserved).arg(hex(cob), name);
        m_findings.append(place);
    }

    void appendTo(QList<Finding> &findings) const
    {
        findings.append(m_findings);
        // A single intended use keeps its own row or parameter. Several become one finding without
        // a place, so it stands for the configuration as a whole.
        if (m_intended.size() == 1) {
            findings.append(m_intended.first());
        } else if (m_intended.size() > 1) {
            Finding summary;
            summary.text = m_language.text(CheckTexts::CanOpenIntendedSummary)
                               .arg(m_intended.size())
                               .arg(m_intendedNames.join(QStringLiteral(", ")));
            findings.append(intended(summary));
        }
    }

private:
    static Finding intended(Finding finding)
    {
        finding.severity = Finding::Severity::Note;
        finding.rule = QStringLiteral("canopen-pdo");
        return finding;
    }

    // Held by reference, so the language table must outlive this object.
    const LanguageTable &m_language;
    QList<Finding> m_findings;
    QList<Finding> m_intended;
    QStringList m_intendedNames;
};

void canOpenRanges(const QList<FrameRow> &frames, CanOpenNotes &notes)
{
    for (const FrameRow &row : frames) {
        if (row.extended)
            continue;
        if (const auto range = NetworkRules::canOpenRange(row.cob, row.table)) {
            Finding place;
            place.file = row.table;
            place.row = row.row;
            place.column = CobRequestTable::Cob;
            notes.add(row.cob, *range, place);
        }
    }
}

// The clash is marked on the parameter and on every row whose COB-ID the heartbeat takes.
void heartbeat(const ConfigurationData &data, const QList<FrameRow> &frames, const LanguageTable &language,
               QList<Finding> &findings, CanOpenNotes &notes)
{
    const ParGenData &p = data.parGen;
    const std::optional<qint32> cob = IntegerText::parse(p.CAN_COB_HB);
    // The sign is tested before the casts below, since -1 as a quint32 would be 4294967295.
    if (!p.CAN_EN_HB || !cob || *cob < 0)
        return;
    const bool extended = p.CAN_COB_Type_HB != 0;
    // Serves as the template for the clash findings and as the place of the CANopen note, so its
    // severity and rule are set later by whichever uses it.
    Finding parameter;
    parameter.file = Finding::File::ParGen;
    parameter.parameter = QStringLiteral("CAN_COB_HB");
    for (const FrameRow &row : frames) {
        if (row.cob != quint32(*cob) || row.extended != extended)
            continue;
        Finding finding = parameter;
        finding.severity = Finding::Severity::Warning;
        finding.rule = QStringLiteral("heartbeat-cob");
        finding.text = language.text(CheckTexts::HeartbeatCob)
                           .arg(tableName(language, row.table), QString::number(row.row));
        findings.append(finding);
        findings.append(warning(
            row, CobRequestTable::Cob, "heartbeat-cob",
            language.text(CheckTexts::HeartbeatOnRow).arg(language.text(CheckTexts::SetCommunication))));
    }
    // CANopen's predefined ranges are for 11-bit identifiers; an extended number that falls within
    // one means nothing there.
    if (extended)
        return;
    if (const auto range = NetworkRules::canOpenRange(quint32(*cob), Finding::File::ParGen))
        notes.add(quint32(*cob), *range, parameter);
}

} // namespace

std::optional<NetworkRules::CanOpenRange> NetworkRules::canOpenRange(quint32 cob, Finding::File table)
{
    // The device sends the frames of read rows and the heartbeat, and receives those of write rows.
    const bool sends = table != Finding::File::CobSetting;
    if (cob == 0x000)
        return CanOpenRange{QStringLiteral("NMT"), false};
    if (cob == 0x080)
        return CanOpenRange{QStringLiteral("SYNC"), false};
    if (cob >= 0x081 && cob <= 0x0FF)
        return CanOpenRange{QStringLiteral("EMCY"), false};
    if (cob == 0x100)
        return CanOpenRange{QStringLiteral("TIME"), false};
    // The low seven bits are the node number, and 0 is no node, so 0x200 or 0x280 belongs to no
    // PDO and falls through to no range.
    if (cob >= 0x181 && cob <= 0x57F && (cob & 0x7F) != 0) {
        const bool transmit = (cob >> 7) % 2 == 1; // 0x181, 0x281, … transmit; 0x201, 0x301, … receive
        // 0x181 shifted by 7 is 3, odd, so it transmits, and shifted by 8 it is 1: TPDO1. 0x201
        // gives 4, even, and 2 less 1: RPDO1. The top value, 0x57F, gives RPDO4.
        const int number = int(cob >> 8) - (transmit ? 0 : 1);
        const QString name = QLatin1String(transmit ? "TPDO" : "RPDO") + QString::number(number);
        // A read row fits a TPDO and a write row an RPDO. The heartbeat is no process data, so on
        // a PDO identifier it is noted as reserved.
        const bool intended = table != Finding::File::ParGen && transmit == sends;
        return CanOpenRange{name, intended};
    }
    if (cob >= 0x581 && cob <= 0x5FF)
        return CanOpenRange{QStringLiteral("SDO (server to client)"), false};
    if (cob >= 0x601 && cob <= 0x67F)
        return CanOpenRange{QStringLiteral("SDO (client to server)"), false};
    // This is where CANopen puts a node's heartbeat, so it is intended for the general parameter
    // and reserved for a table row.
    if (cob >= 0x701 && cob <= 0x77F)
        return CanOpenRange{QStringLiteral("NMT error control"), table == Finding::File::ParGen};
    return std::nullopt;
}

void NetworkRules::apply(const ConfigurationData &data, const QList<FrameRow> &frames,
                         const LanguageTable &language, QList<Finding> &findings)
{
    // Must be filled by both heartbeat and canOpenRanges before appendTo runs; a note added
    // afterwards would be lost.
    CanOpenNotes canOpen(language);
    duplicateCobs(frames, language, findings);
    heartbeat(data, frames, language, findings, canOpen);
    writeOverlaps(frames, language, findings);
    addressOverflows(frames, language, findings);
    canOpenRanges(frames, canOpen);
    canOpen.appendTo(findings);
}
