#include "AutoUpdater.h"

#include "FileCompare.h"
#include "ImagePairCheck.h"
#include "ReadBackName.h"
#include "Tarm_SER.h"
#include "TransferProgress.h"
#include "UpdaterTexts.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

namespace {

constexpr int Init = StatusText::Init;
constexpr int Firmware = StatusText::Firmware;
constexpr int Project = StatusText::Project;

bool fineOrUnused(int code)
{
    return code == StatusText::NotUsed || code == StatusText::Ok;
}

} // namespace

AutoUpdater::AutoUpdater(const UpdateCommandLine &fields, QObject *parent)
    : QObject(parent), m_fields(fields), m_story(fields)
{
    m_codes = {StatusText::InitWaiting, StatusText::NotUsed, StatusText::NotUsed};
    m_steps.setPollAction([this] {
        if (m_inTransfer)
            reportProgress(); // a receiver of progress() may cancel
    });
}

AutoUpdater::~AutoUpdater()
{
    if (m_running && m_link)
        m_link->blocca_operazioni();
    removeReadBackFile();
}

LinkCounters AutoUpdater::counters() const
{
    return m_link ? m_link->counters() : LinkCounters{};
}

void AutoUpdater::start()
{
    if (m_running)
        return;
    m_running = true;
    if (!m_fields.anythingRequested()) {
        // Nothing to do: no port is touched.
        after(0, [this] { finish(); });
        return;
    }
    m_codes = {StatusText::InitWaiting, m_fields.PFirm ? StatusText::Waiting : StatusText::NotUsed,
               m_fields.PProj ? StatusText::Waiting : StatusText::NotUsed};
    for (int row = 0; row < StatusText::RowCount; ++row)
        emit statusChanged(row, m_codes.at(size_t(row)), StatusText::text(row, m_codes.at(size_t(row))));
    openLink();
}

void AutoUpdater::cancel()
{
    if (!m_running || m_cancelled)
        return;
    m_cancelled = true;
    m_steps.stop();
    // A step may be under way on the stack (cancel() called from one of our signals): it is let
    // finish, it can schedule nothing more, and the closing follows once it has returned.
    QTimer::singleShot(0, this, &AutoUpdater::beginClose);
}

void AutoUpdater::beginClose()
{
    m_closing = true;
    if (m_link)
        m_link->blocca_operazioni();
    removeReadBackFile();
    for (const int row : {Firmware, Project}) {
        const int code = m_codes.at(size_t(row));
        if (code == StatusText::WriteInProgress || code == StatusText::ReadInProgress)
            fail(row, StatusText::Error, UpdaterTexts::text(UpdaterTexts::CancelledByUser));
    }
    closeLink();
}

// ---- Timers ----

void AutoUpdater::after(int ms, Step next)
{
    if (m_cancelled && !m_closing)
        return;
    m_steps.after(ms, std::move(next));
}

void AutoUpdater::waitUntil(std::function<bool()> done, int limitMs, Step next)
{
    if (m_cancelled && !m_closing)
        return;
    m_steps.waitUntil(std::move(done), limitMs, m_timing.pollMs, std::move(next));
}

void AutoUpdater::whenTransferEnds(int row, Step next)
{
    m_activeRow = row;
    m_inTransfer = true;
    m_lastDone = -1;
    m_lastTotal = -1;
    reportProgress();
    waitUntil([this] { return linkIdle(); }, -1,
              [this, next = std::move(next)] {
                  reportProgress();
                  m_inTransfer = false;
                  next();
              });
}

void AutoUpdater::reportProgress()
{
    const TransferProgress::Bytes bytes = TransferProgress::bytes(*m_link);
    if (bytes.done == m_lastDone && bytes.total == m_lastTotal)
        return;
    m_lastDone = bytes.done;
    m_lastTotal = bytes.total;
    emit progress(bytes.done, bytes.total);
}

// ---- Status lines ----

void AutoUpdater::setStatus(int row, int code)
{
    m_codes.at(size_t(row)) = code;
    emit statusChanged(row, code, StatusText::text(row, code));
    // A step that goes on well replaces an earlier note about a repeated block.
    if (row != Init && !StatusText::isFailure(row, code) && !m_portLine.isEmpty())
        showDetail(m_portLine, false);
}

void AutoUpdater::fail(int row, int code, const QString &detail)
{
    setStatus(row, code);
    m_story.failed(row, detail);
    if (!detail.isEmpty()) {
        emit statusDetail(row, detail);
        showDetail(UpdateStory::failureLine(row, detail), true);
    }
    // A failed part leaves no full bar behind.
    if (row != Init)
        emit progress(0, 0);
}

