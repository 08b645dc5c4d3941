/*
 * Lets a person fill in one request, checks it, asks for confirmation of a write and hands it to a
 * TypedRequest. Btn_SendClick() builds the request from the controls and starts it; the finished
 * signal later brings the outcome back into L_Outcome. refreshState() derives which controls are
 * enabled from the chosen function and from whether a request runs, so it has to be called after
 * either changes. setLine() must have given the port and line before the first send.
 */
#include "TypedRequestDialog.h"

#include "IntegerText.h"
#include "LanguageTable.h"
#include "MessageBox.h"
#include "RowText.h"
#include "Theme.h"
#include "TrialTexts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The order matters: Set_Lang() pairs each position with the language entry at the same offset,
// and position 2 is the first choice.
constexpr int typedFunctions[] = {1, 2, 3, 4, 5, 6, 15, 16};

// Returns the control it names, so that one expression can create, name and store it.
template <typename Control> Control *requestControl(Control *control, const char *name)
{
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

// The typed values, each from 0 to 65535; false when one is not.
bool typedValues(const QString &text, QList<quint16> &values)
{
    values.clear();
    // Blank text counts as readable with no values. For a write, check() then refuses it because
    // the number of values differs from the count.
    if (text.trimmed().isEmpty())
        return true;
    for (const QString &part : text.split(QLatin1Char(','))) {
        const std::optional<qint32> value = IntegerText::parse(part.trimmed());
        if (!value || *value < 0 || *value > 65535)
            return false;
        values.append(quint16(*value));
    }
    return true;
}

} // namespace

TypedRequestDialog::TypedRequestDialog(const LanguageTable &language, QWidget *parent)
    : QDialog(parent), m_language(language)
{
    setObjectName(QStringLiteral("TypedRequestDialog"));
    Theme::apply(this);
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    const auto spin = [this](const char *name, int low, int high, int value) {
        auto *box = requestControl(new QSpinBox(this), name);
        box->setRange(low, high);
        box->setValue(value);
        return box;
    };
    L_Slave = requestControl(new QLabel(this), "L_Slave");
    E_Slave = spin("E_Slave", 1, 247, 1);
    L_Function = requestControl(new QLabel(this), "L_Function");
    CB_Function = requestControl(new QComboBox(this), "CB_Function");
    L_Address = requestControl(new QLabel(this), "L_Address");
    E_Address = spin("E_Address", 0, 65535, 0);
    L_Count = requestControl(new QLabel(this), "L_Count");
    // 2000 is the largest count among the functions offered. Smaller limits, such as 125 for
    // function 3, are applied when the request is sent.
    E_Count = spin("E_Count", 1, 2000, 1);
    const QList<QPair<QLabel *, QWidget *>> fields{
        {L_Slave, E_Slave}, {L_Function, CB_Function}, {L_Address, E_Address}, {L_Count, E_Count}};
    for (int i = 0; i < fields.size(); ++i) {
        grid->addWidget(fields.at(i).first, 0, i);
        grid->addWidget(fields.at(i).second, 1, i);
    }
    layout->addLayout(grid);
    L_Values = requestControl(new QLabel(this), "L_Values");
    E_Values = requestControl(new QLineEdit(this), "E_Values");
    layout->addWidget(L_Values);
    layout->addWidget(E_Values);
    Btn_Send = requestControl(new QPushButton(this), "Btn_Send");
    layout->addWidget(Btn_Send, 0, Qt::AlignLeft);
    L_Outcome = requestControl(new QLabel(this), "L_Outcome");
    L_Outcome->setWordWrap(true);
    L_Outcome->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(L_Outcome, 1);
    connect(Btn_Send, &QPushButton::clicked, this, &TypedRequestDialog::Btn_SendClick);
    // Connected once all controls exist, because refreshState() touches several of them and
    // Set_Lang() below already changes the index.
    connect(CB_Function, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { refreshState(); });
    // Runs for an answer, a stop and a lost port alike. The function is taken from the request
    // that was sent, as the combo box may show another one by now.
    connect(&m_request, &TypedRequest::finished, this, [this] {
        L_Outcome->setText(RowText::outcomeLine(
            m_request.result(), TypedRequest::registers(m_request.sent().function), m_language, QLocale()));
        if (m_request.end() == TypedRequest::End::PortLost)
            MessageBox::error(this, m_language.text(TrialTexts::PortLost).arg(m_request.endText()));
        refreshState();
    });
    Set_Lang();
    refreshState();
    resize(560, 260);
}

