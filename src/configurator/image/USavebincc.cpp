#include "USavebincc.h"

#include "Bank1Layout.h"
#include "Bank2Layout.h"
#include "CodeTables.h"
#include "ImagePairFolder.h"
#include "IntegerText.h"
#include "ListRow.h"
#include "ParGenFile.h"
#include "XmlFile.h"

#include <QDir>
#include <QDomElement>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>

namespace {

// Removes blanks and control characters at both ends.
QString trimControls(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}

// Splits at blanks; runs of blanks count as one separator.
QStringList heartbeatTokens(const QString &trimmedText)
{
    // Expects text already trimmed, as a leading blank would give an empty first token. Trimming
    // the rest after each cut swallows runs: "01  FF" gives "01" and "FF". Only a space separates,
    // so "01", a tab and "FF" without spaces stay one token.
    QStringList tokens;
    QString rest = trimmedText;
    while (!rest.isEmpty()) {
        const qsizetype blank = rest.indexOf(u' ');
        if (blank < 0) {
            tokens.append(rest);
            break;
        }
        tokens.append(trimControls(rest.left(blank)));
        rest = trimControls(rest.mid(blank + 1));
    }
    return tokens;
}

// The integer value of a ParGen.xml element, or the default when it is missing or not integer text.
qint32 parGenValue(const QDomElement &root, const char *name, qint32 defaultValue)
{
    // Looks at direct children of the root and takes the first of that name. Unreadable text falls
    // back like a missing element, so a bad value here does not stop the composition.
    const QDomElement element = root.firstChildElement(QString::fromLatin1(name));
    if (element.isNull())
        return defaultValue;
    return IntegerText::parse(element.text()).value_or(defaultValue);
}

QString fileName(const QString &path)
{
    return QFileInfo(path).fileName();
}

} // namespace

// The table keeps its full size of Max_Records from here on; readers of COB_Table() must use
// COB_Count() to know how many entries are filled.
USavebincc::USavebincc() : m_cobTable(Max_Records) {}

void USavebincc::setFiles(const QString &parGenFile, const QString &cobRequestFile,
                          const QString &cobSettingFile)
{
    File_ParGen = parGenFile;
    File_COB_Request = cobRequestFile;
    File_COB_Setting = cobSettingFile;
}

bool USavebincc::Create_Bin()
{
    m_error.clear();
    m_bank1.clear();
    m_bank2.clear();
    Reset_Parameters();
    Clear_Records();
    // The order matters: Read_COB_Request sets the count to 0 and Read_COB_Setting appends behind
    // it, so request records precede setting records. The first failure skips the remaining reads.
    if (!Read_COB_Request() || !Read_COB_Setting() || !Read_ParGen())
        return false;
    Build_Bank1();
    Build_Bank2();
    return true;
}

bool USavebincc::fail(const QString &error)
{
    // Returning false lets a reader report and leave in one statement, "return fail(error)".
    // Clearing the banks keeps a failed run from leaving bytes that Save_Bin would write.
    m_error = error;
    m_bank1.clear();
    m_bank2.clear();
    return false;
}

void USavebincc::Reset_Parameters()
{
    m_parameters = GeneralParameters();
}

void USavebincc::Clear_Records()
{
    std::fill(m_cobTable.begin(), m_cobTable.end(), COB_Record());
    m_cobCount = 0;
}

bool USavebincc::Read_COB_Request()
{
    m_cobCount = 0;
    return readList(File_COB_Request, &USavebincc::readRequestRow);
}

bool USavebincc::Read_COB_Setting()
{
    return readList(File_COB_Setting, &USavebincc::readSettingRow);
}

