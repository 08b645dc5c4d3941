/*
 * Turns fault settings such as "nak:2" into the fields of a FaultPlan. ruleFor() supplies the
 * default and lowest count for a kind, and add() parses the text against that rule and stores the
 * count in the matching field.
 */
#include "FaultPlan.h"

#include "IntegerText.h"

#include <QStringList>

namespace {

// The default applies when no ":N" is given; lowest is the smallest N accepted.
struct CountRule {
    int defaultCount;
    int lowest;
};

std::optional<CountRule> ruleFor(const QString &kind)
{
    if (kind == QLatin1String("nak") || kind == QLatin1String("badsum"))
        return CountRule{1, 0};
    // Zero is meaningful here: the fault then strikes from the very first frame.
    if (kind == QLatin1String("silent") || kind == QLatin1String("hangup"))
        return CountRule{0, 0};
    // These counts name a frame or a write numbered from 1, so 0 would match nothing.
    if (kind == QLatin1String("flip") || kind == QLatin1String("late"))
        return CountRule{1, 1};
    return std::nullopt;
}

} // namespace

QString FaultPlan::add(const QString &setting)
{
    const qsizetype colon = setting.indexOf(QLatin1Char(':'));
    const QString kind = colon < 0 ? setting : setting.left(colon);
    const auto rule = ruleFor(kind);
    if (!rule)
        return QStringLiteral("unknown fault \"%1\" (known: %2)").arg(kind, kindsHelp());

    int count = rule->defaultCount;
    QString countText = colon < 0 ? QString() : setting.mid(colon + 1);
    // For "late:3:250" the text after the first colon is "3:250". The delay 250 is taken off, and
    // "3" is left for the common count parsing below.
    if (kind == QLatin1String("late") && countText.contains(QLatin1Char(':'))) {
        // late:N:MS
        const qsizetype second = countText.indexOf(QLatin1Char(':'));
        const auto delay = IntegerText::parse(countText.mid(second + 1));
        if (!delay || *delay < 1)
            return QStringLiteral(
                       "fault \"%1\": the delay must be a whole number of milliseconds of at least 1")
                .arg(setting);
        lateMs = *delay;
        countText.truncate(second);
    }
    // Tests for the colon rather than for text, so "nak:" goes to the parser instead of quietly
    // taking the default.
    if (colon >= 0) {
        const auto parsed = IntegerText::parse(countText);
        if (!parsed || *parsed < rule->lowest)
            return QStringLiteral("fault \"%1\": the count must be a whole number of at least %2")
                .arg(setting)
                .arg(rule->lowest);
        count = *parsed;
    }

    if (kind == QLatin1String("nak"))
        refusedWrites = count;
    else if (kind == QLatin1String("badsum"))
        corruptedReads = count;
    else if (kind == QLatin1String("silent"))
        silentAfter = count;
    else if (kind == QLatin1String("hangup"))
        hangUpAfter = count;
    else if (kind == QLatin1String("late"))
        lateFrame = count;
    else
        flippedWrite = count;
    return {};
}

bool FaultPlan::any() const
{
    // An optional counts as soon as it is set, so "silent:0" is a fault while "nak:0" is none.
    return refusedWrites > 0 || corruptedReads > 0 || silentAfter || hangUpAfter || flippedWrite || lateFrame;
}

QString FaultPlan::kindsHelp()
{
    return QStringLiteral("nak[:N], badsum[:N], silent[:N], flip[:N], hangup[:N], late[:N[:MS]]");
}
