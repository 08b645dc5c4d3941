/*
 * Turns typed hexadecimal text into one CAN frame and hands it to the running watch. setTarget
 * stores the watch and the selected row, and both must be present, with a row from COB Setting,
 * before the controls are enabled. A click checks the same condition again, parses the text with
 * dataBytes, asks for confirmation and only then sends. The sent signal follows only when the
 * watch returns an empty error text.
 */
#include "WatchSendPanel.h"

#include "Icons.h"
#include "LanguageTable.h"
#include "LiveWatch.h"
#include "MessageBox.h"
#include "PictureButton.h"
#include "WatchTexts.h"

#include <QHBoxLayout>
#include <QLineEdit>

namespace {

constexpr int maxSendBytes = 8;

} // namespace

WatchSendPanel::WatchSendPanel(const LanguageTable &language, QWidget *parent)
    : QWidget(parent), m_language(language)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    E_Send_Data = new QLineEdit(this);
    E_Send_Data->setObjectName(QStringLiteral("E_Send_Data"));
    E_Send_Data->setMaximumWidth(190);
    Btn_Send = new PictureButton(Icons::icon(Icons::Kind::Setting), QString(), this);
    Btn_Send->setObjectName(QStringLiteral("Btn_Send"));
    Btn_Send->setFixedSize(120, 28);
    // In a dialog an auto-default button is pressed by Enter, so this keeps Enter in the data
    // field from starting a send.
    Btn_Send->setAutoDefault(false);
    connect(Btn_Send, &QPushButton::clicked, this, &WatchSendPanel::Btn_SendClick);
    row->addWidget(E_Send_Data);
    row->addWidget(Btn_Send);
    Set_Lang();
    // With no watch and no row yet, the field and the button start disabled.
    setTarget(nullptr, std::nullopt);
}

void WatchSendPanel::Set_Lang()
{
    Btn_Send->setText(m_language[WatchTexts::SendFrame]);
    Btn_Send->setToolTip(m_language[WatchTexts::SendHint]);
    E_Send_Data->setToolTip(m_language[WatchTexts::SendData]);
    E_Send_Data->setPlaceholderText(QStringLiteral("00 00"));
}

void WatchSendPanel::setTarget(LiveWatch *watch, std::optional<PlannedFrame> row)
{
    // The pointer is neither owned nor tracked here, so the caller must pass null before the watch
    // is destroyed.
    m_watch = watch;
    m_row = std::move(row);
    const bool ready = m_watch && m_row && m_row->source == PlannedFrame::Source::Setting;
    Btn_Send->setEnabled(ready);
    E_Send_Data->setEnabled(ready);
}

// An empty text gives an empty array, which is a valid frame without data; nullopt is kept for
// wrong input.
std::optional<QByteArray> WatchSendPanel::dataBytes(const QString &text)
{
    QByteArray bytes;
    for (const QString &token : text.split(u' ', Qt::SkipEmptyParts)) {
        bool ok = false;
        const uint value = token.toUInt(&ok, 16);
        // The size test refuses "001" although its value fits a byte, and the count is tested
        // before appending, so a ninth byte fails the whole text instead of being cut off.
        if (!ok || value > 0xFF || token.size() > 2 || bytes.size() == maxSendBytes)
            return std::nullopt;
        bytes.append(char(value));
    }
    return bytes;
}

void WatchSendPanel::Btn_SendClick()
{
    if (!m_watch || !m_row || m_row->source != PlannedFrame::Source::Setting) {
        MessageBox::error(this, m_language[WatchTexts::SendSelectRow]);
        return;
    }
    const std::optional<QByteArray> data = dataBytes(E_Send_Data->text());
    if (!data) {
        MessageBox::error(this, m_language[WatchTexts::SendDataWrong]);
        return;
    }
    // A copy, so that the frame sent is the one named in the question even if setTarget changes
    // the row meanwhile.
    const PlannedFrame plan = *m_row;
    // One arg call fills all the places in a single pass, so a percent sign with a digit in the
    // mnemonic is not replaced in turn.
    QString question =
        m_language[WatchTexts::SendQuestion].arg(plan.cobText(), QString::number(plan.row), plan.mnemonic,
                                                 QString::fromLatin1(data->toHex(' ').toUpper()),
                                                 m_watch->interfaceName(), QString::number(plan.slave));
    // A wrong length only puts a warning before the question and does not stop the send; a
    // quantity of 0 gives nothing to compare with.
    if (plan.settingQuantity > 0 && data->size() != plan.settingDataBytes())
        question = m_language[WatchTexts::SendLengthWarning].arg(QString::number(plan.settingQuantity),
                                                                 QString::number(plan.settingDataBytes()),
                                                                 QString::number(data->size())) +
                   QStringLiteral("\n\n") + question;
    // The watch is tested again because setTarget may have cleared it while the question was open.
    if (!MessageBox::confirm(this, question) || !m_watch)
        return;
    QCanBusFrame frame(plan.cob, *data);
    // QCanBusFrame chooses the extended format by itself only for identifiers above 0x7FF, so a
    // small extended one must be marked here.
    frame.setExtendedFrameFormat(plan.extended);
    const QString error = m_watch->send(frame);
    if (!error.isEmpty())
        MessageBox::error(this, error);
    else
        emit sent();
}
