#include "WatchJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Heartbeat leaves the switch so that the last return covers it: the heartbeat is configured in
// ParGen.xml, not in a table of rows.
QString tableName(PlannedFrame::Source source)
{
    switch (source) {
    case PlannedFrame::Source::Request:
        return QStringLiteral("COB_Request.xml");
    case PlannedFrame::Source::Setting:
        return QStringLiteral("COB_Setting.xml");
    case PlannedFrame::Source::Heartbeat:
        break;
    }
    return QStringLiteral("ParGen.xml");
}

QJsonObject seenJson(const FrameStatistics &seen)
{
    // The count is present even at 0. The other keys appear only once there is something to tell,
    // so a reader has to test for lastTime and meanMs before using them.
    QJsonObject object{{"count", seen.count()}};
    if (seen.count() > 0) {
        object.insert("lastTime", WatchJson::timeText(seen.lastUs()));
        // Bytes 01 and AB become "01 AB".
        object.insert("lastData", QString::fromLatin1(seen.lastData().toHex(' ').toUpper()));
    }
    if (seen.hasPeriod()) {
        object.insert("meanMs", seen.meanPeriodMs());
        object.insert("shortestMs", seen.shortestPeriodMs());
        object.insert("longestMs", seen.longestPeriodMs());
    }
    return object;
}

QJsonObject lineJson(const WatchReport::Line &line)
{
    QJsonObject object = seenJson(line.seen);
    object.insert("file", tableName(line.plan.source));
    object.insert("row", line.plan.row);
    object.insert("heartbeat", line.plan.source == PlannedFrame::Source::Heartbeat);
    object.insert("mnemonic", line.plan.mnemonic);
    object.insert("cob", line.plan.cobText());
    object.insert("extended", line.plan.extended);
    object.insert("plannedMs", line.plan.periodMs);
    object.insert("state", WatchReport::stateWord(line.state));
    object.insert("otherFormatCount", line.otherFormatCount);
    object.insert("remoteCount", line.remoteCount);
    object.insert("fdCount", line.fdCount);
    object.insert("sentCount", line.sentCount);
    object.insert("lateCount", line.seen.lateGaps());
    if (line.seen.lateGaps() > 0)
        object.insert("lastLateTime", WatchJson::timeText(line.seen.lastLateUs()));
    return object;
}

} // namespace

QString WatchJson::placeText(const PlannedFrame &plan)
{
    // The heartbeat belongs to no table row, so a fixed word stands where the row number would be.
    if (plan.source == PlannedFrame::Source::Heartbeat)
        return QStringLiteral("ParGen.xml:heartbeat");
    return tableName(plan.source) + u':' + QString::number(plan.row);
}

QString WatchJson::timeText(qint64 timeUs)
{
    // The fraction is padded with zeros to six digits: 1000042 gives "1.000042", where an unpadded
    // 42 would read as 0.42 s.
    return QStringLiteral("%1.%2").arg(timeUs / 1000000).arg(timeUs % 1000000, 6, 10, QLatin1Char('0'));
}

QByteArray WatchJson::document(const WatchReport &report, const LanguageTable &language)
{
    QJsonArray identifiers;
    for (const WatchReport::Line &line : report.lines)
        identifiers.append(lineJson(line));
    QJsonArray unknown;
    for (const WatchReport::Unknown &frame : report.unknown) {
        QJsonObject object = seenJson(frame.seen);
        object.insert("cob", PlannedFrame::cobText(frame.id, frame.extended));
        object.insert("extended", frame.extended);
        if (frame.configuredLine >= 0)
            object.insert("otherFormatThan", placeText(report.lines.at(frame.configuredLine).plan));
        object.insert("remoteCount", frame.remoteCount);
        object.insert("fdCount", frame.fdCount);
        unknown.append(object);
    }
    QJsonArray events;
    for (const WatchReport::Event &event : report.events)
        events.append(QJsonObject{{"time", timeText(event.timeUs)}, {"what", event.what}});
    QJsonArray errorFrameList;
    for (const WatchReport::Event &event : report.errorFrameEvents)
        errorFrameList.append(
            QJsonObject{{"time", timeText(event.timeUs)},
                        {"classes", WatchReport::errorClassText(event.errorClasses, language)}});
    const QJsonObject root{{"identifiers", identifiers},
                           {"notConfigured", unknown},
                           {"notConfiguredOverflowFrames", report.unknownOverflowFrames},
                           {"frames", report.frames},
                           {"errorFrames", report.errorFrames},
                           {"errorPassiveCount", report.errorPassiveCount},
                           {"busOffCount", report.busOffCount},
                           {"events", events},
                           {"errorFrameList", errorFrameList},
                           {"busState", WatchReport::busStateText(report.busState, language)},
                           {"clockBackCount", report.clockBackCount},
                           {"interface", report.interfaceName},
                           {"framesLeftOut", report.framesLeftOut},
                           {"logErrors", QJsonArray::fromStringList(report.readErrors)},
                           {"logErrorCount", report.readErrorCount},
                           {"busLoadPercent", report.loadPercent},
                           {"estimatedLoadPercent", report.estimatedLoadPercent},
                           {"allCyclicAsPlanned", report.allCyclicAsPlanned()},
                           {"summary", report.summary(language)}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}