void TypedRequestDialog::Set_Lang()
{
    setWindowTitle(m_language.text(TrialTexts::RequestCaption));
    L_Slave->setText(m_language.text(TrialTexts::Slave));
    L_Function->setText(m_language.text(TrialTexts::Function));
    L_Address->setText(m_language.text(TrialTexts::Address));
    L_Count->setText(m_language.text(TrialTexts::Count));
    L_Values->setText(m_language.text(TrialTexts::Values));
    Btn_Send->setText(m_language.text(TrialTexts::Send));
    // clear() drops the selection, so it is remembered across the refill. On the first call the
    // index is -1 and 2 is taken, which is function 3.
    const int chosen = CB_Function->currentIndex() < 0 ? 2 : CB_Function->currentIndex();
    CB_Function->clear();
    // The function number travels as the item's data, since position and number differ: position 6
    // is function 15.
    for (int i = 0; i < int(std::size(typedFunctions)); ++i)
        CB_Function->addItem(m_language.text(TrialTexts::FunctionName + i), typedFunctions[i]);
    CB_Function->setCurrentIndex(chosen);
}

// Without a traffic log the request keeps the one it has. The line takes effect at the next
// start().
void TypedRequestDialog::setLine(const QString &port, const TrialLine &line, TrafficLog *traffic)
{
    m_port = port;
    if (traffic)
        m_request.shareTraffic(*traffic);
    m_request.setLine(line);
}

void TypedRequestDialog::Btn_SendClick()
{
    TypedRequest::Request request;
    request.slave = E_Slave->value();
    request.function = CB_Function->currentData().toInt();
    request.address = E_Address->value();
    // E_Count is disabled for functions 5 and 6 but may still show an earlier number, so their
    // count is fixed at 1.
    request.count = request.function == 5 || request.function == 6 ? 1 : E_Count->value();
    const bool valuesRead = typedValues(E_Values->text(), request.values);
    // check() refuses a read that carries values, and E_Values may still hold the numbers of an
    // earlier write.
    if (!request.isWrite())
        request.values.clear();
    // Tested ahead of check() to give the count its own message: function 16 with count 200 is
    // over its 123. The controls keep slave, function and address in range, so what check() can
    // still object to below is the values.
    const int most = TypedRequest::mostItems(request.function);
    if (request.count > most || request.address + request.count > 65536) {
        MessageBox::error(this, m_language.text(TrialTexts::BadCount).arg(request.function).arg(most));
        return;
    }
    if (!valuesRead || !TypedRequest::check(request).isEmpty()) {
        MessageBox::error(this, request.count == 1
                                    ? m_language.text(TrialTexts::WriteBadOneValue)
                                    : m_language.text(TrialTexts::WriteBadValue).arg(request.count));
        return;
    }
    if (request.isWrite()) {
        // The question shows the parsed numbers, exactly those that will be sent, and not the text
        // as typed.
        QStringList texts;
        for (const quint16 value : request.values)
            texts.append(QString::number(value));
        const QString question = m_language.text(TrialTexts::WriteConfirm)
                                     .arg(texts.join(QLatin1Char(',')))
                                     .arg(request.slave)
                                     .arg(request.address);
        // Declining leaves before L_Outcome is cleared, so the previous outcome stays visible.
        if (!MessageBox::confirm(this, question))
            return;
    }
    L_Outcome->clear();
    // A failed start emits no finished signal, so its reason has to be shown here.
    if (!m_request.start(m_port, request))
        MessageBox::error(this, m_request.endText());
    refreshState();
}

// Slave, function and address stay editable during a run; that does no harm to the running
// request, which works on its own copy.
void TypedRequestDialog::refreshState()
{
    const int function = CB_Function->currentData().toInt();
    const bool write = TypedRequest::writes(function);
    const bool running = m_request.isRunning();
    E_Values->setEnabled(write && !running);
    E_Count->setEnabled(function != 5 && function != 6 && !running);
    Btn_Send->setEnabled(!running);
}

void TypedRequestDialog::reject()
{
    // A running request is stopped first. stop() emits finished() before it returns, so the
    // handler still writes the outcome while the dialog exists.
    m_request.stop();
    QDialog::reject();
}
