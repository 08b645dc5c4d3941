#include "AutoUpdater.h"

#include "BoundedFile.h"

#include "FileCompare.h"
#include "ImagePairCheck.h"
#include "ReadBackName.h"
#include "Tarm_SER.h"
#include "UpdaterTexts.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

namespace {

constexpr int Init = StatusText::Init;
constexpr int Firmware = StatusText::Firmware;
constexpr int Project = StatusText::Project;

// NotUsed counts as fine, so a part nobody asked for does not hold up the others. Waiting does
// not, so a requested part that was never reached keeps the application from being started.
bool fineOrUnused(int code)
{
    return code == StatusText::NotUsed || code == StatusText::Ok;
}

} // namespace

AutoUpdater::AutoUpdater(const UpdateCommandLine &fields, QObject *parent)
    : QObject(parent), m_fields(fields), m_story(fields)
{
    m_codes = {StatusText::InitWaiting, StatusText::NotUsed, StatusText::NotUsed};
    connect(&m_session, &LinkSession::progress, this, &AutoUpdater::progress);
    connect(&m_session, &LinkSession::traffic, this, &AutoUpdater::traffic);
    connect(&m_session, &LinkSession::retrying, this,
            [this](quint32 address, int attempt, int maxAttempts, bool unanswered) {
                onRetry(address, attempt, maxAttempts, unanswered);
            });
}

AutoUpdater::~AutoUpdater()
{
    removeReadBackFile();
}

LinkCounters AutoUpdater::counters() const
{
    return m_session.counters();
}

Tarm_SER *AutoUpdater::link() const
{
    return m_session.link();
}

void AutoUpdater::start()
{
    // A second start() during a run is ignored: two chains would share one link and one set of
    // codes.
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
    // All codes are in place before the first signal goes out, so a slot that asks status() for
    // another row gets this run's value.
    for (int row = 0; row < StatusText::RowCount; ++row)
        emit statusChanged(row, m_codes.at(size_t(row)), StatusText::text(row, m_codes.at(size_t(row))));
    openLink();
}

void AutoUpdater::cancel()
{
    if (!m_running || m_cancelled)
        return;
    m_cancelled = true;
    m_session.cancel();
    // A step may be under way on the stack (cancel() called from one of our signals): it is let
    // finish, it can schedule nothing more, and the closing follows once it has returned.
    QTimer::singleShot(0, this, &AutoUpdater::beginClose);
}

// Only a row with a transfer in progress becomes an error; a row that is waiting, done or failed
// keeps its code. The transfer is stopped before the file is removed, because a read under way
// would still be using it.
void AutoUpdater::beginClose()
{
    m_session.stopTransfer();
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
    m_session.after(ms, std::move(next));
}

// The row is kept for onRetry(), since the session's retry signal carries an address but no row.
// The end of a transfer does not mean success, so the steps passed in here begin with
// transferFailed().
void AutoUpdater::whenTransferEnds(int row, Step next)
{
    m_activeRow = row;
    m_session.whenTransferEnds(std::move(next));
}

// ---- Status lines ----

void AutoUpdater::setStatus(int row, int code)
{
    m_codes.at(size_t(row)) = code;
    emit statusChanged(row, code, StatusText::text(row, code));
    // A step that goes on well replaces an earlier note about a repeated block.
    if (row != Init && !StatusText::isFailure(row, code) && !m_portLine.isEmpty())
        showDetail(portDetail(), false);
}

bool AutoUpdater::deviceHasAnswered() const
{
    return link() && link()->counters().bytesReceived > 0;
}

QString AutoUpdater::portDetail() const
{
    // Until the boot loader first answers, the line says that this is what the run waits for.
    if (deviceHasAnswered())
        return m_portLine;
    return UpdaterTexts::text(UpdaterTexts::AwaitingFirstAnswer).arg(m_portLine);
}

