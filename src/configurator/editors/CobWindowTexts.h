#pragma once

// The language-table entries of a table editor window's own texts.
struct CobWindowTexts {
    int caption;
    int description;
    int ok, okHint;
    int cancel, cancelHint;
    int deleteRow, deleteRowHint;
    int insertRow, insertRowHint;
    int copyRow, copyRowHint;
    int pasteRow, pasteRowHint;
    int deleteQuestion; // followed by the row number
};
