#pragma once

#include <QtGlobal>

// The operations of the link, as the values its state field takes; Idle is no operation.
namespace LinkState {
constexpr qint32 Idle = 0;
constexpr qint32 EraseExternal = 4;
constexpr qint32 ReadBlocks = 5;
constexpr qint32 WriteBlocks = 6;
constexpr qint32 ResetRequest = 7;
constexpr qint32 WriteCheckRecord = 26;
constexpr qint32 EnterBoot = 40;
constexpr qint32 StartApplication = 41;
constexpr qint32 EraseSectors = 99;
} // namespace LinkState