// The order matters: setStatus() may put the port line back, though not for a failure code, and
// the reason shown afterwards is then what stays on the detail line. With an empty detail the row
// and the story still record the failure, but no reason is sent out.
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
    if (unanswered && !deviceHasAnswered()) {
        const QString waiting = UpdaterTexts::text(UpdaterTexts::AwaitingFirstAnswerRetry)
                                    .arg(m_portLine)
                                    .arg(attempt)
                                    .arg(maxAttempts);
        showDetail(waiting, false);
        return;
    }
    showDetail(UpdateStory::retryLine(address, attempt, maxAttempts, unanswered), false);
}

QString AutoUpdater::privateReadBackFile(const QString &name)
{
    // In a folder of this run's own in the system's temporary folder: never beside the firmware or
    // the image, where another update may use the same name at the same millisecond and where the
    // medium may be read-only.
    if (!m_readBackFolder || !m_readBackFolder->isValid())
        m_readBackFolder = std::make_unique<QTemporaryDir>(
            QDir(QDir::tempPath()).filePath(QStringLiteral("gatewright-readback-XXXXXX")));
    const QString fileName = QFileInfo(name).fileName();
    return m_readBackFolder->isValid() ? m_readBackFolder->filePath(fileName)
                                       : QDir(QDir::tempPath()).filePath(fileName);
}

// Words for an answer other than 1. Only -2 uses the file name; any other value is reported as a
// busy link.
QString AutoUpdater::refusal(int answer, const QString &file) const
{
    if (answer == -2)
        return UpdaterTexts::text(UpdaterTexts::CannotOpen).arg(QDir::toNativeSeparators(file));
    return UpdaterTexts::text(UpdaterTexts::LinkBusy);
}

QString AutoUpdater::sizeProblem(const QString &file, quint8 section)
{
    // The end address is exclusive and a file that fills the area exactly still fits: an area from
    // 0x100 to 0x300 has room for 512 bytes, so 512 pass and 513 are refused.
    const qint64 room = qint64(MemoryMap::area(MemoryMap::ProgramMemory, section)->end) -
                        MemoryMap::area(MemoryMap::ProgramMemory, section)->first;
    if (QFileInfo(file).size() <= room)
        return {};
    return UpdaterTexts::text(UpdaterTexts::FileTooLarge)
        .arg(QDir::toNativeSeparators(file))
        .arg(QFileInfo(file).size())
        .arg(room);
}

// When this returns true the row already shows the failure, so the caller only cleans up and goes
// to the closing step of its part.
bool AutoUpdater::transferFailed(int row)
{
    const QString failure = m_session.failure(UpdaterTexts::text(UpdaterTexts::TransferStopped));
    if (failure.isEmpty())
        return false;
    fail(row, StatusText::Error, failure);
    return true;
}

bool AutoUpdater::readBackMatches(int row, const QString &written)
{
    const bool equal = FileCompare::Compare_Files(written, m_readBackFile);
    // Only the name is dropped here, after the comparison has used it. Later calls of
    // removeReadBackFile() then leave the compared file alone.
    m_readBackFile.clear();
    if (!equal)
        fail(row, StatusText::ErrorAfterRead,
             UpdaterTexts::text(UpdaterTexts::ReadBackDiffers).arg(QDir::toNativeSeparators(written)));
    return equal;
}

// An empty name means there is nothing to remove, so this can be called at any point of a run and
// more than once.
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
    // Kept for the whole run: setStatus() shows this line again when a step goes well after a
    // retry note.
    m_portLine = UpdateStory::portLine(m_fields.Com_Port);
    showDetail(UpdaterTexts::text(UpdaterTexts::Opening).arg(m_portLine), false);
    m_session.open(m_fields.Com_Port, [this](const QString &problem) { linkOpened(problem); });
}

void AutoUpdater::linkOpened(const QString &problem)
{
    if (!problem.isEmpty()) {
        if (link() && link()->portRefused())
            m_story.portRefused();
        fail(Init, StatusText::InitDeviceNotFound, problem);
        startApplication();
        return;
    }
    showDetail(portDetail(), false);
    // A device that resets when DTR rises needs this time before the first frame.
    after(timing().initPauseMs, [this] {
        setStatus(Init, StatusText::InitOk);
        after(timing().afterInitMs, [this] { writeFirmware(); });
    });
}

