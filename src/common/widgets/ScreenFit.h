#pragma once

class QWidget;

// Keeps a window within the free area of its screen (a small laptop screen, a large scale): a
// window that may be resized is made no larger than the area; a window of a fixed size that is
// larger gets its content in a scroll area, so that every field and button can still be reached.
// The window is then moved so that it lies wholly on the screen. Call it when the window is
// shown, after it has taken its size; on a screen large enough it changes nothing.
class ScreenFit {
public:
    static void fit(QWidget *window);
    // Fits the window each time it is shown, after its own show handling.
    static void install(QWidget *window);

private:
    static void scrollContent(QWidget *window, int roomWidth, int roomHeight);
    static void scrollLayout(QWidget *window, int roomWidth, int roomHeight);
};
