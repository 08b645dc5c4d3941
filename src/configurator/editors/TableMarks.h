#pragma once

#include "ConfigurationData.h"

#include <QObject>

class ConfiguratorState;
class GridTableModel;
class QTimer;

// Keeps the check's marks on a table editor's cells: a moment after each stored
// change the table's rows, with the other two files of the configuration, go through the check
// and the findings about this table become marks of the model.
class TableMarks : public QObject {
    Q_OBJECT
public:
    TableMarks(ConfiguratorState &state, Finding::File table, GridTableModel &model, QObject *parent);

    // Reads the configuration's other files again, then marks at once (when the editor opens).
    void reload();
    // Marks at once from the rows the editor would save.
    void refresh();

private:
    ConfiguratorState &state;
    const Finding::File table;
    GridTableModel &model;
    ConfigurationData others;
    QTimer *delay = nullptr;
};
