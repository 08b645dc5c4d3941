#pragma once

// The language-table entries of the configuration check (rule texts, report window, summary).
namespace CheckTexts {
constexpr int DuplicateCob = 803;
constexpr int HeartbeatCob = 804;
constexpr int WriteOverlap = 805;
constexpr int WriteOverlapOne = 759;
constexpr int AddressOverflow = 806;
constexpr int CanOpenReserved = 807;
constexpr int CanOpenPdo = 808;
constexpr int ModbusCycle = 809;
constexpr int CanLoad = 810;
constexpr int TooManyRecords = 811;
constexpr int SeverityError = 812; // then warning, note
constexpr int ErrorCount = 815;    // singular, then plural; then warnings, notes likewise
constexpr int BudgetSummary = 821;
constexpr int NoFinding = 822;
constexpr int RowPlace = 823;
constexpr int ReportCaption = 824;
constexpr int ReportDescription = 825;
constexpr int ColumnSeverity = 826;
constexpr int ColumnPlace = 827;
constexpr int ColumnFinding = 828;
constexpr int Close = 829;
constexpr int GoBack = 830;
constexpr int GoOn = 831;
constexpr int GoBackHint = 832;
constexpr int GoOnHint = 833;
constexpr int DoubleClickHint = 834;
constexpr int BeforeUpdate = 835;
constexpr int WholeConfiguration = 836;
constexpr int CanOpenIntendedSummary = 890;
constexpr int MolFactOutsideList = 891;
constexpr int SerialLoad = 892;
constexpr int HeartbeatOnRow = 893;
constexpr int ErrorsGoOn = 894;
// Table names and the general parameters editor's caption, from the main window's steps.
constexpr int SetCommunication = 19;
constexpr int CobRequest = 21;
constexpr int CobSetting = 22;
} // namespace CheckTexts
