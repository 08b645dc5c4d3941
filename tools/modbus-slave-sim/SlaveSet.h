#pragma once

#include "SimSlave.h"

#include <QByteArray>
#include <QJsonObject>
#include <QMap>

// The slaves on the simulated line and what each does with a request addressed to it.
class SlaveSet {
public:
    struct Reply {
        QByteArray frame; // empty: nothing is sent
        int delayMs = 0;
        QJsonObject log; // slave, function, address, count, reply ("answer", "exception", …)
    };

    SimSlave &slave(int address) { return m_slaves[address]; }
    bool contains(int address) const { return m_slaves.contains(address); }

    // A request with a good CRC; addresses without a slave stay silent, as on a real line.
    Reply handle(const QByteArray &request);

private:
    QByteArray answer(SimSlave &slave, const QByteArray &request, QJsonObject &log);

    QMap<int, SimSlave> m_slaves;
};
