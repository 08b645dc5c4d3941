#include "TFprogress.h"

#include "Tarm_SER.h"
#include "Theme.h"
#include "TransferProgress.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {

constexpr int clientWidth = 347;
constexpr int clientHeight = 136;
constexpr int pollMs = 100;

} // namespace

TFprogress::TFprogress(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Fprogress"));
    Theme::apply(this);
    // A fixed size: no maximise button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QStringLiteral("Progress"));
    setModal(false);

    LDoing = new QLabel(this);
    LDoing->setObjectName(QStringLiteral("LDoing"));
    LDoing->setTextFormat(Qt::PlainText);
    LDoing->setWordWrap(true);
    LDoing->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    LDoing->setGeometry(16, 0, clientWidth - 32, 30);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setGeometry(16, 32, clientWidth - 32, 22);

    Button1 = new QPushButton(QStringLiteral("Cancel"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry((clientWidth - 90) / 2, 84, 90, 25);
    connect(Button1, &QPushButton::clicked, this, &TFprogress::Button1Click);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(pollMs);
    connect(Timer1, &QTimer::timeout, this, &TFprogress::Timer1Timer);

    setFixedSize(clientWidth, clientHeight);
}

void TFprogress::watch(Tarm_SER *link, const QString &doing)
{
    m_link = link;
    LDoing->setText(doing);
    ProgressBar1->setValue(0);
    show();
    raise();
    Timer1->start();
}

int TFprogress::progress() const
{
    return ProgressBar1->value();
}

QString TFprogress::doingText() const
{
    return LDoing->text();
}

void TFprogress::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (const QScreen *display = screen())
        move(display->availableGeometry().center() - rect().center());
}

void TFprogress::Timer1Timer()
{
    if (!m_link || m_link->isIdle()) {
        Timer1->stop();
        close();
        return;
    }
    ProgressBar1->setValue(TransferProgress::percent(*m_link));
}

void TFprogress::Button1Click()
{
    // The link goes idle at once; the next look closes the window.
    if (m_link)
        m_link->blocca_operazioni();
}

void TFprogress::done(int result)
{
    // Closing a visible dialog ends up here, whether by the timer, the title bar or the Escape
    // key.
    Timer1->stop();
    if (m_link)
        m_link->blocca_operazioni();
    m_link.clear();
    // Read before QDialog::done hides the window, so closing one that was not open emits nothing.
    // The signal goes last, when m_link is already cleared and a receiver could call watch()
    // again.
    const bool wasVisible = isVisible();
    QDialog::done(result);
    if (wasVisible)
        emit ended();
}
