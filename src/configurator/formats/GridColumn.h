#pragma once

#include <QColor>
#include <QStringList>

// One column of a table editor: its title and hint (language-table entries), how its cells are
// edited, its colour and its starting width in pixels.
struct GridColumn {
    enum class Editor {
        RowNumber, // the fixed first column
        Text,
        Choice,   // drop-down list with fixed choices
        CheckBox, // cell text "Y" when checked, "N" when not
    };

    int titleText = -1;
    Editor editor = Editor::Text;
    QStringList choices;
    QColor colour;
    int width = 64;
    int hintText = -1; // -1: the title shows no hint
    // First language entry of the choices as shown (one entry each, in order); -1: shown as
    // they are. The cells keep the choices themselves, whatever the language.
    int choiceTexts = -1;
};
