#pragma once

#include "ConfiguratorState.h"

#include <QMetaType>
#include <QTemporaryDir>
#include <memory>

class CobTableWindow;
class QPushButton;
class QWidget;

// What every editor window test starts from: a temporary folder that is both the program folder
// and the open configuration, a fresh state with the built-in texts, and scripted message boxes.
class EditorFixture {
public:
    enum class Table { Request, Setting };

    EditorFixture();
    ~EditorFixture();
    EditorFixture(const EditorFixture &) = delete;
    EditorFixture &operator=(const EditorFixture &) = delete;

    ConfiguratorState &state() { return configuratorState; }
    QString path(const QString &name) const { return folder.filePath(name); }

    // A new table editor window on the state, shown.
    std::unique_ptr<CobTableWindow> openTable(Table table);

    // Closes a shown window by a click on one of its buttons, which takes the focus as a click
    // does, and shows it again as the main window does; true when it is active again.
    static bool closeAndShowAgain(QWidget &window, QPushButton &button);

private:
    QTemporaryDir folder;
    ConfiguratorState configuratorState;
};

Q_DECLARE_METATYPE(EditorFixture::Table)
