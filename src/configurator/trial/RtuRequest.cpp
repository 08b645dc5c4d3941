#include "RtuRequest.h"

namespace {

void appendWord(QByteArray &bytes, int value)
{
    bytes += char((value >> 8) & 0xFF);
    bytes += char(value & 0xFF);
}

QByteArray head(int slave, int function, int address)
{
    QByteArray bytes;
    bytes += char(slave);
    bytes += char(function);
    appendWord(bytes, address);
    return bytes;
}

} // namespace

QByteArray RtuRequest::read(int slave, int function, int address, int count)
{
    QByteArray bytes = head(slave, function, address);
    appendWord(bytes, count);
    return bytes;
}

QByteArray RtuRequest::write(int slave, int function, int address, const QList<quint16> &values)
{
    QByteArray bytes = head(slave, function, address);
    const int count = int(values.size());
    if (function == 5) {
        appendWord(bytes, values.value(0) != 0 ? 0xFF00 : 0x0000);
    } else if (function == 6) {
        appendWord(bytes, values.value(0));
    } else if (function == 15) {
        appendWord(bytes, count);
        QByteArray bits((count + 7) / 8, '\0');
        for (int i = 0; i < count; ++i) {
            if (values.at(i) != 0)
                bits[i / 8] = char(quint8(bits.at(i / 8)) | (1 << (i % 8)));
        }
        bytes += char(bits.size());
        bytes += bits;
    } else {
        appendWord(bytes, count);
        bytes += char(2 * count);
        for (const quint16 value : values)
            appendWord(bytes, value);
    }
    return bytes;
}

QList<quint16> RtuRequest::values(int function, int count, const QByteArray &data)
{
    QList<quint16> values;
    const QByteArray items = data.mid(1);
    if (function <= 2) {
        for (int i = 0; i < count && i / 8 < items.size(); ++i)
            values.append((quint8(items.at(i / 8)) >> (i % 8)) & 1);
        return values;
    }
    for (int i = 0; i + 1 < items.size() && values.size() < count; i += 2)
        values.append(quint16((quint8(items.at(i)) << 8) | quint8(items.at(i + 1))));
    return values;
}
