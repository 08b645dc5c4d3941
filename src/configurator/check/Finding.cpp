/*
 * Maps the file and severity of a finding to fixed words that do not depend on the language table.
 */
#include "Finding.h"

QString Finding::fileName(File file)
{
    switch (file) {
    case File::ParGen:
        return QStringLiteral("ParGen.xml");
    case File::CobRequest:
        return QStringLiteral("COB_Request.xml");
    case File::CobSetting:
        return QStringLiteral("COB_Setting.xml");
    case File::Configuration:
        // The configuration as a whole has no file, so it ends in the empty name below.
        break;
    }
    return {};
}

QString Finding::severityWord(Severity severity)
{
    switch (severity) {
    case Severity::Error:
        return QStringLiteral("error");
    case Severity::Warning:
        return QStringLiteral("warning");
    case Severity::Note:
        break;
    }
    return QStringLiteral("note");
}
