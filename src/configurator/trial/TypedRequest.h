#pragma once

#include "RowResult.h"
#include "TrafficLog.h"
#include "TrialLine.h"

#include <QList>
#include <QObject>
#include <memory>

class RtuMaster;

// One request typed by hand: slave, function (01 … 04 read; 05, 06, 15, 16 write), address and
// count, and the values of a write. Its outcome is a row's. A write is sent only by the caller
// who has had it confirmed; check() refuses what no slave could take.
class TypedRequest : public QObject {
    Q_OBJECT
public:
    struct Request {
        int slave = 1;
        int function = 3;
        int address = 0;
        int count = 1;
        QList<quint16> values; // a write's, one an item
        bool isWrite() const { return writes(function); }
        bool isRegisters() const { return registers(function); }
    };
    enum class End { None, Finished, Stopped, PortLost, PortNotOpened };

    // Functions 05, 06, 15, 16 write; 03, 04, 06, 16 are about registers.
    static bool writes(int function)
    {
        return function == 5 || function == 6 || function == 15 || function == 16;
    }
    static bool registers(int function)
    {
        return function == 3 || function == 4 || function == 6 || function == 16;
    }

    explicit TypedRequest(QObject *parent = nullptr);
    ~TypedRequest() override;

    // Empty when the request can be sent, otherwise what is wrong (slave 1 … 247, a known
    // function, the count the function allows, as many values as the count, coils 0 or 1).
    static QString check(const Request &request);
    // The most items one request of that function carries, as the Modbus protocol sets it.
    static int mostItems(int function);

    void setLine(const TrialLine &line) { m_line = line; }
    bool start(const QString &port, const Request &request);
    void stop();

    bool isRunning() const { return m_running; }
    End end() const { return m_end; }
    QString endText() const { return m_endText; }
    const RowResult &result() const { return m_result; }
    const Request &sent() const { return m_request; }
    TrafficLog &traffic() { return *m_traffic; }
    // Its frames go to another traffic (the trial window's), which outlives it.
    void shareTraffic(TrafficLog &traffic) { m_traffic = &traffic; }

signals:
    void finished();

private:
    void finish(End end, const QString &text = {});

    TrialLine m_line;
    TrafficLog m_ownTraffic;
    TrafficLog *m_traffic = &m_ownTraffic;
    std::unique_ptr<RtuMaster> m_master;
    Request m_request;
    RowResult m_result;
    bool m_running = false;
    End m_end = End::None;
    QString m_endText;
};