bool USavebincc::readList(const QString &path, RowReader readRow)
{
    // An absent list counts as an empty one, so a configuration may have just one list, or none.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return true;
    // Rows past the records the device can take are counted, not kept.
    XmlRowList list;
    QString error;
    if (!XmlRowList::load(path, Max_Records - int(m_cobCount), list, error))
        return fail(error);

    // Example: with 1000 request records, up to 24 setting rows are kept. If the file has 30, the
    // total of 1030 exceeds 1024 and the message can state the real number. Passing this check
    // also keeps the index into m_cobTable within its size.
    const int total = int(m_cobCount) + list.total;
    if (total > Max_Records) {
        const QString lists =
            m_cobCount > 0 ? QStringLiteral("%1 and %2 hold %3 rows together")
                                 .arg(fileName(File_COB_Request), fileName(path), QString::number(total))
                           : QStringLiteral("%1 holds %2 rows").arg(fileName(path), QString::number(total));
        return fail(QStringLiteral("%1, more than the %2 records the device can take. "
                                   "Delete rows so that at most %2 remain.")
                        .arg(lists, QString::number(Max_Records)));
    }
    for (int i = 0; i < list.rows.size(); ++i) {
        // A fresh record per row, so fields that the row reader does not set, such as CycTime for
        // a setting row, hold their defaults and not the previous row's values.
        COB_Record record;
        if (!readRow(ListRow(list.rows.at(i), path, i + 1), record, error))
            return fail(error);
        m_cobTable[m_cobCount++] = record;
    }
    return true;
}

bool USavebincc::readRequestRow(const ListRow &row, COB_Record &record, QString &error)
{
    qint32 cob = 0;
    qint32 canType = 0;
    qint32 slave = 0;
    qint32 address = 0;
    qint32 type = 0;
    qint32 quantity = 0;
    qint32 cycTime = 0;
    if (!row.integer(QStringLiteral("COB"), cob, error) ||
        !row.integer(QStringLiteral("CAN_Type"), canType, error) ||
        !row.integer(QStringLiteral("ID_Modbus"), slave, error) ||
        !row.integer(QStringLiteral("Address_Word"), address, error) ||
        !row.integer(QStringLiteral("Type"), type, error) ||
        !row.integer(QStringLiteral("Quantity"), quantity, error))
        return false;

    // Stays 0 unless Float_To_Int is "Y" or "y" and Mol_Fact can be read as an integer; a missing
    // or unreadable factor is no error.
    quint8 floatCode = 0;
    const std::optional<QString> floatToInt = row.text(QStringLiteral("Float_To_Int"));
    if (floatToInt && floatToInt->toUpper() == u"Y") {
        if (const std::optional<qint32> factor = row.optionalInteger(QStringLiteral("Mol_Fact")))
            floatCode = CodeTables::floatCode(*factor);
    }

    if (!row.integer(QStringLiteral("CycTime"), cycTime, error))
        return false;

    // The frame bit is added for CAN_Type 1 alone; any other value leaves the identifier as read.
    record.COB = quint32(cob) + (canType == 1 ? CodeTables::ExtendedFrameBit : 0);
    record.ID_Modbus = quint8(slave);
    record.Address_Word = quint16(address);
    record.Function_Code = CodeTables::readFunctionCode(type);
    record.Quantity = quint16(quantity);
    record.Float_Code = floatCode;
    record.CycTime = quint32(cycTime);
    // Unlike the attributes read with integer(), this one may be missing or unreadable and then
    // counts as 0.
    record.Max_Error = quint32(row.optionalInteger(QStringLiteral("Max_Error")).value_or(0));
    return true;
}

bool USavebincc::readSettingRow(const ListRow &row, COB_Record &record, QString &error)
{
    qint32 cob = 0;
    qint32 canType = 0;
    qint32 slave = 0;
    qint32 address = 0;
    qint32 quantity = 0;
    qint32 type = 0;
    if (!row.integer(QStringLiteral("COB"), cob, error) ||
        !row.integer(QStringLiteral("CAN_Type"), canType, error) ||
        !row.integer(QStringLiteral("ID_Modbus"), slave, error) ||
        !row.integer(QStringLiteral("Address_Word"), address, error) ||
        !row.integer(QStringLiteral("Quantity"), quantity, error) ||
        !row.integer(QStringLiteral("Type"), type, error))
        return false;

    record.COB = quint32(cob) + (canType == 1 ? CodeTables::ExtendedFrameBit : 0);
    record.ID_Modbus = quint8(slave);
    record.Address_Word = quint16(address);
    record.Quantity = quint16(quantity);
    // The write code depends on the quantity as well as the type, whereas the read code of a
    // request row depends on the type alone.
    record.Function_Code = CodeTables::writeFunctionCode(type, quantity);
    return true;
}

