#pragma once

#include <QObject>
#include <functional>

// While it lives, the program's windows take no input: mouse, keyboard, touch, wheel and the
// window system's close requests are dropped before any window sees them. Painting, timers and
// everything else go on, so the windows stay drawn and the desktop does not think the program
// hangs. Dropped input is gone; it is not replayed afterwards.
class InputBlocker : public QObject {
    Q_OBJECT
public:
    // 'onBlockedClick' runs for every mouse press that is dropped.
    explicit InputBlocker(std::function<void()> onBlockedClick = {});
    ~InputBlocker() override;
    InputBlocker(const InputBlocker &) = delete;
    InputBlocker &operator=(const InputBlocker &) = delete;

    static bool isUserInput(const QEvent *event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> m_onBlockedClick;
};
