#include "ServicePanel.h"

#include "SerialPortList.h"
#include "ServiceOperation.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int leftColumn = 16;
constexpr int rightColumn = 228;
constexpr int buttonWidth = 198;
constexpr int buttonHeight = 25;
constexpr int initTop = 46;
constexpr int firstOperationTop = 84;
constexpr int operationStep = 31;
constexpr int portCount = 10;

} // namespace

ServicePanel::ServicePanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Panel_Button"));
    setFixedSize(clientSize);

    CB_ComPort = new QComboBox(this);
    CB_ComPort->setObjectName(QStringLiteral("CB_ComPort"));
    // Editable, so that a device name such as /dev/ttyUSB0 can be typed in.
    CB_ComPort->setEditable(true);
    for (int port = 1; port <= portCount; ++port)
        CB_ComPort->addItem(QStringLiteral("Com%1").arg(port));
    addSystemPorts();
    CB_ComPort->setCurrentIndex(0);
    CB_ComPort->setGeometry(leftColumn, 14, clientSize.width() - 2 * leftColumn, 24);
    m_controls.append(CB_ComPort);

    Button2 = addButton(QStringLiteral("Button2"), QStringLiteral("Init"), leftColumn, initTop);
    Button2->setFixedWidth(90);
    connect(Button2, &QPushButton::clicked, this, &ServicePanel::initRequested);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(leftColumn + 100, initTop + 4, clientSize.width() - 2 * leftColumn - 100, 16);

    const auto operations = ServiceOperation::all();
    for (int index = 0; index < int(operations.size()); ++index) {
        const ServiceOperation &operation = operations.at(size_t(index));
        const int top = firstOperationTop + (index / 2) * operationStep;
        QPushButton *button = addButton(operation.objectName, operation.caption,
                                        index % 2 == 0 ? leftColumn : rightColumn, top);
        button->setEnabled(operation.kind != ServiceOperation::Kind::Unavailable);
        connect(button, &QPushButton::clicked, this, [this, index] { emit operationRequested(index); });
    }

    LResult = new QLabel(this);
    LResult->setObjectName(QStringLiteral("LResult"));
    LResult->setTextFormat(Qt::PlainText);
    LResult->setWordWrap(true);
    LResult->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LResult->setTextInteractionFlags(Qt::TextSelectableByMouse);
    LResult->setGeometry(leftColumn, firstOperationTop + 5 * operationStep,
                         clientSize.width() - 2 * leftColumn, 2 * 16 + 2);
    m_controls.append(LResult);

    Label3 = new QLabel(QStringLiteral("----"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(leftColumn, clientSize.height() - 26, clientSize.width() - 2 * leftColumn, 16);
    m_controls.append(Label3);

    // With the controls hidden, as shipped, the panel says how the program is used instead of
    // staying blank.
    LUsage = new QLabel(this);
    LUsage->setObjectName(QStringLiteral("LUsage"));
    LUsage->setTextFormat(Qt::PlainText);
    LUsage->setWordWrap(true);
    LUsage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LUsage->setText(usageText());
    LUsage->setGeometry(leftColumn, 52, clientSize.width() - 2 * leftColumn, 140);

    setControlsVisible(false);
}

QString ServicePanel::usageText()
{
    return QStringLiteral(
        "This program writes the firmware and the configuration into the device. It is started by the "
        "configurator (Update Device), or with seven arguments:\n\n"
        "SER_40723_Update PORT FW|NO FR|NO PW|NO PR|NO FIRMWARE_FILE IMAGE_FOLDER\n\n"
        "Start it with --service to show the service operations (Init and single memory operations).");
}

void ServicePanel::addSystemPorts()
{
    const QList<SerialPortEntry> ports = SerialPortList::withStableNames(
        SerialPortList::Enum_COM_Ports(&SerialPortList::systemPorts), SerialPortList::systemByIdFolder());
    for (const SerialPortEntry &port : ports) {
        CB_ComPort->addItem(SerialPortList::shownText(port), port.systemLocation);
        CB_ComPort->setItemData(CB_ComPort->count() - 1, port.systemLocation, Qt::ToolTipRole);
    }
    if (QAbstractItemView *view = CB_ComPort->view())
        view->setMinimumWidth(view->sizeHintForColumn(0) + 24);
}

QPushButton *ServicePanel::addButton(const QString &name, const QString &caption, int left, int top)
{
    auto *button = new QPushButton(caption, this);
    button->setObjectName(name);
    button->setGeometry(left, top, buttonWidth, buttonHeight);
    // Joining the list here is what lets setControlsVisible() reach the button.
    m_controls.append(button);
    return button;
}

QString ServicePanel::portName() const
{
    const QString text = CB_ComPort->currentText();
    const int index = CB_ComPort->currentIndex();
    // A system port shows its description beside its device; the device is what Init opens.
    if (index >= 0 && CB_ComPort->itemText(index) == text) {
        const QString device = CB_ComPort->itemData(index).toString();
        if (!device.isEmpty())
            return device;
    }
    return text;
}

void ServicePanel::setPortName(const QString &name)
{
    // Sets the edit field and not the list selection, so a name that is not among the Com entries
    // is accepted too.
    CB_ComPort->setEditText(name);
}

void ServicePanel::showInitResult(bool opened, const QString &reason)
{
    Label1->setText(opened ? QStringLiteral("Initialized") : QStringLiteral("Error in init"));
    // Success clears the tooltip, so the reason of an earlier failed attempt does not linger.
    Label1->setToolTip(opened ? QString() : reason);
}

void ServicePanel::showDiagnostics(const QString &text)
{
    Label3->setText(text);
}

void ServicePanel::showResult(const QString &text, bool failed)
{
    LResult->setText(text);
    LResult->setStyleSheet(failed ? QStringLiteral("color: #C00000;") : QString());
}

QString ServicePanel::resultText() const
{
    return LResult->text();
}

void ServicePanel::setControlsVisible(bool visible)
{
    for (QWidget *control : std::as_const(m_controls))
        control->setVisible(visible);
    // The usage text starts at the same height as the first row of operation buttons, 52, so the
    // two must not be visible together.
    LUsage->setVisible(!visible);
}
