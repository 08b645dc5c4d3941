/*
 * Writes a trial out twice over, as padded text columns for reading and as JSON for programs. Both
 * walk the plan's rows and the trial's results by the same index, so the two lists must run in
 * parallel. The cyclic flag given at construction adds the counts, periods and cycle figures, and
 * both forms end with the same summary sentence.
 */
#include "TrialReport.h"

#include "BusTrial.h"
#include "FloatWords.h"
#include "RowText.h"
#include "TrafficLine.h"
#include "TrialSummary.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace {

QString tableName(const TrialRow &row)
{
    return row.isWrite() ? QStringLiteral("S%1").arg(row.row) : QStringLiteral("R%1").arg(row.row);
}

QString milliseconds(double value)
{
    // Fixed notation with a point as decimal sign, whatever the user's locale: 12.34 gives "12.3".
    return QString::number(value, 'f', 1);
}

QJsonValue roundedMs(double value)
{
    // Stays a number in the JSON, cut to one decimal: 12.34 becomes 123.4, rounds to 123 and is
    // stored as 12.3.
    return std::round(value * 10) / 10;
}

} // namespace

QString TrialReport::table() const
{
    QStringList lines;
    // A negative width pads on the right and a positive one on the left. These widths must match
    // those of the row lines below, or the titles no longer stand over their columns.
    QString head = QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                       .arg(QStringLiteral("Row"), -5)
                       .arg(QStringLiteral("Slave"), -5)
                       .arg(QStringLiteral("Fn"), -3)
                       .arg(QStringLiteral("Address"), -7)
                       .arg(QStringLiteral("Count"), -5)
                       .arg(QStringLiteral("Outcome"), -34)
                       .arg(QStringLiteral("ms"), 7);
    // The cyclic titles are placed before Values, since the values have no fixed width and have to
    // come last.
    if (m_cyclic)
        head += QStringLiteral("  Req/Fail  Period mean/worst ms  Cyclic Time");
    lines.append(head + QStringLiteral("  Values"));
    const QList<TrialRow> &rows = m_trial.plan().rows;
    for (int i = 0; i < rows.size(); ++i) {
        const TrialRow &row = rows.at(i);
        const RowResult &result = m_trial.results().at(i);
        const bool timed = result.timed();
        QString line = QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                           .arg(tableName(row), -5)
                           .arg(row.slave, -5)
                           .arg(QStringLiteral("%1").arg(row.functionCode(), 2, 10, QLatin1Char('0')), -3)
                           .arg(row.address, -7)
                           .arg(row.count, -5)
                           .arg(RowText::outcome(result, m_language), -34)
                           .arg(timed ? milliseconds(result.responseMs) : QString(), 7);
        // Writes and rows without a Cyclic Time leave these cells blank but keep their width, so
        // the values after them stay aligned.
        if (m_cyclic) {
            const QString counts = row.isCyclic()
                                       ? QStringLiteral("%1/%2").arg(result.requests).arg(result.failures())
                                       : QString();
            // Without a measured period there is no mean to show. A first request alone has
            // nothing before it to measure from.
            const QString period = result.periods > 0
                                       ? QStringLiteral("%1 / %2").arg(milliseconds(result.meanPeriodMs()),
                                                                       milliseconds(result.worstPeriodMs))
                                       : QString();
            QString met;
            // A stop by Max Error takes precedence over met or not met, even when periods were
            // measured before the stop.
            if (result.stoppedByMaxError)
                met = QStringLiteral("stopped by Max Error");
            else if (row.isCyclic() && result.periods > 0)
                met = m_trial.cyclicTimeMet(i) ? QStringLiteral("met") : QStringLiteral("not met");
            line += QStringLiteral("  %1  %2  %3").arg(counts, -8).arg(period, -20).arg(met, -11);
        }
        // For a skipped row the check's error stands in place of the values, as nothing was read
        // or written.
        QString values =
            result.outcome == RowResult::Outcome::Skipped ? row.skipText : RowText::values(row, result);
        const QString floats = RowText::floats(row, result, m_language);
        // The floats follow the raw registers after an equals sign, so both can be compared on one
        // line.
        if (!floats.isEmpty())
            values += QStringLiteral(" = ") + floats;
        // The values are joined on rather than put in through a place marker, so a percent sign in
        // a skip text stays as it is.
        lines.append(line + QStringLiteral("  ") + values);
    }
    lines.append(QString());
    lines.append(TrialSummary::text(m_trial, m_language));
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QByteArray TrialReport::json() const
{
    QJsonArray rowsJson;
    const QList<TrialRow> &rows = m_trial.plan().rows;
    for (int i = 0; i < rows.size(); ++i) {
        const TrialRow &row = rows.at(i);
        const RowResult &result = m_trial.results().at(i);
        QJsonArray values;
        for (const quint16 value : result.values)
            values.append(value);
        // These keys are present for every row. Where there is no exception or no measured time
        // the value is null, so a reader can tell that from a code or a time of 0.
        QJsonObject object{{"table", row.isWrite() ? "COB_Setting" : "COB_Request"},
                           {"row", row.row},
                           {"slave", row.slave},
                           {"function", row.functionCode()},
                           {"address", row.address},
                           {"count", row.count},
                           {"outcome", RowResult::outcomeWord(result.outcome)},
                           {"values", values},
                           {"exception", result.outcome == RowResult::Outcome::Exception
                                             ? QJsonValue(result.exceptionCode)
                                             : QJsonValue()},
                           {"ms", result.timed() ? roundedMs(result.responseMs) : QJsonValue()}};
        // The keys from here on are present only where they apply, so a reader must test for them.
        // A row that succeeded at the first try has no "tries".
        if (result.tries > 1)
            object.insert(QStringLiteral("tries"), result.tries);
        // A damaged reply has no values to rely on, so its raw bytes are given in hex.
        if (result.outcome == RowResult::Outcome::Damaged)
            object.insert(QStringLiteral("bytes"), TrafficLine::hex(result.frame));
        if (result.outcome == RowResult::Outcome::Exception)
            object.insert(QStringLiteral("exceptionName"),
                          RowText::exceptionName(result.exceptionCode, m_language));
        if (row.isSkipped())
            object.insert(QStringLiteral("skipped"), row.skipText);
        // One float takes two registers, so a reply with fewer than two values gives no "floats"
        // key at all. The word order used is written beside the floats, because the same registers
        // give other numbers in the other order.
        if (row.floatToInt && result.values.size() >= 2) {
            QJsonArray floats;
            for (const double value : FloatWords::decode(result.values, row.wordOrder, row.factor))
                floats.append(value);
            object.insert(QStringLiteral("floats"), floats);
            object.insert(QStringLiteral("wordOrder"), QLatin1String(FloatWords::orderName(row.wordOrder)));
        }
        // Writes, skipped rows and rows read once only get none of the counters, even in a cyclic
        // trial.
        if (m_cyclic && row.isCyclic()) {
            object.insert(QStringLiteral("requests"), result.requests);
            object.insert(QStringLiteral("answers"), result.answers);
            object.insert(QStringLiteral("exceptions"), result.exceptions);
            object.insert(QStringLiteral("noAnswers"), result.noAnswers);
            object.insert(QStringLiteral("damaged"), result.damaged);
            object.insert(QStringLiteral("late"), result.late);
            object.insert(QStringLiteral("periodMeanMs"), roundedMs(result.meanPeriodMs()));
            object.insert(QStringLiteral("periodWorstMs"), roundedMs(result.worstPeriodMs));
            object.insert(QStringLiteral("cyclicTimeMet"), m_trial.cyclicTimeMet(i));
            object.insert(QStringLiteral("stoppedByMaxError"), result.stoppedByMaxError);
        }
        rowsJson.append(object);
    }
    QJsonObject document{{"rows", rowsJson}, {"summary", TrialSummary::text(m_trial, m_language)}};
    if (m_cyclic) {
        document.insert(QStringLiteral("measuredCycleMs"), roundedMs(m_trial.measuredCycleMs()));
        // Estimated for the line settings the trial ran with, not those of the configuration, so
        // that it can be compared with the measured cycle.
        document.insert(QStringLiteral("estimatedCycleMs"),
                        roundedMs(m_trial.plan().estimateFor(m_trial.line())));
    }
    return QJsonDocument(document).toJson(QJsonDocument::Indented);
}
