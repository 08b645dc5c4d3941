#include "UpdateStory.h"

#include "StatusText.h"

#include <utility>
#include <vector>

namespace {

const QString StaysInBootLoader = QStringLiteral("The device stays in its boot loader.");

QString sentence(const QString &text)
{
    if (text.isEmpty() || text.endsWith(QLatin1Char('.')))
        return text;
    return text + QLatin1Char('.');
}

} // namespace

UpdateStory::UpdateStory(const UpdateCommandLine &fields) : m_fields(fields) {}

QString UpdateStory::portLine(const QString &port)
{
    return QStringLiteral("%1, 115200 8N1").arg(port);
}

QString UpdateStory::retryLine(quint32 address, int attempt, int maxAttempts, bool unanswered)
{
    if (unanswered)
        return QStringLiteral("No answer from the device (attempt %1 of %2) \u2014 is it in its boot loader? "
                              "is this the right port?")
            .arg(attempt)
            .arg(maxAttempts);
    return QStringLiteral("The block at 0x%1 failed and is sent again (attempt %2 of %3)")
        .arg(address, 5, 16, QLatin1Char('0'))
        .arg(attempt)
        .arg(maxAttempts);
}

QString UpdateStory::failureLine(int row, const QString &reason)
{
    return QStringLiteral("%1: %2").arg(StatusText::rowName(row), reason);
}

void UpdateStory::failed(int row, const QString &reason)
{
    if (m_failedRow >= 0)
        return;
    m_failedRow = row;
    m_failure = reason;
}

QStringList UpdateStory::partsNotCarriedOut() const
{
    QStringList names = partNames();
    // A write and its read-back of the same thing are named together.
    for (const QString &thing : {QStringLiteral("firmware"), QStringLiteral("configuration image")}) {
        const qsizetype write = names.indexOf(thing + QStringLiteral(" write"));
        const qsizetype readBack = names.indexOf(thing + QStringLiteral(" read-back"));
        if (write >= 0 && readBack == write + 1) {
            names[write] = thing + QStringLiteral(" write and read-back");
            names.removeAt(readBack);
        }
    }
    return names;
}

QStringList UpdateStory::partNames() const
{
    const std::vector<std::pair<Part, bool>> requested{
        {Part::FirmwareWrite, m_fields.PFirm}, {Part::FirmwareReadBack, m_fields.PRFirm},
        {Part::ImageWrite, m_fields.PProj},    {Part::ImageReadBack, m_fields.PRProj},
        {Part::StartApplication, true},
    };
    QStringList names;
    for (const auto &[part, asked] : requested) {
        if (!asked || m_begun.count(part) > 0)
            continue;
        switch (part) {
        case Part::FirmwareWrite:
            names << QStringLiteral("firmware write");
            break;
        case Part::FirmwareReadBack:
            names << QStringLiteral("firmware read-back");
            break;
        case Part::ImageWrite:
            names << QStringLiteral("configuration image write");
            break;
        case Part::ImageReadBack:
            names << QStringLiteral("configuration image read-back");
            break;
        case Part::StartApplication:
            names << QStringLiteral("start of the device application");
            break;
        }
    }
    return names;
}

QString UpdateStory::whyNotCarriedOut(UpdateResult::Kind result) const
{
    const QStringList parts = partsNotCarriedOut();
    if (parts.isEmpty())
        return {};
    QString because;
    switch (result) {
    case UpdateResult::DeviceNotFound:
        because = QStringLiteral("the port did not open");
        break;
    case UpdateResult::FirmwareFailed:
        because = QStringLiteral("the firmware failed");
        break;
    case UpdateResult::ConfigurationFailed:
        because = QStringLiteral("the configuration image failed");
        break;
    case UpdateResult::Cancelled:
        because = QStringLiteral("the update was stopped");
        break;
    default:
        return {};
    }
    return QStringLiteral(" Not carried out, because %1: %2.").arg(because, parts.join(QStringLiteral(", ")));
}

QString UpdateStory::verdict(UpdateResult::Kind result) const
{
    const QString notCarriedOut = whyNotCarriedOut(result);
    switch (result) {
    case UpdateResult::Success:
        return QStringLiteral("Update completed: the device application was started.");
    case UpdateResult::NothingRequested:
        return UpdateResult::describe(result);
    case UpdateResult::Cancelled:
        return QStringLiteral("Update stopped by the user.") + notCarriedOut + QLatin1Char(' ') +
               StaysInBootLoader;
    case UpdateResult::DeviceNotFound:
        if (m_failedRow == StatusText::Init || m_startFailure.isEmpty())
            return QStringLiteral("Device not found: %1").arg(sentence(m_failure)) + notCarriedOut +
                   QStringLiteral(" Is the device in its boot loader? Is this the right port?");
        return QStringLiteral("Everything was written, but the start frame could not be sent: %1 ")
                   .arg(sentence(m_startFailure)) +
               StaysInBootLoader;
    case UpdateResult::FirmwareFailed:
        return QStringLiteral("Firmware failed: %1").arg(sentence(m_failure)) + notCarriedOut +
               QLatin1Char(' ') + StaysInBootLoader;
    case UpdateResult::ConfigurationFailed:
        return QStringLiteral("Configuration image failed: %1").arg(sentence(m_failure)) + notCarriedOut +
               QLatin1Char(' ') + StaysInBootLoader;
    }
    return {};
}
