/*
 * Answers Modbus requests on behalf of a set of simulated slaves and records what happened for the
 * log. handle() finds the slave by the first byte, lets answer() build the body or an exception,
 * then adds the CRC and the slave's faults. answer() reads or changes the slave's tables through
 * the helpers here. The faults touch the finished frame, so the tables stay correct even when the
 * reply is spoiled.
 */
#include "SlaveSet.h"

#include "RtuFrame.h"

#include <QJsonArray>

namespace {

constexpr int illegalFunction = 1;
constexpr int illegalDataValue = 3;

int word(const QByteArray &frame, int offset)
{
    // The quint8 casts keep bytes from 0x80 up from turning negative: 01 F4 gives 500.
    return (quint8(frame.at(offset)) << 8) | quint8(frame.at(offset + 1));
}

void appendWord(QByteArray &bytes, int value)
{
    bytes += char((value >> 8) & 0xFF);
    bytes += char(value & 0xFF);
}

QByteArray readAnswer(const SimSlave &slave, SimSlave::Table table, int address, int count)
{
    QByteArray data;
    if (table == SimSlave::Table::Coils || table == SimSlave::Table::Statuses) {
        // Bits are packed eight to a byte, lowest first, and unused bits stay 0. Ten coils need
        // (10 + 7) / 8 = 2 bytes, and the tenth sits in bit 1 of the second.
        data = QByteArray((count + 7) / 8, '\0');
        for (int i = 0; i < count; ++i) {
            if (slave.value(table, address + i) != 0)
                data[i / 8] = char(quint8(data.at(i / 8)) | (1 << (i % 8)));
        }
    } else {
        for (int i = 0; i < count; ++i)
            appendWord(data, slave.value(table, address + i));
    }
    // The byte count goes in front. It fits one byte, because answer() allows at most 2000 bits or
    // 125 registers, 250 bytes either way.
    return char(data.size()) + data;
}

// The values a write carries, stored into the slave; empty when the request is malformed.
QJsonArray storeWrite(SimSlave &slave, int function, const QByteArray &request, int address, int count)
{
    QJsonArray values;
    const bool coils = function == 5 || function == 15;
    const SimSlave::Table table = coils ? SimSlave::Table::Coils : SimSlave::Table::HoldingRegisters;
    for (int i = 0; i < count; ++i) {
        int value = 0;
        // A single coil write carries 0xFF00 for on; any other word is stored as off. Functions 15
        // and 16 have their data from byte 7, behind the byte count.
        if (function == 5)
            value = word(request, 4) == 0xFF00 ? 1 : 0;
        else if (function == 6)
            value = word(request, 4);
        else if (function == 15)
            value = (quint8(request.at(7 + i / 8)) >> (i % 8)) & 1;
        else
            value = word(request, 7 + 2 * i);
        slave.setValue(table, address + i, quint16(value));
        values.append(value);
    }
    return values;
}

} // namespace

SlaveSet::Reply SlaveSet::handle(const QByteArray &request)
{
    Reply reply;
    const int address = quint8(request.at(0));
    reply.log = {{"slave", address}, {"function", quint8(request.at(1))}};
    if (request.size() >= 6) {
        reply.log.insert(QStringLiteral("address"), word(request, 2));
        reply.log.insert(QStringLiteral("count"), word(request, 4));
    }
    const auto found = m_slaves.find(address);
    // The frame stays empty, which means no reply. A write is not stored either, as answer() is
    // not reached.
    if (address == 0 || found == m_slaves.end() || found->silent) {
        reply.log.insert(QStringLiteral("reply"), QStringLiteral("silent"));
        return reply;
    }
    reply.delayMs = found->delayMs;
    QByteArray body = answer(*found, request, reply.log);
    reply.frame = RtuFrame::withCrc(body);
    // Put in front after the CRC was computed, so the CRC covers the answer alone and a receiver
    // has to find where the frame starts.
    if (found->noiseBefore) {
        // What a line picks up when a device switches its driver: bytes that make no frame.
        reply.frame.prepend(QByteArray::fromHex("f7ff03"));
        reply.log.insert(QStringLiteral("noise"), true);
    }
    if (found->damagedCrc) {
        // XOR with a nonzero value changes the last CRC byte whatever it was, so the check must
        // fail. A write has already been stored by now; the log keeps its values while its reply
        // entry becomes "damaged".
        reply.frame[reply.frame.size() - 1] = char(quint8(reply.frame.back()) ^ 0x5A);
        reply.log.insert(QStringLiteral("reply"), QStringLiteral("damaged"));
    }
    return reply;
}

QByteArray SlaveSet::answer(SimSlave &slave, const QByteArray &request, QJsonObject &log)
{
    const int function = quint8(request.at(1));
    const QByteArray head = request.left(2);
    // An exception sets the top bit of the function code: function 3 is answered with 0x83 and the
    // code.
    const auto exception = [&](int code) {
        log.insert(QStringLiteral("reply"), QStringLiteral("exception"));
        log.insert(QStringLiteral("exception"), code);
        return QByteArray(1, request.at(0)) + char(function | 0x80) + char(code);
    };
    if (function < 1 || (function > 6 && function != 15 && function != 16))
        return exception(illegalFunction);

    const int address = word(request, 2);
    const bool single = function == 5 || function == 6;
    const int count = single ? 1 : word(request, 4);
    const bool bits = function == 1 || function == 2 || function == 5 || function == 15;
    // Single writes have a count of 1 and pass. For the others this bounds the loops and the reply
    // size before any table is touched.
    if (count < 1 || count > (bits ? 2000 : 125))
        return exception(illegalDataValue);
    // Asked before the tables are used, so a refused write changes nothing.
    if (const int code = slave.exceptionFor(address, count))
        return exception(code);

    if (function <= 4) {
        // Indexed by function code less one: function 3 takes entry 2, the holding registers.
        static const SimSlave::Table tables[] = {SimSlave::Table::Coils, SimSlave::Table::Statuses,
                                                 SimSlave::Table::HoldingRegisters,
                                                 SimSlave::Table::InputRegisters};
        log.insert(QStringLiteral("reply"), QStringLiteral("answer"));
        return head + readAnswer(slave, tables[function - 1], address, count);
    }
    // Functions 5, 6, 15 and 16 arrive here; the reads have returned above.
    log.insert(QStringLiteral("reply"), QStringLiteral("written"));
    log.insert(QStringLiteral("values"), storeWrite(slave, function, request, address, count));
    // A single write echoes the request; a multiple write answers with its address and count.
    return request.left(6);
}
