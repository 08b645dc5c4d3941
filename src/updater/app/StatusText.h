#pragma once

#include <QString>

// The three status lines of an update (INIT, FIRMWARE, PROJECT): their codes, texts and colours.
class StatusText {
public:
    enum Row { Init = 0, Firmware = 1, Project = 2 };
    static constexpr int RowCount = 3;

    // Codes of the INIT line.
    static constexpr int InitWaiting = 0;
    static constexpr int InitOk = 1;
    static constexpr int InitDeviceNotFound = 2;

    // Codes of the FIRMWARE and PROJECT lines.
    static constexpr int NotUsed = 0;
    static constexpr int Waiting = 1;
    static constexpr int Ok = 2;
    static constexpr int WriteInProgress = 3;
    static constexpr int ReadInProgress = 4;
    static constexpr int Error = 5;
    static constexpr int ErrorAfterRead = 6;
    static constexpr int FileNotFound = 7;

    static QString text(int row, int code);
    // The line's colour as 0xRRGGBB.
    static quint32 rgb(int row, int code);
    // "INIT", "FIRMWARE" or "PROJECT".
    static QString rowName(int row);
    // True for the codes that tell of a failure.
    static bool isFailure(int row, int code);
};
