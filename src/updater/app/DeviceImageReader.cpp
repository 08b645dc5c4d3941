#include "DeviceImageReader.h"

#include "BoundedFile.h"
#include "DeviceBank1.h"
#include "ImagePairFolder.h"
#include "MemoryMap.h"
#include "Tarm_SER.h"

#include <QDir>

namespace {

QString bankName(int bank)
{
    return QStringLiteral("BANK %1").arg(bank);
}

} // namespace

DeviceImageReader::DeviceImageReader(const QString &port, const QString &folder, QObject *parent)
    : QObject(parent), m_port(port), m_folder(folder)
{
    connect(&m_session, &LinkSession::progress, this, &DeviceImageReader::progress);
    connect(&m_session, &LinkSession::retrying, this, &DeviceImageReader::retrying);
    connect(&m_session, &LinkSession::traffic, this, &DeviceImageReader::traffic);
}

DeviceImageReader::~DeviceImageReader() = default;

LinkCounters DeviceImageReader::counters() const
{
    return m_session.counters();
}

void DeviceImageReader::after(int ms, Next next)
{
    m_session.after(ms, std::move(next));
}

// ---- The sequence ----

void DeviceImageReader::start()
{
    if (m_running)
        return;
    m_running = true;
    if (!m_scratch.isValid()) {
        // Reported through after(), like the other steps, so that the caller of start() is not
        // handed the failure from within its own call.
        after(0, [this] {
            end(ReadImageResult::ReadFailed,
                QStringLiteral("No temporary folder: %1").arg(m_scratch.errorString()));
        });
        return;
    }
    m_session.open(m_port, [this](const QString &problem) { linkOpened(problem); });
}

void DeviceImageReader::cancel()
{
    // Once an outcome is settled and the link is closing, a cancel no longer changes it.
    if (!m_running || m_ending)
        return;
    m_session.cancel();
    m_session.stopTransfer();
    end(ReadImageResult::Cancelled);
}

void DeviceImageReader::linkOpened(const QString &problem)
{
    if (!problem.isEmpty()) {
        emit step(QStringLiteral("INIT: Device Not Found"), true);
        end(ReadImageResult::DeviceNotFound, problem);
        return;
    }
    // A device that resets when DTR rises needs this time before the first frame.
    after(m_session.timing().initPauseMs, [this] {
        emit step(QStringLiteral("INIT: OK"), false);
        after(m_session.timing().afterInitMs,
              [this] { readBank(1, DeviceBank1::Size, [this] { bank1Read(); }); });
    });
}

// Starts a read and returns; next runs when the transfer has ended, well or not, so it has to call
// takeBank() before using any data. If the link refuses, the run ends here and next is never
// called.
void DeviceImageReader::readBank(int bank, quint32 length, Next next)
{
    Tarm_SER &link = *m_session.link();
    link.filename = m_scratch.filePath(QStringLiteral("bank%1.read").arg(bank));
    const int answer = link.read_mem_prg(quint8(bank), length);
    if (answer != 1) {
        end(ReadImageResult::ReadFailed,
            QStringLiteral("The link refused to read bank %1 (%2)").arg(bank).arg(answer));
        return;
    }
    emit step(bankName(bank) + QStringLiteral(": Read in Progress..."), false);
    m_session.whenTransferEnds(std::move(next));
}

// Must run before the next readBank(), because it finds the scratch file through the link's
// filename. When it returns false, end() has already been called and the caller just returns.
bool DeviceImageReader::takeBank(int bank, quint32 length, QByteArray &bytes)
{
    if (const QString failure = m_session.failure(QStringLiteral("The transfer was stopped"));
        !failure.isEmpty()) {
        end(ReadImageResult::ReadFailed, failure);
        return false;
    }
    // The file holds whole blocks: the bank is at its start.
    QString error;
    // The limit is the length rounded up to whole blocks, as that is what the link stores. Three
    // records, for example, make 96 bytes: the file may hold more, and only its first 96 are kept.
    const std::optional<QByteArray> read = BoundedFile::read(
        m_session.link()->filename, qint64(MemoryMap::blocksFor(length)) * MemoryMap::BlockSize, error);
    if (!read) {
        end(ReadImageResult::ReadFailed, error);
        return false;
    }
    bytes = read->left(int(length));
    if (quint32(bytes.size()) != length) {
        end(ReadImageResult::ReadFailed,
            QStringLiteral("Bank %1 came back with %2 of %3 bytes").arg(bank).arg(bytes.size()).arg(length));
        return false;
    }
    return true;
}

