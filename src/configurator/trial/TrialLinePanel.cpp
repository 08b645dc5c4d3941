#include "TrialLinePanel.h"

#include "Icons.h"
#include "LanguageTable.h"
#include "ParGenData.h"
#include "PictureButton.h"
#include "SerialPortList.h"
#include "TrialTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

namespace {

template <typename Control> Control *lineControl(Control *control, const char *name)
{
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

QSpinBox *millisecondsBox(QWidget *parent, const char *name, int low)
{
    auto *box = lineControl(new QSpinBox(parent), name);
    box->setRange(low, 65535);
    return box;
}

} // namespace

TrialLinePanel::TrialLinePanel(const LanguageTable &language, QWidget *parent, Use use)
    : QWidget(parent), m_language(language), portLister(&SerialPortList::systemPorts)
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 6, 0, 6);
    const auto labelled = [&](QLabel *&label, const char *name, QWidget *control, int column) {
        label = lineControl(new QLabel(this), name);
        grid->addWidget(label, 0, column);
        grid->addWidget(control, 1, column);
    };
    CB_COM_Port = lineControl(new QComboBox(this), "CB_COM_Port");
    CB_COM_Port->setEditable(true); // a port the list does not know can be typed
    CB_COM_Port->setMinimumWidth(190);
    labelled(L_COM_Port, "L_COM_Port", CB_COM_Port, 0);
    auto *Btn_COM_List =
        lineControl(new PictureButton(Icons::icon(Icons::Kind::Refresh), QString(), this), "Btn_COM_List");
    Btn_COM_List->setPictureOnly(true);
    Btn_COM_List->setAutoDefault(false);
    Btn_COM_List->setFixedSize(28, 28);
    connect(Btn_COM_List, &QPushButton::clicked, this, &TrialLinePanel::Fill_Ports);
    grid->addWidget(Btn_COM_List, 1, 1);
    CB_Baud = lineControl(new QComboBox(this), "CB_Baud");
    CB_Baud->addItems(ParGenData::baudItems());
    labelled(L_Baud, "L_Baud", CB_Baud, 2);
    CB_Parity = lineControl(new QComboBox(this), "CB_Parity");
    CB_Parity->addItems(ParGenData::parityItems());
    labelled(L_Parity, "L_Parity", CB_Parity, 3);
    CB_One_Stop = lineControl(new QCheckBox(this), "CB_One_Stop");
    grid->addWidget(CB_One_Stop, 1, 4);
    E_TimeOut = millisecondsBox(this, "E_TimeOut", 1);
    labelled(L_TimeOut, "L_TimeOut", E_TimeOut, 5);
    E_Delay = millisecondsBox(this, "E_Delay", 0);
    labelled(L_Delay, "L_Delay", E_Delay, 6);
    // Retries are the trial's own: the converter sends none, so 0 unless asked for.
    E_Retries = lineControl(new QSpinBox(this), "E_Retries");
    E_Retries->setRange(0, 10);
    labelled(L_Retries, "L_Retries", E_Retries, 7);
    CB_Word_Order = lineControl(new QComboBox(this), "CB_Word_Order");
    labelled(L_Word_Order, "L_Word_Order", CB_Word_Order, 8);
    connect(CB_Word_Order, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        emit wordOrderChosen(index == 1 ? FloatWords::Order::LowWordFirst : FloatWords::Order::HighWordFirst);
    });
    grid->setColumnStretch(9, 1);
    if (use == Use::Listening) {
        for (QWidget *sending : {static_cast<QWidget *>(L_Delay), static_cast<QWidget *>(E_Delay),
                                 static_cast<QWidget *>(L_Retries), static_cast<QWidget *>(E_Retries),
                                 static_cast<QWidget *>(L_Word_Order), static_cast<QWidget *>(CB_Word_Order)})
            sending->hide();
        grid->setColumnStretch(6, 1);
    }
    Set_Lang();
}

void TrialLinePanel::Set_Lang()
{
    L_COM_Port->setText(m_language.text(TrialTexts::Port));
    L_Baud->setText(m_language.text(TrialTexts::Baud));
    L_Parity->setText(m_language.text(TrialTexts::Parity));
    CB_One_Stop->setText(m_language.text(TrialTexts::OneStopBit));
    L_TimeOut->setText(m_language.text(TrialTexts::TimeOut));
    L_Delay->setText(m_language.text(TrialTexts::Delay));
    L_Retries->setText(m_language.text(TrialTexts::Retries));
    L_Word_Order->setText(m_language.text(TrialTexts::WordOrder));
    const int order = qMax(0, CB_Word_Order->currentIndex());
    CB_Word_Order->clear();
    CB_Word_Order->addItems(
        {m_language.text(TrialTexts::WordOrder + 1), m_language.text(TrialTexts::WordOrder + 2)});
    CB_Word_Order->setCurrentIndex(order);
}

void TrialLinePanel::setPortLister(PortLister lister)
{
    portLister = std::move(lister);
    Fill_Ports();
}

void TrialLinePanel::Fill_Ports()
{
    const QString typed = CB_COM_Port->currentText();
    CB_COM_Port->clear();
    for (const SerialPortEntry &entry : SerialPortList::Enum_COM_Ports(portLister))
        CB_COM_Port->addItem(entry.portName, entry.systemLocation);
    if (CB_COM_Port->count() == 0)
        CB_COM_Port->setPlaceholderText(m_language.text(TrialTexts::NoPort));
    const int kept = CB_COM_Port->findText(typed);
    if (kept >= 0)
        CB_COM_Port->setCurrentIndex(kept);
    else if (!typed.isEmpty())
        CB_COM_Port->setEditText(typed);
}

QString TrialLinePanel::port() const
{
    const int index = CB_COM_Port->findText(CB_COM_Port->currentText());
    return index >= 0 ? CB_COM_Port->itemData(index).toString() : CB_COM_Port->currentText().trimmed();
}

void TrialLinePanel::showLine(const TrialLine &line)
{
    CB_Baud->setCurrentIndex(qMax(0, ParGenData::baudItems().indexOf(QString::number(line.baud))));
    CB_Parity->setCurrentIndex(TrialLine::parityIndex(line.parity));
    CB_One_Stop->setChecked(line.oneStopBit);
    E_TimeOut->setValue(line.timeoutMs);
    E_Delay->setValue(line.delayMs);
}

void TrialLinePanel::setPortEnabled(bool enabled)
{
    CB_COM_Port->setEnabled(enabled);
}

TrialLine TrialLinePanel::line() const
{
    TrialLine line;
    line.baud = CB_Baud->currentText().toInt();
    line.parity = TrialLine::parityFromIndex(CB_Parity->currentIndex());
    line.oneStopBit = CB_One_Stop->isChecked();
    line.timeoutMs = E_TimeOut->value();
    line.delayMs = E_Delay->value();
    line.retries = E_Retries->value();
    return line;
}

void TrialLinePanel::showWordOrder(bool floats, FloatWords::Order order)
{
    CB_Word_Order->setEnabled(floats);
    if (floats)
        CB_Word_Order->setCurrentIndex(order == FloatWords::Order::LowWordFirst ? 1 : 0);
}
