#include "LogWatch.h"

#include "BusAnalysis.h"

namespace {

qsizetype interfaceEntry(QList<LogWatch::InterfaceFrames> &interfaces, const QString &name)
{
    for (qsizetype i = 0; i < interfaces.size(); ++i) {
        if (interfaces.at(i).name == name)
            return i;
    }
    interfaces.append({name, 0});
    return interfaces.size() - 1;
}

} // namespace

qint64 LogWatch::Result::framesLeftOut() const
{
    qint64 frames = 0;
    for (const InterfaceFrames &entry : interfaces)
        frames += entry.name == interfaceName ? 0 : entry.frames;
    return frames;
}

QStringList LogWatch::Result::otherInterfaces() const
{
    QStringList names;
    for (const InterfaceFrames &entry : interfaces) {
        if (entry.name != interfaceName)
            names.append(entry.name);
    }
    return names;
}

LogWatch::Result LogWatch::analyse(const QString &logPath, const WatchPlan &plan,
                                   const LanguageTable &language, const CandumpReader::Control &control,
                                   const QString &interfaceName, Trace trace)
{
    const bool keepTrace = trace == Trace::Kept;
    BusAnalysis analysis(plan, language);
    Result result;
    result.interfaceName = interfaceName;
    // The counter of the interface of the previous line: most logs name one interface throughout.
    QString lastName;
    qsizetype lastEntry = -1;
    result.error = CandumpReader::read(
        logPath, language,
        [&](const CandumpLine &line) {
            if (lastEntry < 0 || line.interfaceName != lastName) {
                lastName = line.interfaceName;
                lastEntry = interfaceEntry(result.interfaces, lastName);
                if (result.interfaceName.isEmpty())
                    result.interfaceName = lastName;
            }
            ++result.interfaces[lastEntry].frames;
            if (line.interfaceName != result.interfaceName)
                return;
            ++result.frames;
            analysis.add(line.frame, line.lineNumber);
            if (keepTrace)
                result.trace.add(line.frame, line.interfaceName);
        },
        [&analysis](qint64 lineNumber, const QString &error) { analysis.addReadError(lineNumber, error); },
        control);
    result.stopped = control.cancelled();
    if (result.frames == 0 && result.error.isEmpty())
        analysis.setEmptyLog();
    if (result.frames == 0)
        analysis.start(0);
    result.report = analysis.report(analysis.lastFrameUs(), true);
    result.report.interfaceName = result.interfaceName;
    result.report.framesLeftOut = result.framesLeftOut();
    return result;
}
