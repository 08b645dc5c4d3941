#pragma once

// The language-table entries of the trial on the Modbus line (summary, outcomes, window).
namespace TrialTexts {
constexpr int RowsAnswered = 111;  // "%1 of %2 rows answered"
constexpr int SlaveSilent = 112;   // "slave %1 is silent"
constexpr int Cycle = 113;         // "measured cycle %1 ms, estimated %2 ms"
constexpr int RowsSkipped = 114;   // "%1 rows skipped (errors of the check)"
constexpr int Outcome = 115;       // not sent, answered, exception, no answer, damaged, skipped
constexpr int ExceptionName = 121; // codes 1 … 6, then 8, 10, 11
constexpr int OtherException = 130;
constexpr int Stopped = 131;
constexpr int PortLost = 132;
constexpr int Caption = 140;
constexpr int Description = 141;
constexpr int Port = 142;
constexpr int Baud = 143;
constexpr int Parity = 144;
constexpr int OneStopBit = 145;
constexpr int TimeOut = 146;
constexpr int Delay = 147;
constexpr int TryOnce = 148;
constexpr int TryCyclic = 149;
constexpr int Seconds = 150;
constexpr int Stop = 151;
constexpr int Close = 152;
constexpr int WordOrder = 153; // then "high word first", "low word first"
constexpr int ColumnTable = 156;
constexpr int ColumnRequest = 157;
constexpr int ColumnOutcome = 158;
constexpr int ColumnValues = 159;
constexpr int ColumnTime = 160;
constexpr int ColumnCounts = 161;
constexpr int ColumnPeriod = 162;
constexpr int Write = 163;
constexpr int WriteValue = 164;
constexpr int WriteConfirm = 165;
constexpr int WriteBadValue = 166;
constexpr int CycleMet = 167; // then "Cyclic Time not met", "stopped by Max Error"
constexpr int PictureTitle = 170;
constexpr int Measured = 171;
constexpr int Estimated = 172;
constexpr int PartRequest = 173; // then wait, answer, delay
constexpr int MainButton = 177;
constexpr int MainButtonHint = 178;
constexpr int NoPort = 179;
constexpr int Running = 180;
constexpr int WriteHint = 181;
constexpr int DoubleClickHint = 182;
constexpr int RequestText = 183; // "slave %1, function %2, address %3, count %4"
constexpr int FloatText = 184;   // "(float × %1, %2)"
constexpr int LateOutcome = 185; // "late: %1 ms"
constexpr int StoppedOutcome = 186;
constexpr int SlaveLate = 187; // "slave %1 answers after %2 ms, past the %3 ms time-out"
constexpr int OldConfiguration = 188;
} // namespace TrialTexts
