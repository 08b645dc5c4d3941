#pragma once

#include <QIcon>
#include <QPixmap>

// The pictures of the programs' buttons, drawn in code so that the project owns them. Each picture
// is drawn on a 64 × 64 grid and scaled, so it stays sharp at every size.
class Icons {
public:
    enum class Kind {
        New,
        Open,
        Parameters,
        Request,
        Setting,
        Update,
        Info,
        Options,
        Close,
        Refresh,
        Ok,
        Cancel,
        DeleteRow,
        InsertRow,
        Copy,
        Paste,
        Save,
        Search,
        Logo,
        Program, // the programs' window icon, the same picture as the menu entries' icon
    };

    static QIcon icon(Kind kind);
    static QPixmap pixmap(Kind kind, int side);
};
