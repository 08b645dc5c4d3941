#pragma once

#include "ConfigurationData.h"

#include <QColor>
#include <QHash>

class ConfiguratorState;
class QWidget;

// The check's marks on the general parameters editor's fields: a frame in the colour of the
// gravest finding, and the findings' texts before the field's hint in its tooltip.
class FieldMarks {
public:
    // fields: the control of each ParGen.xml element.
    FieldMarks(ConfiguratorState &state, QHash<QString, QWidget *> fields);

    // Reads the configuration's two tables again (when the editor opens).
    void reload();
    // Marks the fields for the values the editor holds now.
    void refresh(const ParGenData &parGen);
    // The text of the mark on a field, empty when it has none.
    QString markText(const QString &parameter) const;

private:
    void mark(QWidget *field, const QString &text, const QColor &colour);
    void unmark(QWidget *field);

    ConfiguratorState &state;
    QHash<QString, QWidget *> fields;
    QHash<QString, QString> marks;
    QHash<QWidget *, QString> hints; // the tooltips of the marked fields without their marks
    ConfigurationData tables;
};
