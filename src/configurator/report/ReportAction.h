#pragma once

class ConfiguratorState;
class QWidget;

// The main window's Report… button: the report of the open configuration saved as a PDF file or
// printed, as the user chooses.
class ReportAction {
public:
    // Asks Save PDF…, Print… or Cancel (Escape); the save dialog suggests "<configuration>.pdf"
    // in the folder of the last report saved, else in the configuration's folder. After a read
    // from the device into another configuration, it offers the differences from that one.
    static void run(QWidget *parent, ConfiguratorState &state);
    // "<configuration>.pdf"
    static QString suggestedName(const ConfiguratorState &state);

private:
    static void savePdf(QWidget *parent, ConfiguratorState &state, bool compare);
    static void print(QWidget *parent, const ConfiguratorState &state, bool compare);
};
