#pragma once

#include "CheckReport.h"

#include <QDialog>

class ConfiguratorState;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The check report: every finding of the open configuration (severity, place, text) and the
// summary of both buses. Shown from the main window to look, or by Update Device before it
// composes, where the user goes back (reject) or goes on (accept; with errors only after a second yes). A
// double click on a finding asks, through Open_Finding, for its editor at its place.
class TFCheckReport : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Report, BeforeUpdate };

    TFCheckReport(ConfiguratorState &state, QWidget *parent = nullptr);

    void Set_Lang();
    // Checks the open configuration again and shows what it finds.
    void Refresh();
    // Shows the report of the open configuration in the given mode; true when the user goes on.
    bool Show_Check(Mode mode);
    // Report: a Close button. Before an update: the question with Go Back and Go On.
    void setMode(Mode mode);
    const CheckReport &report() const { return shown; }

signals:
    void Open_Finding(const Finding &finding);

private:
    void buildHeader();
    QWidget *buildButtons();
    void fill();
    void LV_FindingsDblClick(QTreeWidgetItem *item);
    void Btn_GoOnClick();

    ConfiguratorState &state;
    CheckReport shown;
    QLabel *L_SW_Desc = nullptr;
    QLabel *L_Question = nullptr;
    QTreeWidget *LV_Findings = nullptr;
    QLabel *L_Summary = nullptr;
    QLabel *L_Hint = nullptr;
    QPushButton *Btn_GoBack = nullptr;
    QPushButton *Btn_GoOn = nullptr;
    QPushButton *Btn_Close = nullptr;
};
