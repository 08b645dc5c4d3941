#include "SlaveScanDialog.h"

#include "LanguageTable.h"
#include "MessageBox.h"
#include "RowText.h"
#include "Theme.h"
#include "TrialTexts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

template <typename Control> Control *scanControl(Control *control, const char *name)
{
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

} // namespace

SlaveScanDialog::SlaveScanDialog(const LanguageTable &language, QWidget *parent)
    : QDialog(parent), m_language(language)
{
    setObjectName(QStringLiteral("SlaveScanDialog"));
    Theme::apply(this);
    auto *layout = new QVBoxLayout(this);
    L_Hint = scanControl(new QLabel(this), "L_Hint");
    L_Hint->setWordWrap(true);
    layout->addWidget(L_Hint);
    auto *grid = new QGridLayout;
    const auto spin = [this](const char *name, int low, int high, int value) {
        auto *box = scanControl(new QSpinBox(this), name);
        box->setRange(low, high);
        box->setValue(value);
        return box;
    };
    L_From = scanControl(new QLabel(this), "L_From");
    E_From = spin("E_From", 1, 247, 1);
    L_To = scanControl(new QLabel(this), "L_To");
    E_To = spin("E_To", 1, 247, 247);
    L_Function = scanControl(new QLabel(this), "L_Function");
    CB_Function = scanControl(new QComboBox(this), "CB_Function");
    L_Address = scanControl(new QLabel(this), "L_Address");
    E_Address = spin("E_Address", 0, 65535, 0);
    const QList<QPair<QLabel *, QWidget *>> fields{
        {L_From, E_From}, {L_To, E_To}, {L_Function, CB_Function}, {L_Address, E_Address}};
    for (int i = 0; i < fields.size(); ++i) {
        grid->addWidget(fields.at(i).first, 0, i);
        grid->addWidget(fields.at(i).second, 1, i);
    }
    layout->addLayout(grid);
    auto *buttons = new QHBoxLayout;
    Btn_Start = scanControl(new QPushButton(this), "Btn_Start");
    Btn_Stop = scanControl(new QPushButton(this), "Btn_Stop");
    P_Progress = scanControl(new QProgressBar(this), "P_Progress");
    buttons->addWidget(Btn_Start);
    buttons->addWidget(Btn_Stop);
    buttons->addWidget(P_Progress, 1);
    layout->addLayout(buttons);
    L_Hits = scanControl(new QListWidget(this), "L_Hits");
    layout->addWidget(L_Hits, 1);
    L_Summary = scanControl(new QLabel(this), "L_Summary");
    L_Summary->setWordWrap(true);
    layout->addWidget(L_Summary);

    connect(Btn_Start, &QPushButton::clicked, this, &SlaveScanDialog::Btn_StartClick);
    connect(Btn_Stop, &QPushButton::clicked, &m_scan, &SlaveScan::stop);
    connect(&m_scan, &SlaveScan::hit, this, &SlaveScanDialog::showHit);
    connect(&m_scan, &SlaveScan::progress, this, [this](int asked, int total) {
        P_Progress->setMaximum(total);
        P_Progress->setValue(asked);
        P_Progress->setFormat(m_language.text(TrialTexts::ScanProgress).arg(asked).arg(total));
    });
    connect(&m_scan, &SlaveScan::finished, this, [this] {
        QStringList found;
        for (const SlaveScan::Hit &hit : m_scan.hits())
            found.append(QString::number(hit.slave));
        const QString list = found.join(QStringLiteral(", "));
        L_Summary->setText(found.isEmpty() ? m_language.text(TrialTexts::ScanFoundNone)
                           : found.size() == 1
                               ? m_language.text(TrialTexts::ScanFoundOne).arg(list)
                               : m_language.text(TrialTexts::ScanFoundMany).arg(found.size()).arg(list));
        if (m_scan.end() == SlaveScan::End::PortLost)
            MessageBox::error(this, m_language.text(TrialTexts::PortLost).arg(m_scan.endText()));
        refreshState();
    });
    Set_Lang();
    refreshState();
    resize(640, 480);
}

void SlaveScanDialog::Set_Lang()
{
    setWindowTitle(m_language.text(TrialTexts::ScanCaption));
    L_Hint->setText(m_language.text(TrialTexts::ScanHint));
    L_From->setText(m_language.text(TrialTexts::ScanFrom));
    L_To->setText(m_language.text(TrialTexts::ScanTo));
    L_Function->setText(m_language.text(TrialTexts::Function));
    L_Address->setText(m_language.text(TrialTexts::Address));
    const int chosen = CB_Function->currentIndex() < 0 ? 2 : CB_Function->currentIndex();
    CB_Function->clear();
    for (int i = 0; i < 4; ++i)
        CB_Function->addItem(m_language.text(TrialTexts::FunctionName + i), i + 1);
    CB_Function->setCurrentIndex(chosen);
    Btn_Start->setText(m_language.text(TrialTexts::Start));
    Btn_Stop->setText(m_language.text(TrialTexts::Stop));
}

void SlaveScanDialog::setLine(const QString &port, const TrialLine &line, TrafficLog *traffic)
{
    m_port = port;
    if (traffic)
        m_scan.shareTraffic(*traffic);
    m_scan.setLine(line);
}

void SlaveScanDialog::Btn_StartClick()
{
    L_Hits->clear();
    L_Summary->clear();
    P_Progress->setValue(0);
    m_scan.setRead(CB_Function->currentData().toInt(), E_Address->value());
    if (!m_scan.start(m_port, E_From->value(), E_To->value()))
        MessageBox::error(this, m_scan.endText());
    refreshState();
}

void SlaveScanDialog::showHit(const SlaveScan::Hit &hit)
{
    L_Hits->addItem(
        m_language.text(TrialTexts::ScanHit)
            .arg(hit.slave)
            .arg(RowText::outcomeLine(hit.result(), m_scan.function() >= 3, m_language, QLocale())));
}

void SlaveScanDialog::refreshState()
{
    const bool running = m_scan.isRunning();
    Btn_Start->setEnabled(!running);
    Btn_Stop->setEnabled(running);
    for (QWidget *control : {static_cast<QWidget *>(E_From), static_cast<QWidget *>(E_To),
                             static_cast<QWidget *>(CB_Function), static_cast<QWidget *>(E_Address)})
        control->setEnabled(!running);
}

void SlaveScanDialog::reject()
{
    m_scan.stop();
    QDialog::reject();
}
