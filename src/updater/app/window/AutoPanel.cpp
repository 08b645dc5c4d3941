#include "AutoPanel.h"

#include "ProductIdentity.h"
#include "StatusText.h"
#include "Theme.h"
#include "UpdaterTexts.h"
#include "UpdaterVersion.h"

#include <QLabel>
#include <QProgressBar>
#include <algorithm>

namespace {

constexpr int captionLeft = 24;
constexpr int captionWidth = 104;
constexpr int lineLeft = 132;
constexpr int lineWidth = 258;
constexpr int firstRowTop = 34;
constexpr int rowStep = 28;
constexpr int rowHeight = 18;
constexpr int detailTop = 158;
constexpr int detailBottom = 6;
constexpr quint32 DetailText = 0x202020;
constexpr quint32 DetailFailure = 0xC00000;
constexpr quint32 LimeText = 0x00FF00;
constexpr quint32 LimeGround = 0x1F3A1F;

} // namespace

AutoPanel::AutoPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Panel_Auto"));
    setFixedSize(clientSize);

    const QString own = QString::fromLatin1(UpdaterVersion::number);
    auto *version = new QLabel(QStringLiteral("Ver. %1").arg(own), this);
    version->setObjectName(QStringLiteral("LVersion"));
    // The updater's own version as shipped; the tool set it belongs to beside it.
    version->setToolTip(
        QStringLiteral("SER_40723_Update %1, Gatewright %2").arg(own, ProductIdentity::version));
    version->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    version->setGeometry(clientSize.width() - 128, 6, 120, 16);

    LInit = addRow(StatusText::Init, UpdaterTexts::text(UpdaterTexts::InitCaption), QStringLiteral("LInit"));
    LFirm = addRow(StatusText::Firmware, UpdaterTexts::text(UpdaterTexts::FirmwareCaption),
                   QStringLiteral("LFirm"));
    LProj = addRow(StatusText::Project, UpdaterTexts::text(UpdaterTexts::ProjectCaption),
                   QStringLiteral("LProj"));

    GPB = new QProgressBar(this);
    GPB->setObjectName(QStringLiteral("GPB"));
    GPB->setRange(0, 100);
    GPB->setValue(0);
    GPB->setGeometry(16, 126, clientSize.width() - 32, 20);

    LDetail = new QLabel(this);
    LDetail->setObjectName(QStringLiteral("LDetail"));
    LDetail->setTextFormat(Qt::PlainText);
    LDetail->setWordWrap(true);
    LDetail->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LDetail->setGeometry(16, detailTop, clientSize.width() - 32,
                         clientSize.height() - detailTop - detailBottom);
    showDetailLine(QString(), false);
}

void AutoPanel::showDetailLine(const QString &text, bool failure)
{
    m_detailFailure = failure;
    LDetail->setText(text);
    QPalette palette = LDetail->palette();
    // The colour constants carry no alpha byte; fromRgb() ignores alpha and makes the colour
    // opaque.
    palette.setColor(QPalette::WindowText, QColor::fromRgb(QRgb(failure ? DetailFailure : DetailText)));
    LDetail->setPalette(palette);
    // The detail line wraps; the panel grows with it and never shrinks below its first size.
    const int needed = detailTop + LDetail->heightForWidth(LDetail->width()) + detailBottom;
    // At 270 pixels the label has 270 - 158 - 6 = 106 pixels. Text that needs 150 makes the panel
    // 314 high, and a shorter text later brings it back to 270.
    const QSize size(clientSize.width(), std::max(clientSize.height(), needed));
    LDetail->resize(LDetail->width(), size.height() - detailTop - detailBottom);
    // The signal goes out just when the height really changes, so repeated short lines do not make
    // the window lay itself out again.
    if (size != this->size()) {
        setFixedSize(size);
        emit sizeChanged(size);
    }
}

QString AutoPanel::detailLine() const
{
    return LDetail->text();
}

QLabel *AutoPanel::addRow(int row, const QString &caption, const QString &name)
{
    const int top = firstRowTop + row * rowStep;
    auto *captionLabel = new QLabel(caption, this);
    captionLabel->setObjectName(name + QStringLiteral("Caption"));
    captionLabel->setGeometry(captionLeft, top, captionWidth, rowHeight);

    auto *line = new QLabel(this);
    line->setObjectName(name);
    line->setFont(Theme::font(11, true));
    line->setGeometry(lineLeft, top, lineWidth, rowHeight);
    m_lines.at(size_t(row)) = line;
    // Every line starts waiting, whatever the run will ask of it.
    const int waiting = row == StatusText::Init ? StatusText::InitWaiting : StatusText::Waiting;
    showStatus(row, waiting, StatusText::text(row, waiting));
    return line;
}

void AutoPanel::showStatus(int row, int code, const QString &text)
{
    QLabel *line = m_lines.at(size_t(row));
    line->setText(text);
    QPalette palette = line->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgb(QRgb(StatusText::rgb(row, code))));
    line->setPalette(palette);
    line->setToolTip(QString());
    // Lime on the light background can hardly be read: it stands on a dark ground instead, as
    // wide as its text, keeping its colour.
    const bool lime = StatusText::rgb(row, code) == LimeText;
    line->setAutoFillBackground(lime);
    palette.setColor(QPalette::Window, lime ? QColor::fromRgb(QRgb(LimeGround)) : QColor(Qt::transparent));
    line->setPalette(palette);
    line->setFixedWidth(lime ? std::min(lineWidth, line->fontMetrics().horizontalAdvance(text) + 12)
                             : lineWidth);
    line->setIndent(lime ? 6 : -1);
}

void AutoPanel::showDetail(int row, const QString &detail)
{
    // at() throws for a row outside 0 to 2; a negative row turns into a huge index and throws as
    // well.
    m_lines.at(size_t(row))->setToolTip(detail);
}

void AutoPanel::setProgress(int percent)
{
    // QProgressBar ignores a value outside its range of 0 to 100, so the bar then keeps its last
    // position.
    GPB->setValue(percent);
}

int AutoPanel::progress() const
{
    return GPB->value();
}
