#pragma once

class ConfiguratorState;
class QWidget;

// The main window's Report… button: the report of the open configuration saved as a PDF file or
// printed, as the user chooses.
class ReportAction {
public:
    static void run(QWidget *parent, const ConfiguratorState &state);

private:
    static void savePdf(QWidget *parent, const ConfiguratorState &state);
    static void print(QWidget *parent, const ConfiguratorState &state);
};
