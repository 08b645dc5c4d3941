/*
 * Turns one link step into frames on the port, and the answer into a StepResult for the link's
 * thread to act on. run() picks the exchange by the step's state; an exchange that awaits an
 * answer skips the wait when its frame could not be sent. Attempts are not counted here and
 * addresses are not moved: the result only carries the advance, the wish to resend and the pause,
 * and the caller applies them. After a failed repeated step the caller runs recover() before the
 * next run(), so that a late answer is gone before the frame goes out again.
 */
#include "BootSteps.h"

#include "BootFrames.h"
#include "MemoryMap.h"

namespace {

// A repeated step that succeeds moves on by advance (0: its operation is complete); a single
// step has no advance.
StepResult stepResult(bool ok, const QString &failure, quint32 advance = 0)
{
    StepResult result;
    result.ok = ok;
    result.advance = advance;
    // The text stays empty on success, because the link stores it as its last error when a single
    // step ends.
    if (!ok)
        result.failure = failure;
    return result;
}

} // namespace

BootSteps::BootSteps(BootPort &port, const LinkSettings &settings, std::atomic<qint32> &bytesDecoded,
                     const std::atomic<bool> &programEnding, const std::atomic<bool> &closing)
    : m_port(port), m_settings(settings), m_bytesDecoded(bytesDecoded), m_programEnding(programEnding),
      m_closing(closing)
{
}

bool BootSteps::isRepeated(qint32 state)
{
    using namespace LinkState;
    // A state listed here is tried again after a failure and moves on by the result's advance; any
    // other state ends its operation after one exchange.
    return state == ReadBlocks || state == WriteBlocks || state == EraseSectors || state == WriteCheckRecord;
}

StepResult BootSteps::run(LinkStep &step, const BootPort::StopCheck &aborted)
{
    switch (step.state) {
    case LinkState::ReadBlocks:
        return readBlock(step, aborted);
    case LinkState::WriteBlocks:
        return writeBlock(step, aborted);
    case LinkState::EraseSectors:
        return eraseSector(step, aborted);
    case LinkState::WriteCheckRecord:
        return writeCheckRecord(step, aborted);
    case LinkState::EraseExternal:
        return eraseExternal(aborted);
    case LinkState::StartApplication:
        return startApplication();
    case LinkState::EnterBoot:
        return enterBoot();
    default:
        return stepResult(false, QStringLiteral("Unknown link state %1").arg(step.state));
    }
}

void BootSteps::recover(const StepResult &failed, const BootPort::StopCheck &aborted)
{
    // Settling stops only for a closing link or an ending program, not for a cancel: the next
    // operation would otherwise read the late answer to this one. The pause after it may be cut
    // short by a cancel.
    m_port.settleLine([this] { return linkClosing(); });
    BootPort::pause(failed.pauseAfterFailureMs, aborted);
}

bool BootSteps::linkClosing() const
{
    return m_programEnding.load() || m_closing.load();
}

StepResult BootSteps::readBlock(const LinkStep &step, const BootPort::StopCheck &aborted)
{
    m_bytesDecoded.store(0);
    const bool ok =
        m_port.send_command(step.memory, step.address, BootFrames::ReadBlock, MemoryMap::BlockSize) &&
        m_port.read_reply(int(MemoryMap::BlockSize), aborted);
    // The reply is decoded even when its checksum is wrong, so a failed read can leave a count
    // other than 0 here.
    m_bytesDecoded.store(qint32(m_port.reply().size()));
    StepResult result = stepResult(ok,
                                   QStringLiteral("No valid answer to the read of the block at %1")
                                       .arg(MemoryMap::addressText(step.address)),
                                   MemoryMap::BlockSize);
    result.pauseAfterFailureMs = m_settings.afterFailedReadMs;
    return result;
}

StepResult BootSteps::writeBlock(const LinkStep &step, const BootPort::StopCheck &aborted)
{
    const bool ok = m_port.send_data(step.memory, step.address, BootFrames::WriteBlock, step.data) &&
                    m_port.wait_ok(aborted);
    StepResult result = stepResult(
        ok,
        QStringLiteral("No acknowledgement for the block at %1").arg(MemoryMap::addressText(step.address)),
        MemoryMap::BlockSize);
    // Makes the next pass send the same buffer; without it the link would read on in the file and
    // lose this block.
    result.resend = !ok;
    return result;
}

StepResult BootSteps::eraseSector(const LinkStep &step, const BootPort::StopCheck &aborted)
{
    // Only external memory is erased by sector, so step.memory is not consulted.
    const bool ok =
        m_port.send_command(MemoryMap::ExternalMemory, step.address, BootFrames::EraseSector, 0) &&
        m_port.wait_ok(aborted);
    return stepResult(ok,
                      QStringLiteral("No acknowledgement for the erase of the sector at %1")
                          .arg(MemoryMap::addressText(step.address)),
                      MemoryMap::SectorSize);
}

StepResult BootSteps::writeCheckRecord(LinkStep &step, const BootPort::StopCheck &aborted)
{
    // The step still carries the address of the last transfer. A retry reports step.address, so it
    // is set to the record's own address, which MemoryMap::placeText() names "check record".
    step.address = MemoryMap::CheckRecordAddress;
    const bool ok = m_port.send_data(MemoryMap::ProgramMemory, MemoryMap::CheckRecordAddress,
                                     BootFrames::WriteCheckRecord, step.data) &&
                    m_port.wait_ok(aborted);
    // The record is one exchange: once acknowledged the operation is complete.
    return stepResult(ok, QStringLiteral("No acknowledgement for the firmware check record"));
}

StepResult BootSteps::eraseExternal(const BootPort::StopCheck &aborted)
{
    const bool ok = m_port.send_command(MemoryMap::ExternalMemory, 0, BootFrames::EraseExternal, 0) &&
                    m_port.wait_ok(aborted);
    // recover() is not called for a single step, so the line is settled here.
    if (!ok)
        m_port.settleLine([this] { return linkClosing(); });
    BootPort::pause(m_settings.afterEraseExternalMs, aborted);
    return stepResult(ok, QStringLiteral("No acknowledgement for the erase of the external memory"));
}

StepResult BootSteps::startApplication()
{
    m_port.purge();
    return stepResult(m_port.writeFrame(BootFrames::startApplicationFrame()),
                      QStringLiteral("The start frame could not be sent"));
}

StepResult BootSteps::enterBoot()
{
    m_port.purge();
    // The result is kept aside because the port is closed and reopened even when the write failed.
    const bool sent = m_port.writeFrame(BootFrames::enterBootFrame());
    // The device restarts into its boot loader; a port that cannot be opened again counts as
    // lost, which ends the operation.
    m_port.reopenAfter(m_settings.enterBootReopenMs, [this] { return m_programEnding.load(); });
    return stepResult(sent, QStringLiteral("The frame asking for the boot loader could not be sent"));
}