void AutoUpdater::showDetail(const QString &text, bool failure)
{
    emit detailChanged(text, failure);
}

void AutoUpdater::onRetry(quint32 address, int attempt, int maxAttempts, bool unanswered)
{
    emit retrying(m_activeRow, address, attempt, maxAttempts, unanswered);
    showDetail(UpdateStory::retryLine(address, attempt, maxAttempts, unanswered), false);
}

QString AutoUpdater::refusal(int answer, const QString &file) const
{
    if (answer == -2)
        return UpdaterTexts::text(UpdaterTexts::CannotOpen).arg(QDir::toNativeSeparators(file));
    return UpdaterTexts::text(UpdaterTexts::LinkBusy);
}

QString AutoUpdater::sizeProblem(const QString &file, quint8 section)
{
    const qint64 room = qint64(MemoryMap::area(MemoryMap::ProgramMemory, section)->end) -
                        MemoryMap::area(MemoryMap::ProgramMemory, section)->first;
    if (QFileInfo(file).size() <= room)
        return {};
    return UpdaterTexts::text(UpdaterTexts::FileTooLarge)
        .arg(QDir::toNativeSeparators(file))
        .arg(QFileInfo(file).size())
        .arg(room);
}

bool AutoUpdater::linkIdle() const
{
    return m_link->stato.load(std::memory_order_acquire) == Tarm_SER::Idle;
}

bool AutoUpdater::transferFailed(int row)
{
    if (m_link->outcome() == LinkOutcome::Completed)
        return false;
    const QString reason = m_link->lastError();
    fail(row, StatusText::Error,
         reason.isEmpty() ? UpdaterTexts::text(UpdaterTexts::TransferStopped) : reason);
    return true;
}

bool AutoUpdater::readBackMatches(int row, const QString &written)
{
    const bool equal = FileCompare::Compare_Files(written, m_readBackFile);
    m_readBackFile.clear();
    if (!equal)
        fail(row, StatusText::ErrorAfterRead,
             UpdaterTexts::text(UpdaterTexts::ReadBackDiffers).arg(QDir::toNativeSeparators(written)));
    return equal;
}

void AutoUpdater::removeReadBackFile()
{
    if (!m_readBackFile.isEmpty())
        QFile::remove(m_readBackFile);
    m_readBackFile.clear();
}

QString AutoUpdater::bankFile(int bank) const
{
    return bank == 1 ? m_fields.Proj_File_PG : m_fields.Proj_File_Polls;
}

// ---- The sequence ----

void AutoUpdater::openLink()
{
    m_link = std::make_unique<Tarm_SER>();
    m_link->Com_Port = m_fields.Com_Port;
    m_link->setSettings(m_linkSettings);
    connect(m_link.get(), &Tarm_SER::retrying, this, &AutoUpdater::onRetry);
    connect(m_link.get(), &Tarm_SER::traffic, this, &AutoUpdater::traffic);
    m_portLine = UpdateStory::portLine(m_fields.Com_Port);
    showDetail(UpdaterTexts::text(UpdaterTexts::Opening).arg(m_portLine), false);
    m_link->start();
    waitUntil([this] { return m_link->initFinished(); }, m_timing.openLimitMs, [this] { linkOpened(); });
}

void AutoUpdater::linkOpened()
{
    if (m_link->res_connessione() != 1) {
        const QString reason = m_link->initFinished()
                                   ? m_link->connectionError()
                                   : UpdaterTexts::text(UpdaterTexts::NotOpenInTime).arg(m_fields.Com_Port);
        fail(Init, StatusText::InitDeviceNotFound, reason);
        startApplication();
        return;
    }
    showDetail(m_portLine, false);
    // A device that resets when DTR rises needs this time before the first frame.
    after(m_timing.initPauseMs, [this] {
        setStatus(Init, StatusText::InitOk);
        after(m_timing.afterInitMs, [this] { writeFirmware(); });
    });
}

