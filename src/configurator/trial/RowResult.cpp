/*
 * Turns what became of a request into a row's outcome, and an outcome into its fixed word. Neither
 * switch has a default, so a compiler can warn when an enumerator is added and not handled.
 */
#include "RowResult.h"

const char *RowResult::outcomeWord(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Answered:
        return "answered";
    case Outcome::Exception:
        return "exception";
    case Outcome::NoAnswer:
        return "no-answer";
    case Outcome::Damaged:
        return "damaged";
    case Outcome::Skipped:
        return "skipped";
    case Outcome::Late:
        return "late";
    case Outcome::Stopped:
        return "stopped";
    case Outcome::NotSent:
        break;
    }
    return "not-sent";
}

// NotSent, Skipped and Stopped never come from here: they describe rows without an answer to
// judge, and BusTrial or the initial value sets them.
RowResult::Outcome RowResult::fromKind(RtuAnswer::Kind kind)
{
    switch (kind) {
    case RtuAnswer::Kind::Answer:
        return Outcome::Answered;
    case RtuAnswer::Kind::Exception:
        return Outcome::Exception;
    case RtuAnswer::Kind::Damaged:
        return Outcome::Damaged;
    case RtuAnswer::Kind::Late:
        return Outcome::Late;
    case RtuAnswer::Kind::NoAnswer:
        break;
    }
    return Outcome::NoAnswer;
}
