#include "UpdateStory.h"

#include "MemoryMap.h"
#include "StatusText.h"
#include "UpdaterTexts.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace {

using T = UpdaterTexts;

// Closes a reason with a full stop unless it already ends in a mark: "port busy" becomes "port
// busy.", so another sentence can follow it. Empty text stays empty.
QString sentence(const QString &text)
{
    if (text.isEmpty() || text.endsWith(QLatin1Char('.')) || text.endsWith(QLatin1Char('?')) ||
        text.endsWith(QLatin1Char('!')))
        return text;
    return text + QLatin1Char('.');
}

// Sentences of a verdict, each after a blank; empty ones are left out.
QString sentences(std::initializer_list<QString> parts)
{
    QString text;
    for (const QString &part : parts) {
        if (part.isEmpty())
            continue;
        if (!text.isEmpty())
            text += QLatin1Char(' ');
        text += part;
    }
    return text;
}

} // namespace

UpdateStory::UpdateStory(const UpdateCommandLine &fields) : m_fields(fields) {}

QString UpdateStory::portLine(const QString &port)
{
    return QStringLiteral("%1, 115200 8N1").arg(port);
}

QString UpdateStory::retryLine(quint32 address, int attempt, int maxAttempts, bool unanswered)
{
    // Silence is tested first, so the address plays no part when the device did not answer.
    if (unanswered)
        return T::text(T::NoAnswerRetry).arg(attempt).arg(maxAttempts);
    if (address == MemoryMap::CheckRecordAddress)
        return T::text(T::CheckRecordRetry).arg(attempt).arg(maxAttempts);
    return T::text(T::BlockRetry).arg(MemoryMap::addressText(address)).arg(attempt).arg(maxAttempts);
}

QString UpdateStory::failureLine(int row, const QString &reason)
{
    // Both values go into one arg() call, so a percent sign with a digit inside the row name or
    // the reason is not taken for a place marker.
    return QStringLiteral("%1: %2").arg(StatusText::rowName(row), reason);
}

void UpdateStory::failed(int row, const QString &reason)
{
    // -1 means that no row has failed yet. A later failure is dropped together with its reason, so
    // row and reason stay a pair.
    if (m_failedRow >= 0)
        return;
    m_failedRow = row;
    m_failure = reason;
}

QStringList UpdateStory::partsNotCarriedOut() const
{
    std::vector<UpdaterTexts::Id> parts = partsNotBegun();
    // A write and its read-back of the same thing are named together.
    for (const auto &[write, readBack, both] :
         {std::tuple{T::FirmwareWrite, T::FirmwareReadBack, T::FirmwareWriteAndReadBack},
          std::tuple{T::ImageWrite, T::ImageReadBack, T::ImageWriteAndReadBack}}) {
        // Merging needs the read-back right behind its write, as partsNotBegun() orders them. If
        // write, read-back and start have not begun, the three entries shrink to two; once the
        // write has begun, the read-back keeps its own name.
        const auto found = std::find(parts.begin(), parts.end(), write);
        if (found != parts.end() && found + 1 != parts.end() && *(found + 1) == readBack) {
            *found = both;
            parts.erase(found + 1);
        }
    }
    QStringList names;
    for (const UpdaterTexts::Id part : parts)
        names << T::text(part);
    return names;
}

std::vector<UpdaterTexts::Id> UpdateStory::partsNotBegun() const
{
    // The rows stand in the order of the run, and the merging of names depends on it. Starting the
    // application has no option of its own, so it counts as requested in every run.
    const std::vector<std::tuple<Part, bool, UpdaterTexts::Id>> requested{
        {Part::FirmwareWrite, m_fields.PFirm, T::FirmwareWrite},
        {Part::FirmwareReadBack, m_fields.PRFirm, T::FirmwareReadBack},
        {Part::ImageWrite, m_fields.PProj, T::ImageWrite},
        {Part::ImageReadBack, m_fields.PRProj, T::ImageReadBack},
        {Part::StartApplication, true, T::StartApplication},
    };
    std::vector<UpdaterTexts::Id> parts;
    for (const auto &[part, asked, name] : requested) {
        if (asked && m_begun.count(part) == 0)
            parts.push_back(name);
    }
    return parts;
}

QString UpdateStory::whyNotCarriedOut(UpdateResult::Kind result) const
{
    const QStringList parts = partsNotCarriedOut();
    if (parts.isEmpty())
        return {};
    UpdaterTexts::Id because = T::BecauseStopped;
    switch (result) {
    case UpdateResult::DeviceNotFound:
        because = T::BecausePortClosed;
        break;
    case UpdateResult::FirmwareFailed:
        because = T::BecauseFirmware;
        break;
    case UpdateResult::ConfigurationFailed:
        because = T::BecauseImage;
        break;
    case UpdateResult::Cancelled:
        break;
    // Success and NothingRequested need no reason, and verdict() does not use one for them.
    default:
        return {};
    }
    return T::text(T::NotCarriedOut).arg(T::text(because), parts.join(QStringLiteral(", ")));
}

QString UpdateStory::whatToDoNext() const
{
    // What the device lacks: the part that failed, then every part that never began.
    QStringList missing;
    // A read-back comes after its write, so if it has begun it is the step that failed; otherwise
    // the write is named.
    if (m_failedRow == StatusText::Firmware)
        missing << T::text(m_begun.count(Part::FirmwareReadBack) ? T::FirmwareReadBack : T::FirmwareWrite);
    else if (m_failedRow == StatusText::Project)
        missing << T::text(m_begun.count(Part::ImageReadBack) ? T::ImageReadBack : T::ImageWrite);
    for (const QString &part : partsNotCarriedOut()) {
        if (!missing.contains(part))
            missing << part;
    }
    // A start that has begun is no longer among the parts not begun, so a failed start frame is
    // added here when nothing else is missing.
    if (!m_startFailure.isEmpty() && missing.isEmpty())
        missing << T::text(T::StartApplication);
    if (missing.isEmpty())
        return {};
    return T::text(T::RunAgain).arg(missing.join(QStringLiteral(", ")));
}

QString UpdateStory::verdict(UpdateResult::Kind result) const
{
    const QString notCarriedOut = whyNotCarriedOut(result);
    const QString staysInBootLoader = T::text(T::StaysInBootLoader);
    switch (result) {
    case UpdateResult::Success:
        return T::text(T::Completed);
    case UpdateResult::NothingRequested:
        return UpdateResult::describe(result);
    case UpdateResult::Cancelled:
        return sentences({T::text(T::StoppedByUser), notCarriedOut, staysInBootLoader, whatToDoNext()});
    case UpdateResult::DeviceNotFound:
        if (m_failedRow == StatusText::Init || m_startFailure.isEmpty())
            return sentences({T::text(T::DeviceNotFoundBecause).arg(sentence(m_failure)), notCarriedOut,
                              m_portRefused ? QString() : T::text(T::BootLoaderOrPort)});
        return sentences({T::text(T::StartFrameNotSentAtEnd).arg(sentence(m_startFailure)), staysInBootLoader,
                          whatToDoNext()});
    case UpdateResult::FirmwareFailed:
        return sentences({T::text(T::FirmwareFailed).arg(sentence(m_failure)), notCarriedOut,
                          staysInBootLoader, whatToDoNext()});
    case UpdateResult::ConfigurationFailed:
        return sentences({T::text(T::ImageFailed).arg(sentence(m_failure)), notCarriedOut, staysInBootLoader,
                          whatToDoNext()});
    }
    return {};
}