bool USavebincc::Read_ParGen()
{
    if (File_ParGen.isEmpty() || !QFileInfo::exists(File_ParGen))
        return true;
    QDomDocument document;
    QString error;
    if (!XmlFile::load(File_ParGen, document, error))
        return fail(error);
    const QDomElement root = XmlFile::root(document);
    if (const QString foreign = ParGenFile::foreignContent(root, File_ParGen); !foreign.isEmpty())
        return fail(foreign);
    GeneralParameters &p = m_parameters;

    p.CAN_Bit_Rate = CodeTables::canBitRate(parGenValue(root, "CAN_Baud", 9));
    p.CAN_Bit_Rate_2 = p.CAN_Bit_Rate;
    if (parGenValue(root, "CAN_EN_HB", 0) == 1) {
        const bool extended = parGenValue(root, "CAN_COB_Type_HB", 0) == 1;
        p.CAN_COB_HB =
            quint32(parGenValue(root, "CAN_COB_HB", 0)) + (extended ? CodeTables::ExtendedFrameBit : 0);
        const qint32 count = parGenValue(root, "CAN_NB_HB", 0);
        p.CAN_NB_HB = quint32(count);
        p.CAN_COB_Time = quint32(parGenValue(root, "CAN_COB_Time", 1000));
        const QDomElement data = root.firstChildElement(QStringLiteral("CAN_Data_HB"));
        if (!data.isNull())
            Read_Data_HB(count, data.text(), p.CAN_Data_HB);
    }
    p.ModbusM_Serial = quint32(parGenValue(root, "ModbusM_Serial", 1));
    p.ModbusM_Bit_Rate = CodeTables::modbusBitRate(parGenValue(root, "ModbusM_Baudrate", 3));
    p.ModbusM_Parity = quint32(parGenValue(root, "ModbusM_Parity", 0));
    p.ModbusM_Time_Out = quint32(parGenValue(root, "ModbusM_Time_Out", 1000));
    p.ModbusM_Delay_Cyclic = quint32(parGenValue(root, "ModbusM_Delay_Cyclic", 100));
    return true;
}

bool USavebincc::Read_Data_HB(qint32 count, const QString &text, HeartbeatData &bytes)
{
    const QString trimmed = trimControls(text);
    if (trimmed.isEmpty())
        return false;
    const QStringList tokens = heartbeatTokens(trimmed);
    // Both tests guard the loop: the first keeps tokens.at(i) valid, the second keeps the index
    // inside bytes. As there is at least one token here, a count of 0 or less is refused too.
    if (tokens.size() != count || count > qint32(bytes.size()))
        return false;
    for (int i = 0; i < count; ++i) {
        // The prefix makes the parser read the token as hexadecimal: "1F" gives 31, while "100"
        // gives 256 and is refused.
        const std::optional<qint32> value = IntegerText::parse(QStringLiteral("0x") + tokens.at(i));
        if (!value || *value < 0 || *value > 255)
            return false;
        bytes[size_t(i)] = quint8(*value);
    }
    return true;
}

void USavebincc::Build_Bank1()
{
    m_bank1 = Bank1Layout::build(m_parameters, m_cobCount);
}

void USavebincc::Build_Bank2()
{
    m_bank2 = Bank2Layout::build(m_cobTable, int(m_cobCount));
}

bool USavebincc::Save_Bin(const QString &binFolder)
{
    m_error.clear();
    // m_bank1 is empty before the first Create_Bin and after a failed one, so its size tells
    // whether there is an image.
    if (m_bank1.size() != Bank1Layout::Size) {
        m_error = QStringLiteral("There is no composed configuration image to write.");
        return false;
    }
    const QString error = ImagePairFolder::replace(binFolder, m_bank1, m_bank2);
    if (!error.isEmpty()) {
        // Set directly and not through fail(), which would empty the banks; after a failed write
        // the same image can be saved again.
        m_error = error;
        return false;
    }
    return true;
}
