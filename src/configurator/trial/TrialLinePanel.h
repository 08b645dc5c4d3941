#pragma once

#include "FloatWords.h"
#include "SerialPortEntry.h"
#include "TrialLine.h"

#include <QWidget>

class LanguageTable;
class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;

// The top of the trial window: the port (listed, or typed) and the line settings of this trial,
// read from the configuration and changeable here only, and the word order of the selected row's
// floats. A window that only listens to the line (the line monitor) shows the port and the line's
// settings alone: it sends nothing, so it has no delay, retries or word order.
class TrialLinePanel : public QWidget {
    Q_OBJECT
public:
    enum class Use { Trial, Listening };

    TrialLinePanel(const LanguageTable &language, QWidget *parent = nullptr, Use use = Use::Trial);

    void Set_Lang();
    void setPortLister(PortLister lister);
    void Fill_Ports();
    // A listed port by its device; a typed one as it is written.
    QString port() const;
    TrialLine line() const;
    void showLine(const TrialLine &line);
    // The port cannot be changed while the line is in use.
    void setPortEnabled(bool enabled);
    // The word order box for the selected row: enabled for a Float to Int row only.
    void showWordOrder(bool floats, FloatWords::Order order);

signals:
    void wordOrderChosen(FloatWords::Order order);

private:
    const LanguageTable &m_language;
    PortLister portLister;
    QLabel *L_COM_Port = nullptr;
    QComboBox *CB_COM_Port = nullptr;
    QLabel *L_Baud = nullptr;
    QComboBox *CB_Baud = nullptr;
    QLabel *L_Parity = nullptr;
    QComboBox *CB_Parity = nullptr;
    QCheckBox *CB_One_Stop = nullptr;
    QLabel *L_TimeOut = nullptr;
    QSpinBox *E_TimeOut = nullptr;
    QLabel *L_Delay = nullptr;
    QSpinBox *E_Delay = nullptr;
    QLabel *L_Retries = nullptr;
    QSpinBox *E_Retries = nullptr;
    QLabel *L_Word_Order = nullptr;
    QComboBox *CB_Word_Order = nullptr;
};