void DeviceImageReader::bank1Read()
{
    if (!takeBank(1, DeviceBank1::Size, m_bank1))
        return;
    const QString why = DeviceBank1::whyNoConfiguration(m_bank1);
    if (!why.isEmpty()) {
        emit step(bankName(1) + QStringLiteral(": No configuration"), true);
        end(ReadImageResult::NoConfiguration, QStringLiteral("No configuration in the device: %1.").arg(why));
        return;
    }
    // The check above limits the count to 1024, so the length of bank 2 is at most 1024 * 32 =
    // 32768 bytes and the multiplication below cannot overflow.
    m_recordCount = DeviceBank1::recordCount(m_bank1);
    emit step(bankName(1) + QStringLiteral(": OK (%1 records)").arg(m_recordCount), false);
    if (m_recordCount == 0) {
        // A read of length 0 would read the whole area: an empty list needs no read at all.
        bank2Read();
        return;
    }
    readBank(2, m_recordCount * DeviceBank1::RecordSize, [this] { bank2Read(); });
}

void DeviceImageReader::bank2Read()
{
    // With a count of 0 no transfer took place and the link's filename still points to bank 1, so
    // takeBank() must not be called. m_bank2 stays empty and is passed on like that.
    if (m_recordCount > 0) {
        if (!takeBank(2, m_recordCount * DeviceBank1::RecordSize, m_bank2))
            return;
        emit step(bankName(2) + QStringLiteral(": OK (%1 bytes)").arg(m_bank2.size()), false);
    }
    writeFiles();
}

void DeviceImageReader::writeFiles()
{
    if (!QDir().mkpath(m_folder)) {
        end(ReadImageResult::ReadFailed,
            QStringLiteral("Cannot create the folder %1").arg(QDir::toNativeSeparators(m_folder)));
        return;
    }
    // The folder is swapped whole, as compose does: it holds the old pair or the new one, never a
    // new bank 2 beside an old bank 1, even after a crash; what a crash left is mended next time.
    const QString error = ImagePairFolder::replace(m_folder, m_bank1, m_bank2);
    m_bank1Path = QDir(m_folder).filePath(QStringLiteral("bank1.bin"));
    m_bank2Path = QDir(m_folder).filePath(QStringLiteral("bank2.bin"));
    if (!error.isEmpty()) {
        end(ReadImageResult::ReadFailed, error);
        return;
    }
    startApplication();
}

void DeviceImageReader::startApplication()
{
    if (!m_startApplication) {
        end(ReadImageResult::Success);
        return;
    }
    after(m_session.timing().beforeStartMs, [this] {
        m_session.startApplication([this](int answer, bool sent, const QString &error) {
            if (answer != 1) {
                end(ReadImageResult::Success,
                    QStringLiteral("The start frame was not sent: the link was busy"));
                return;
            }
            if (sent)
                emit step(QStringLiteral("START: the start command was sent to the device application"),
                          false);
            else
                emit step(QStringLiteral("START: the start frame was not sent: ") + error, true);
            end(ReadImageResult::Success);
        });
    });
}

// Only the first call counts. It does not stop the step that called it, so callers must return
// right after it and schedule nothing more.
void DeviceImageReader::end(ReadImageResult::Kind result, const QString &why)
{
    if (m_ending)
        return;
    m_ending = true;
    m_result = result;
    if (!why.isEmpty())
        emit step(why, result != ReadImageResult::Success);
    closeLink();
}

void DeviceImageReader::closeLink()
{
    m_session.close(m_session.timing().beforeCloseMs, [this] {
        // The run counts as running until the link is closed; a start() during the closing pause
        // is therefore ignored.
        m_running = false;
        emit finished(m_result);
    });
}
