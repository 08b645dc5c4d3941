#pragma once

#include "BootPort.h"
#include "LinkSettings.h"
#include "LinkStep.h"

#include <atomic>

// The exchange of each step of an operation with the boot loader: which frame goes out and
// which answer is awaited. A repeated step (a block read or write, a sector erase, the check
// record) is tried again after a failure: the link ends it, and calls recover() after a
// failure. A single step (the external erase, the start and enter-boot frames) is sent once and
// leaves the line ready for what follows.
class BootSteps {
public:
    // bytesDecoded receives the count of bytes decoded from each data reply; the flags tell an
    // ending program and a closing link.
    BootSteps(BootPort &port, const LinkSettings &settings, std::atomic<qint32> &bytesDecoded,
              const std::atomic<bool> &programEnding, const std::atomic<bool> &closing);

    static bool isRepeated(qint32 state);

    // Carries out the step; aborted tells that its operation was cancelled or replaced.
    StepResult run(LinkStep &step, const BootPort::StopCheck &aborted);
    // After a failed repeated step: lets the line settle, then pauses as the step asks.
    void recover(const StepResult &failed, const BootPort::StopCheck &aborted);

private:
    StepResult readBlock(const LinkStep &step, const BootPort::StopCheck &aborted);
    StepResult writeBlock(const LinkStep &step, const BootPort::StopCheck &aborted);
    StepResult eraseSector(const LinkStep &step, const BootPort::StopCheck &aborted);
    StepResult writeCheckRecord(LinkStep &step, const BootPort::StopCheck &aborted);
    StepResult eraseExternal(const BootPort::StopCheck &aborted);
    StepResult startApplication();
    StepResult enterBoot();
    bool linkClosing() const;

    BootPort &m_port;
    const LinkSettings &m_settings;
    std::atomic<qint32> &m_bytesDecoded;
    const std::atomic<bool> &m_programEnding;
    const std::atomic<bool> &m_closing;
};
