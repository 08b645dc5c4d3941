#pragma once

#include "COB_Record.h"
#include "GeneralParameters.h"

#include <QByteArray>
#include <QString>
#include <vector>

class ListRow;

// Composes the configuration image from the three XML files of a configuration: bank1.bin with
// the general parameters and bank2.bin with one record per row of the two COB lists.
// Create_Bin composes both in memory; Save_Bin writes them. Every Create_Bin starts afresh.
class USavebincc {
public:
    static constexpr int Max_Records = 1024;

    USavebincc();

    // The files Create_Bin reads. A file that does not exist is skipped.
    void setFiles(const QString &parGenFile, const QString &cobRequestFile, const QString &cobSettingFile);

    // Composes both images. On failure returns false, leaves both images empty and sets errorText().
    bool Create_Bin();
    // Writes bank1.bin and bank2.bin into binFolder, creating it when missing. The pair is
    // replaced as one (ImagePairFolder): afterwards the folder holds the whole old pair or the
    // whole new one. On failure returns false and sets errorText() to the system's reason.
    bool Save_Bin(const QString &binFolder);

    const QString &errorText() const { return m_error; }
    const QByteArray &bank1() const { return m_bank1; }
    const QByteArray &bank2() const { return m_bank2; }
    quint32 COB_Count() const { return m_cobCount; }
    const GeneralParameters &parameters() const { return m_parameters; }
    const std::vector<COB_Record> &COB_Table() const { return m_cobTable; }

    // Parses the heartbeat data text: hexadecimal bytes without prefix, separated by blanks.
    // Stores nothing and returns false when the number of tokens is not count or count exceeds
    // the 8 data bytes; a bad token ends the parse with false, keeping the bytes stored before it.
    static bool Read_Data_HB(qint32 count, const QString &text, HeartbeatData &bytes);

private:
    using RowReader = bool (*)(const ListRow &row, COB_Record &record, QString &error);

    void Reset_Parameters();
    void Clear_Records();
    bool Read_COB_Request();
    bool Read_COB_Setting();
    bool Read_ParGen();
    void Build_Bank1();
    void Build_Bank2();

    bool readList(const QString &path, RowReader readRow);
    static bool readRequestRow(const ListRow &row, COB_Record &record, QString &error);
    static bool readSettingRow(const ListRow &row, COB_Record &record, QString &error);
    bool fail(const QString &error);

    QString File_ParGen;
    QString File_COB_Request;
    QString File_COB_Setting;

    GeneralParameters m_parameters;
    std::vector<COB_Record> m_cobTable;
    quint32 m_cobCount = 0;
    QByteArray m_bank1;
    QByteArray m_bank2;
    QString m_error;
};