void AutoUpdater::writeFirmware()
{
    if (!m_fields.PFirm) {
        firmwareDone();
        return;
    }
    const QString &file = m_fields.Firm_File;
    if (!QFileInfo(file).isFile()) {
        fail(Firmware, StatusText::FileNotFound,
             UpdaterTexts::text(UpdaterTexts::NoFirmwareFile).arg(QDir::toNativeSeparators(file)));
        firmwareDone();
        return;
    }
    if (const QString tooLarge = sizeProblem(file, 0); !tooLarge.isEmpty()) {
        fail(Firmware, StatusText::Error, tooLarge);
        firmwareDone();
        return;
    }
    m_link->filename = file;
    m_story.begin(UpdateStory::Part::FirmwareWrite);
    const int answer = m_link->write_mem_prg(0, m_length);
    if (answer != 1) {
        fail(Firmware, StatusText::Error, refusal(answer, file));
        firmwareDone();
        return;
    }
    setStatus(Firmware, StatusText::WriteInProgress);
    whenTransferEnds(Firmware, [this] { firmwareWritten(); });
}

void AutoUpdater::firmwareWritten()
{
    if (transferFailed(Firmware)) {
        firmwareDone();
        return;
    }
    after(m_timing.beforeCheckRecordMs, [this] { writeCheckRecord(); });
}

void AutoUpdater::writeCheckRecord()
{
    const int answer = m_link->write_CRC_FW();
    if (answer != 1) {
        fail(Firmware, StatusText::Error, refusal(answer, QString()));
        firmwareDone();
        return;
    }
    // The record must be acknowledged before the firmware counts as written.
    m_activeRow = Firmware;
    waitUntil([this] { return linkIdle(); }, -1, [this] { checkRecordWritten(); });
}

void AutoUpdater::checkRecordWritten()
{
    if (transferFailed(Firmware)) {
        firmwareDone();
        return;
    }
    after(m_timing.afterCheckRecordMs, [this] { readFirmwareBack(); });
}

void AutoUpdater::readFirmwareBack()
{
    if (!m_fields.PRFirm) {
        setStatus(Firmware, StatusText::Ok);
        firmwareDone();
        return;
    }
    emit progress(0, 0);
    m_readBackFile = ReadBackName::firmware(m_fields.Firm_File, QDateTime::currentDateTime());
    m_link->filename = m_readBackFile;
    m_story.begin(UpdateStory::Part::FirmwareReadBack);
    const int answer = m_link->read_mem_prg(0, m_length);
    if (answer != 1) {
        fail(Firmware, StatusText::Error, refusal(answer, m_readBackFile));
        m_readBackFile.clear();
        firmwareDone();
        return;
    }
    setStatus(Firmware, StatusText::ReadInProgress);
    whenTransferEnds(Firmware, [this] { firmwareReadBack(); });
}

void AutoUpdater::firmwareReadBack()
{
    if (transferFailed(Firmware))
        removeReadBackFile();
    else if (readBackMatches(Firmware, m_fields.Firm_File))
        setStatus(Firmware, StatusText::Ok);
    firmwareDone();
}

void AutoUpdater::firmwareDone()
{
    after(m_timing.afterFirmwareMs, [this] {
        if (fineOrUnused(m_codes.at(Firmware))) {
            writeImage(1);
            return;
        }
        after(m_timing.beforeResetMs, [this] {
            m_link->reset_scheda();
            startApplication();
        });
    });
}

void AutoUpdater::writeImage(int bank)
{
    if (!m_fields.PProj) {
        imageDone();
        return;
    }
    emit progress(0, 0);
    if (bank == 1 && !imagePairUsable()) {
        imageDone();
        return;
    }
    const QString file = bankFile(bank);
    m_link->filename = file;
    m_story.begin(UpdateStory::Part::ImageWrite);
    const int answer = m_link->write_mem_prg(quint8(bank), m_length);
    if (answer != 1) {
        fail(Project, StatusText::Error, refusal(answer, file));
        imageDone();
        return;
    }
    setStatus(Project, StatusText::WriteInProgress);
    whenTransferEnds(Project, [this, bank] { imageWritten(bank); });
}

bool AutoUpdater::imagePairUsable()
{
    for (const int bank : {1, 2}) {
        if (!QFileInfo(bankFile(bank)).isFile()) {
            fail(Project, StatusText::FileNotFound,
                 UpdaterTexts::text(UpdaterTexts::NoImageFile).arg(QDir::toNativeSeparators(bankFile(bank))));
            return false;
        }
    }
    // Nothing of the image is sent unless the two files belong together.
    const QString problem = ImagePairCheck::problem(bankFile(1), bankFile(2));
    if (!problem.isEmpty())
        fail(Project, StatusText::Error, problem);
    return problem.isEmpty();
}