void AutoUpdater::writeFirmware()
{
    if (!m_fields.PFirm) {
        firmwareDone();
        return;
    }
    const QString &file = m_fields.Firm_File;
    if (!inputFileUsable(Firmware, file, UpdaterTexts::NoFirmwareFile)) {
        firmwareDone();
        return;
    }
    if (const QString tooLarge = sizeProblem(file, 0); !tooLarge.isEmpty()) {
        fail(Firmware, StatusText::Error, tooLarge);
        firmwareDone();
        return;
    }
    link()->filename = file;
    m_story.begin(UpdateStory::Part::FirmwareWrite);
    const int answer = link()->write_mem_prg(0, m_length);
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
    after(timing().beforeCheckRecordMs, [this] { writeCheckRecord(); });
}

void AutoUpdater::writeCheckRecord()
{
    const int answer = link()->write_CRC_FW();
    if (answer != 1) {
        fail(Firmware, StatusText::Error, refusal(answer, QString()));
        firmwareDone();
        return;
    }
    // The record must be acknowledged before the firmware counts as written.
    m_activeRow = Firmware;
    m_session.waitUntil([this] { return m_session.isIdle(); }, -1, [this] { checkRecordWritten(); });
}

void AutoUpdater::checkRecordWritten()
{
    if (transferFailed(Firmware)) {
        firmwareDone();
        return;
    }
    after(timing().afterCheckRecordMs, [this] { readFirmwareBack(); });
}

void AutoUpdater::readFirmwareBack()
{
    if (!m_fields.PRFirm) {
        setStatus(Firmware, StatusText::Ok);
        firmwareDone();
        return;
    }
    emit progress(0, 0);
    m_readBackFile = privateReadBackFile(ReadBackName::firmware(QString(), QDateTime::currentDateTime()));
    link()->filename = m_readBackFile;
    m_story.begin(UpdateStory::Part::FirmwareReadBack);
    const int answer = link()->read_mem_prg(0, m_length);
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
    // A failed transfer leaves a file that is of no use, so it is deleted. A mismatch has already
    // set its own code in readBackMatches().
    if (transferFailed(Firmware))
        removeReadBackFile();
    else if (readBackMatches(Firmware, m_fields.Firm_File))
        setStatus(Firmware, StatusText::Ok);
    firmwareDone();
}

// The image is written only on top of fine firmware. If the firmware file was missing, for
// example, a requested image stays at Waiting, the device is reset, and startApplication() then
// just closes the link.
void AutoUpdater::firmwareDone()
{
    after(timing().afterFirmwareMs, [this] {
        if (fineOrUnused(m_codes.at(Firmware))) {
            writeImage(1);
            return;
        }
        after(timing().beforeResetMs, [this] {
            link()->reset_scheda();
            startApplication();
        });
    });
}

// Called with 1 first; bank 2 follows from readImageBack() or imageReadBack() once bank 1 went
// well. Both files are checked before bank 1 is sent, so a missing second file is noticed while
// the device's image is still untouched.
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
    link()->filename = file;
    m_story.begin(UpdateStory::Part::ImageWrite);
    const int answer = link()->write_mem_prg(quint8(bank), m_length);
    if (answer != 1) {
        fail(Project, StatusText::Error, refusal(answer, file));
        imageDone();
        return;
    }
    setStatus(Project, StatusText::WriteInProgress);
    whenTransferEnds(Project, [this, bank] { imageWritten(bank); });
}

bool AutoUpdater::inputFileUsable(int row, const QString &file, UpdaterTexts::Id missing)
{
    const QFileInfo info(file);
    if (info.isFile())
        return true;
    if (!info.exists()) {
        fail(row, StatusText::FileNotFound, UpdaterTexts::text(missing).arg(QDir::toNativeSeparators(file)));
        return false;
    }
    // A FIFO, a device or a folder under that name is there, but is no file to send.
    fail(row, StatusText::Error, BoundedFile::check(file, 0));
    return false;
}

