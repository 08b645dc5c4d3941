#pragma once

// The language-table entries of the Modbus line monitor (summary, states, window).
namespace MonitorTexts {
constexpr int SummaryPlanned = 639;
constexpr int SummaryNeverPolled = 640;
constexpr int SummaryStopped = 641;
constexpr int SummaryLate = 642;
constexpr int SummaryException = 643;
constexpr int SummarySilent = 644;
constexpr int SummaryLateAnswer = 645;
constexpr int SummaryDamaged = 646;
constexpr int SummaryUnmatched = 647;
constexpr int OtherConfiguration = 648;
constexpr int OtherMaster = 649;
constexpr int SummaryDelay = 650;
constexpr int SummaryCycle = 651;
constexpr int SummaryNothing = 652;
constexpr int SummaryNoCyclic = 653;
constexpr int StateAsPlanned = 654; // then late, missing, not cyclic, unexpected, waiting
constexpr int Caption = 660;
constexpr int Description = 661;
constexpr int MainButton = 662;
constexpr int MainButtonHint = 663;
constexpr int Start = 667;
constexpr int Stop = 668;
constexpr int Record = 669;
constexpr int OpenCapture = 670;
constexpr int Close = 671;
constexpr int ColumnTable = 672; // then row, request, state, requests, period, answers, failures,
                                 // response, values (681)
constexpr int Listening = 682;
constexpr int CannotOpen = 683;
constexpr int Recording = 684;
constexpr int CaptureFiles = 685;
constexpr int ReadingCapture = 686;
constexpr int NotConfigured = 687;
constexpr int DoubleClickHint = 688;
constexpr int Ended = 689;
constexpr int KindRequest = 690; // then answer, exception, damaged
constexpr int PictureTitle = 694;
constexpr int StartHint = 695;
constexpr int RecordHint = 696;
constexpr int OpenCaptureHint = 697;
constexpr int CaptureErrors = 698;
} // namespace MonitorTexts
