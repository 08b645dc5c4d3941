#pragma once

#include "BusTrial.h"
#include "Finding.h"
#include "SerialPortEntry.h"

#include <QDialog>
#include <optional>

class ConfiguratorState;
class CyclePicture;
class PictureButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTableView;
class TrafficPane;
class TrialLinePanel;
class TrialTableModel;

// The trial window: the port and the line settings (read from the configuration, changeable for
// this trial only), Try Once, Try Cyclically for N s and Stop, a table with one line per row of
// both tables, the summary and the picture of one cycle. A COB Setting row is written only with
// its typed values and after a confirmation that names the slave and the address. A double click
// asks, through Open_Finding, for the row's editor.
class TFTrial : public QDialog {
    Q_OBJECT
public:
    TFTrial(ConfiguratorState &state, QWidget *parent = nullptr);
    ~TFTrial() override;

    void Set_Lang();
    void setPortLister(PortLister lister);
    // Reads the open configuration and shows the window modally.
    void Show_Trial();
    // Reads the open configuration again: its rows, its line settings.
    void Load();
    BusTrial &trial() { return m_trial; }

signals:
    void Open_Finding(const Finding &finding);

protected:
    void reject() override;

private:
    QWidget *buildButtons();
    QWidget *buildTools();
    void Btn_Try_OnceClick();
    void Btn_Try_CyclicClick();
    void Btn_WriteClick();
    void started(bool ok);
    void refreshState();
    void refreshSummary();
    void fitColumns();
    void TV_RowsDblClick(const QModelIndex &index);
    // Before a trial: the configuration as it is now, when an editor changed it since the last.
    void takeEditedPlan();

    ConfiguratorState &state;
    BusTrial m_trial;
    // The configuration changed in an editor after the results were taken: the next trial uses it.
    std::optional<TrialPlan> m_editedPlan;
    TrialTableModel *model = nullptr;
    QLabel *L_SW_Desc = nullptr;
    TrialLinePanel *P_Line = nullptr;
    QTableView *TV_Rows = nullptr;
    QLabel *L_Summary = nullptr;
    QLabel *L_Hint = nullptr;
    CyclePicture *I_Cycle = nullptr;
    PictureButton *Btn_Try_Once = nullptr;
    PictureButton *Btn_Try_Cyclic = nullptr;
    QSpinBox *E_Seconds = nullptr;
    QLabel *L_Seconds = nullptr;
    PictureButton *Btn_Stop = nullptr;
    QLabel *L_Write = nullptr;
    QLineEdit *E_Write_Value = nullptr;
    PictureButton *Btn_Write = nullptr;
    PictureButton *Btn_Close = nullptr;
    PictureButton *Btn_Find_Slaves = nullptr;
    PictureButton *Btn_Send_Request = nullptr;
    PictureButton *Btn_Save_Results = nullptr;
    TrafficPane *P_Traffic = nullptr;
};
