/*
 * Names the language-table entries by number, so that code asks for a text without repeating the
 * number. Two groups are reached by adding an enumerator to their first entry, which ties their
 * order to that enumeration.
 */
#pragma once

// The language-table entries of the bus watch (summary, states, window).
namespace WatchTexts {
// WatchReport::stateText adds the State value, so the five entries 322 to 326 belong together and
// SummaryPlanned follows directly.
constexpr int StateAsPlanned = 322; // then late, missing, not cyclic, waiting
constexpr int SummaryPlanned = 327;
constexpr int SummaryMissing = 328;
constexpr int SummaryLate = 329;
constexpr int SummaryHeartbeat = 330;
constexpr int SummaryLoad = 331;
constexpr int SummaryErrors = 332;
constexpr int SummaryUnknown = 333;
constexpr int SummaryNoCyclic = 334;
constexpr int Caption = 335;
constexpr int Description = 336;
constexpr int MainButton = 337;
constexpr int MainButtonHint = 338;
constexpr int Interface = 339;
constexpr int Start = 340;
constexpr int Stop = 341;
constexpr int Record = 342;
constexpr int OpenLog = 343;
constexpr int SendFrame = 344;
constexpr int Close = 345;
// WatchTableModel::headerData adds the column number. A further column would reach 358, which is
// Heartbeat, so the later entries would have to move.
constexpr int ColumnTable = 346; // then one per column of the table, up to State (357)
constexpr int Heartbeat = 358;
constexpr int NotConfigured = 359;
constexpr int OtherFormat = 360;
constexpr int LoadPicture = 361;
constexpr int PeriodPicture = 362;
constexpr int SendQuestion = 363;
constexpr int SendData = 364;
constexpr int SendDataWrong = 365;
constexpr int SendSelectRow = 366;
constexpr int CannotOpen = 367;
constexpr int WatchEnded = 368;
constexpr int Recording = 369;
constexpr int LogErrors = 370;
constexpr int LogFiles = 371;
constexpr int NoInterface = 372;
constexpr int FrameSent = 373;
constexpr int StartHint = 374;
constexpr int RecordHint = 375;
constexpr int OpenLogHint = 376;
constexpr int SendHint = 377;
constexpr int DoubleClickHint = 378;
constexpr int ReadingLog = 379;
constexpr int LogStopped = 380;
constexpr int StopLogHint = 381;
} // namespace WatchTexts
