/*
 * Translates a pair of row and code into a text, a colour and a verdict on failure. Text and
 * colour come from one shared lookup, so they cannot drift apart. The verdict is worked out
 * separately from the numeric order of the codes and must be kept in step with them.
 */
#include "StatusText.h"

#include "UpdaterTexts.h"

namespace {

constexpr quint32 Black = 0x000000;
constexpr quint32 Lime = 0x00FF00;
constexpr quint32 Red = 0xFF0000;
constexpr quint32 Grey = 0x808080;
constexpr quint32 Green = 0x008000;
constexpr quint32 Blue = 0x0000FF;

struct Look {
    UpdaterTexts::Id text;
    quint32 rgb;
};

// Shown for codes outside the known ones: the error text, but in grey instead of the red of a real
// error. isFailure() counts such codes as failures.
constexpr Look UnknownCode{UpdaterTexts::Error, Grey};

Look initLook(int code)
{
    switch (code) {
    case StatusText::InitWaiting:
        return {UpdaterTexts::Waiting, Black};
    case StatusText::InitOk:
        return {UpdaterTexts::Ok, Lime};
    case StatusText::InitDeviceNotFound:
        return {UpdaterTexts::DeviceNotFound, Red};
    default:
        return UnknownCode;
    }
}

// The row matters only for a missing file, where any row but Firmware gets the project text.
Look partLook(int row, int code)
{
    switch (code) {
    case StatusText::NotUsed:
        return {UpdaterTexts::NotUsed, Grey};
    case StatusText::Waiting:
        return {UpdaterTexts::Waiting, Black};
    case StatusText::Ok:
        return {UpdaterTexts::Ok, Lime};
    case StatusText::WriteInProgress:
        return {UpdaterTexts::WriteInProgress, Green};
    case StatusText::ReadInProgress:
        return {UpdaterTexts::ReadInProgress, Blue};
    case StatusText::Error:
        return {UpdaterTexts::Error, Red};
    case StatusText::ErrorAfterRead:
        return {UpdaterTexts::ErrorAfterRead, Red};
    case StatusText::FileNotFound:
        return {row == StatusText::Firmware ? UpdaterTexts::FirmwareFileNotFound
                                            : UpdaterTexts::ProjectFileNotFound,
                Red};
    default:
        return UnknownCode;
    }
}

// The row must be looked at first because the same number differs in meaning: 1 is Ok on the INIT
// line but Waiting on the other two.
Look look(int row, int code)
{
    return row == StatusText::Init ? initLook(code) : partLook(row, code);
}

} // namespace

QString StatusText::text(int row, int code)
{
    return UpdaterTexts::text(look(row, code).text);
}

quint32 StatusText::rgb(int row, int code)
{
    return look(row, code).rgb;
}

QString StatusText::rowName(int row)
{
    switch (row) {
    case Init:
        return QStringLiteral("INIT");
    case Firmware:
        return QStringLiteral("FIRMWARE");
    default:
        return QStringLiteral("PROJECT");
    }
}

bool StatusText::isFailure(int row, int code)
{
    if (row == Init)
        return code != InitWaiting && code != InitOk;
    // Relies on the failure codes being numbered from Error upwards: 4 (reading) is no failure, 5
    // to 7 are, and so are negative and unknown higher codes. A new code that is no failure must
    // be numbered below Error.
    return code < NotUsed || code >= Error;
}