bool AutoUpdater::imagePairUsable()
{
    for (const int bank : {1, 2}) {
        if (!inputFileUsable(Project, bankFile(bank), UpdaterTexts::NoImageFile))
            return false;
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
    after(timing().afterImageWriteMs, [this, bank] { readImageBack(bank); });
}

void AutoUpdater::readImageBack(int bank)
{
    if (!m_fields.PRProj) {
        setStatus(Project, StatusText::Ok);
        bank == 1 ? writeImage(2) : imageDone();
        return;
    }
    emit progress(0, 0);
    m_readBackFile = privateReadBackFile(ReadBackName::image(QString(), QDateTime::currentDateTime()));
    link()->filename = m_readBackFile;
    m_story.begin(UpdateStory::Part::ImageReadBack);
    const int answer = link()->read_mem_prg(quint8(bank), m_length);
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
    // readBackMatches() has set the error code by now, so a mismatch in bank 1 ends the image part
    // and bank 2 is never sent.
    if (!readBackMatches(Project, bankFile(bank))) {
        imageDone();
        return;
    }
    setStatus(Project, StatusText::Ok);
    bank == 1 ? writeImage(2) : imageDone();
}

// The device is reset after a complete image and also when an image file was missing. With NotUsed
// or any other failure the reset is skipped, and startApplication() decides alone what follows.
void AutoUpdater::imageDone()
{
    const int code = m_codes.at(Project);
    if (code != StatusText::Ok && code != StatusText::FileNotFound) {
        startApplication();
        return;
    }
    after(timing().beforeResetMs, [this] {
        link()->reset_scheda();
        startApplication();
    });
}

// Every sequence that tried to open the port and was not cancelled comes through here. The start
// frame is sent only if Init is InitOk and both parts are fine or unused; otherwise the link is
// closed after a pause.
void AutoUpdater::startApplication()
{
    const bool everythingFine = m_codes.at(Init) == StatusText::InitOk &&
                                fineOrUnused(m_codes.at(Firmware)) && fineOrUnused(m_codes.at(Project));
    if (!everythingFine) {
        closeLink(timing().beforeCloseMs);
        return;
    }
    after(timing().beforeStartMs, [this] {
        m_story.begin(UpdateStory::Part::StartApplication);
        m_session.startApplication([this](int answer, bool sent, const QString &error) {
            m_applicationStarted = sent;
            if (!m_applicationStarted) {
                // An answer of 1 with sent false means the frame was accepted but did not go out,
                // so the session's error is the reason. Any other answer is a refusal.
                startFrameFailed(answer == 1 ? error : refusal(answer, {}));
                return;
            }
            closeLink(timing().beforeCloseMs);
        });
    });
}

// No row changes its code here, as the requested parts did succeed. The failure shows in result()
// instead, because m_applicationStarted is still false.
void AutoUpdater::startFrameFailed(const QString &reason)
{
    const QString text = UpdaterTexts::text(UpdaterTexts::StartFrameNotSent).arg(reason);
    emit statusDetail(Init, text);
    m_story.startFrameFailed(reason);
    showDetail(text, true);
    closeLink(timing().beforeCloseMs);
}

void AutoUpdater::closeLink(int pauseMs)
{
    m_session.close(pauseMs, [this] { finish(); });
}

void AutoUpdater::finish()
{
    // Cleared before the signals, so isRunning() is already false in the slots of verdict() and
    // finished().
    m_running = false;
    const UpdateResult::Kind kind = result();
    emit verdict(m_story.verdict(kind), kind == UpdateResult::Success);
    emit finished(kind);
}

// The first cause in the order of the sequence wins. After a firmware failure a requested image is
// still at Waiting, which would also count as not fine, so the firmware has to be tested before
// it.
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
