/*
 * Turns a finished MonitorReport into one indented JSON document. Rows and unmatched requests both
 * start from the same set of exchange counts, to which each list adds its own keys, so a script
 * can read the counts of either with the same code. Times pass through one rounding helper, apart
 * from configured ones, which go out as they are. Nothing is stored between calls; the language
 * table affects only the summary sentence, while keys and state words stay the same in each
 * language.
 */
#include "MonitorJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Keeps one decimal: 12.345 becomes 123.45, rounds to 123 and goes out as 12.3. This spares
// scripts the long tails of computed means.
double jsonMs(double ms)
{
    return qRound64(ms * 10) / 10.0;
}

QJsonObject exchangesObject(const MonitorReport::Exchanges &heard)
{
    QJsonArray values;
    for (const quint16 value : heard.values)
        values.append(int(value));
    return QJsonObject{{"requests", heard.requests},
                       {"meanPeriodMs", jsonMs(heard.meanPeriodMs())},
                       {"worstPeriodMs", jsonMs(heard.worstPeriodMs)},
                       {"answers", heard.answers},
                       {"exceptions", heard.exceptions},
                       {"lastException", heard.lastException},
                       {"silences", heard.silences},
                       {"lateAnswers", heard.lateAnswers},
                       {"damaged", heard.damaged},
                       {"meanResponseMs", jsonMs(heard.meanResponseMs())},
                       {"worstResponseMs", jsonMs(heard.worstResponseMs)},
                       {"values", values}};
}

} // namespace

// The file name is part of the place because both tables number their rows separately: row 2 may
// exist in each.
QString MonitorJson::placeText(const TrialRow &row)
{
    return (row.isWrite() ? QStringLiteral("COB_Setting.xml:") : QStringLiteral("COB_Request.xml:")) +
           QString::number(row.row);
}

QByteArray MonitorJson::document(const MonitorReport &report, const LanguageTable &language)
{
    QJsonArray rows;
    for (const MonitorReport::Line &line : report.lines) {
        // The plan's keys go into the same flat object as the counts. QJsonObject::insert replaces
        // an existing key, so a new key here must not reuse a name from exchangesObject.
        QJsonObject object = exchangesObject(line.heard);
        object.insert("place", placeText(line.plan));
        object.insert("slave", line.plan.slave);
        object.insert("function", line.plan.functionCode());
        object.insert("address", line.plan.address);
        object.insert("count", line.plan.count);
        // A write row reports 0 whatever its cycTimeMs holds, so a script needs no special case
        // for it.
        object.insert("cyclicTimeMs", line.plan.isWrite() ? 0 : line.plan.cycTimeMs);
        object.insert("state", MonitorReport::stateWord(line.state));
        // The key is left out when there is no mnemonic; a reader has to test for its presence.
        if (!line.plan.mnemonic.isEmpty())
            object.insert("mnemonic", line.plan.mnemonic);
        rows.append(object);
    }
    QJsonArray unmatched;
    for (const MonitorReport::Unmatched &entry : report.unmatched) {
        // These objects carry no place or state, since no configured row stands behind them.
        QJsonObject object = exchangesObject(entry.heard);
        object.insert("slave", entry.slave);
        object.insert("function", entry.function);
        object.insert("address", entry.address);
        object.insert("count", entry.count);
        object.insert("slaveConfigured", entry.slaveConfigured);
        unmatched.append(object);
    }
    const char *stranger = report.stranger() == MonitorReport::Stranger::OtherConfiguration
                               ? "other-configuration"
                           : report.stranger() == MonitorReport::Stranger::OtherMaster ? "other-master"
                                                                                       : "none";
    // shortestDelayMs starts at -1, and qMax turns that into 0, so a shortestMs of 0 can also mean
    // that no delay was measured. readErrorCount is a separate number because readErrors holds
    // only the first messages.
    const QJsonObject root{{"rows", rows},
                           {"notConfigured", unmatched},
                           {"notConfiguredOverflowRequests", report.unmatchedOverflow},
                           {"notConfiguredLooksLike", stranger},
                           {"strayAnswers", report.strayAnswers},
                           {"overlaps", report.overlaps},
                           {"damagedStretches", report.damagedStretches},
                           {"bytes", report.bytes},
                           {"frames", report.frames},
                           {"delay", QJsonObject{{"meanMs", jsonMs(report.meanDelayMs())},
                                                 {"shortestMs", jsonMs(qMax(0.0, report.shortestDelayMs))},
                                                 {"configuredMs", report.line.delayMs}}},
                           {"cycle", QJsonObject{{"heardMs", jsonMs(report.heardCycleMs())},
                                                 {"estimatedMs", jsonMs(report.estimatedCycleMs)}}},
                           {"line", report.line.text()},
                           {"elapsedMs", jsonMs(report.elapsedMs)},
                           {"readErrors", QJsonArray::fromStringList(report.readErrors)},
                           {"readErrorCount", report.readErrorCount},
                           {"asPlanned", report.allAsPlanned()},
                           {"summary", report.summary(language)}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}
