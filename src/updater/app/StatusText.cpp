#include "StatusText.h"

namespace {

constexpr quint32 Black = 0x000000;
constexpr quint32 Lime = 0x00FF00;
constexpr quint32 Red = 0xFF0000;
constexpr quint32 Grey = 0x808080;
constexpr quint32 Green = 0x008000;
constexpr quint32 Blue = 0x0000FF;

struct Look {
    const char *text;
    quint32 rgb;
};

constexpr Look UnknownCode{"Error", Grey};

Look initLook(int code)
{
    switch (code) {
    case StatusText::InitWaiting:
        return {"Waiting...", Black};
    case StatusText::InitOk:
        return {"OK", Lime};
    case StatusText::InitDeviceNotFound:
        return {"Device Not Found", Red};
    default:
        return UnknownCode;
    }
}

Look partLook(int row, int code)
{
    switch (code) {
    case StatusText::NotUsed:
        return {"Not Used", Grey};
    case StatusText::Waiting:
        return {"Waiting...", Black};
    case StatusText::Ok:
        return {"OK", Lime};
    case StatusText::WriteInProgress:
        return {"Write in Progress...", Green};
    case StatusText::ReadInProgress:
        return {"Read in Progress...", Blue};
    case StatusText::Error:
        return {"Error", Red};
    case StatusText::ErrorAfterRead:
        return {"Error After Read", Red};
    case StatusText::FileNotFound:
        return {row == StatusText::Firmware ? "File Firmware not found" : "File Project not found", Red};
    default:
        return UnknownCode;
    }
}

Look look(int row, int code)
{
    return row == StatusText::Init ? initLook(code) : partLook(row, code);
}

} // namespace

QString StatusText::text(int row, int code)
{
    return QString::fromLatin1(look(row, code).text);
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
    return code < NotUsed || code >= Error;
}