void AutoUpdater::imageWritten(int bank)
{
    if (transferFailed(Project)) {
        imageDone();
        return;
    }
    after(m_timing.afterImageWriteMs, [this, bank] { readImageBack(bank); });
}

void AutoUpdater::readImageBack(int bank)
{
    if (!m_fields.PRProj) {
        setStatus(Project, StatusText::Ok);
        bank == 1 ? writeImage(2) : imageDone();
        return;
    }
    emit progress(0, 0);
    m_readBackFile = ReadBackName::image(m_fields.Proj_File, QDateTime::currentDateTime());
    m_link->filename = m_readBackFile;
    m_story.begin(UpdateStory::Part::ImageReadBack);
    const int answer = m_link->read_mem_prg(quint8(bank), m_length);
    if (answer != 1) {
        fail(Project, StatusText::Error, refusal(answer, m_readBackFile));
        m_readBackFile.clear();
        imageDone();
        return;
    }
    setStatus(Project, StatusText::ReadInProgress);
    whenTransferEnds(Project, [this, bank] { imageReadBack(bank); });
}

void AutoUpdater::imageReadBack(int bank)
{
    if (transferFailed(Project)) {
        removeReadBackFile();
        imageDone();
        return;
    }
    if (!readBackMatches(Project, bankFile(bank))) {
        imageDone();
        return;
    }
    setStatus(Project, StatusText::Ok);
    bank == 1 ? writeImage(2) : imageDone();
}

void AutoUpdater::imageDone()
{
    const int code = m_codes.at(Project);
    if (code != StatusText::Ok && code != StatusText::FileNotFound) {
        startApplication();
        return;
    }
    after(m_timing.beforeResetMs, [this] {
        m_link->reset_scheda();
        startApplication();
    });
}

void AutoUpdater::startApplication()
{
    const bool everythingFine = m_codes.at(Init) == StatusText::InitOk &&
                                fineOrUnused(m_codes.at(Firmware)) && fineOrUnused(m_codes.at(Project));
    if (!everythingFine) {
        after(m_timing.beforeCloseMs, [this] { closeLink(); });
        return;
    }
    after(m_timing.beforeStartMs, [this] {
        // The reset request may still be under way.
        waitUntil([this] { return linkIdle(); }, m_timing.closeWaitMs,
                  [this] {
                      m_story.begin(UpdateStory::Part::StartApplication);
                      const int answer = m_link->Go_To_App();
                      if (answer != 1) {
                          startFrameFailed(refusal(answer, {}));
                          return;
                      }
                      waitUntil([this] { return linkIdle(); }, m_timing.closeWaitMs,
                                [this] {
                                    m_applicationStarted = m_link->outcome() == LinkOutcome::Completed;
                                    if (!m_applicationStarted) {
                                        startFrameFailed(m_link->lastError());
                                        return;
                                    }
                                    after(m_timing.beforeCloseMs, [this] { closeLink(); });
                                });
                  });
    });
}

void AutoUpdater::startFrameFailed(const QString &reason)
{
    const QString text = UpdaterTexts::text(UpdaterTexts::StartFrameNotSent).arg(reason);
    emit statusDetail(Init, text);
    m_story.startFrameFailed(reason);
    showDetail(text, true);
    after(m_timing.beforeCloseMs, [this] { closeLink(); });
}

void AutoUpdater::closeLink()
{
    if (!m_link) {
        finish();
        return;
    }
    waitUntil([this] { return linkIdle(); }, m_timing.closeWaitMs,
              [this] {
                  m_link->Close_SER();
                  waitUntil([this] { return m_link->isClosed(); }, m_timing.closeWaitMs,
                            [this] { finish(); });
              });
}

void AutoUpdater::finish()
{
    m_running = false;
    const UpdateResult::Kind kind = result();
    emit verdict(m_story.verdict(kind), kind == UpdateResult::Success);
    emit finished(kind);
}

UpdateResult::Kind AutoUpdater::result() const
{
    if (m_cancelled)
        return UpdateResult::Cancelled;
    if (!m_fields.anythingRequested())
        return UpdateResult::NothingRequested;
    if (m_codes.at(Init) != StatusText::InitOk)
        return UpdateResult::DeviceNotFound;
    if (!fineOrUnused(m_codes.at(Firmware)))
        return UpdateResult::FirmwareFailed;
    if (!fineOrUnused(m_codes.at(Project)))
        return UpdateResult::ConfigurationFailed;
    if (!m_applicationStarted)
        return UpdateResult::DeviceNotFound;
    return UpdateResult::Success;
}
