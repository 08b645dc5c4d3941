/*
 * Checks that the port list takes its entries from a lister function passed in and offers them in
 * natural order of their names. The table gives the entries as reported and as expected, so the
 * result does not depend on the ports of the machine running the test. A separate test covers a
 * lister that holds no function.
 */
#include "SerialPortList.h"

#include <QtTest>

// addColumn and QFETCH carry the list as a Qt metatype, so the type must be declared before they
// use it.
Q_DECLARE_METATYPE(QList<SerialPortEntry>)

namespace {

SerialPortEntry linuxPort(const QString &name)
{
    return {name, QStringLiteral("/dev/") + name};
}

} // namespace

class TestSerialPortList : public QObject {
    Q_OBJECT
private slots:
    void enumComPorts_data();
    void enumComPorts();
    void noLister();
};

void TestSerialPortList::enumComPorts_data()
{
    QTest::addColumn<QList<SerialPortEntry>>("listed");
    QTest::addColumn<QList<SerialPortEntry>>("offered");
    QTest::newRow("none") << QList<SerialPortEntry>{} << QList<SerialPortEntry>{};
    // Sorted as plain text these would come out as COM1, COM10, COM3. The escaped device string
    // reads \\.\COM10, the form Windows needs to open ports above COM9.
    QTest::newRow("Windows ports") << QList<SerialPortEntry>{{"COM10", "\\\\.\\COM10"},
                                                             {"COM3", "\\\\.\\COM3"},
                                                             {"COM1", "\\\\.\\COM1"}}
                                   << QList<SerialPortEntry>{{"COM1", "\\\\.\\COM1"},
                                                             {"COM3", "\\\\.\\COM3"},
                                                             {"COM10", "\\\\.\\COM10"}};
    // Each name keeps its own device, whatever the order the system reports them in.
    QTest::newRow("Linux ports") << QList<SerialPortEntry>{linuxPort("ttyUSB0"), linuxPort("ttyS10"),
                                                           linuxPort("ttyS2"), linuxPort("ttyACM0")}
                                 << QList<SerialPortEntry>{linuxPort("ttyACM0"), linuxPort("ttyS2"),
                                                           linuxPort("ttyS10"), linuxPort("ttyUSB0")};
}

void TestSerialPortList::enumComPorts()
{
    QFETCH(QList<SerialPortEntry>, listed);
    QFETCH(QList<SerialPortEntry>, offered);
    QCOMPARE(SerialPortList::Enum_COM_Ports([listed] { return listed; }), offered);
}

void TestSerialPortList::noLister()
{
    // A default-constructed lister must give an empty list.
    QCOMPARE(SerialPortList::Enum_COM_Ports(PortLister()), QList<SerialPortEntry>{});
}

#include "TestEntry.h"
QTEST_APPLESS_MAIN(TestSerialPortList)
#include "tst_serialportlist.moc"
