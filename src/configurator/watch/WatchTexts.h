#pragma once

// The language-table entries of the bus watch (summary, states, window).
namespace WatchTexts {
constexpr int StateAsPlanned = 322; // then late, missing, not cyclic, waiting
constexpr int SummaryPlanned = 327;
constexpr int SummaryMissing = 328;
constexpr int SummaryLate = 329;
constexpr int SummaryHeartbeat = 330;
constexpr int SummaryLoad = 331;
constexpr int SummaryErrors = 332;
constexpr int SummaryUnknown = 333;
constexpr int SummaryNoCyclic = 334;
} // namespace WatchTexts
