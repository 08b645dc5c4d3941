#pragma once

#include <functional>
#include <memory>

class QWidget;

// Acts on modal dialogs from inside their own event loop, so a test can click a button that opens
// one. Arm it before the click: the click returns only when the dialog has closed.
class ModalDriver {
public:
    // Runs action once on the next modal dialog that becomes active, and closes the dialog when
    // the action left it open. Gives up after timeoutMs; wasServed() then stays false.
    void onNextModal(std::function<void(QWidget *)> action, int timeoutMs = 5000);
    bool wasServed() const { return *served; }

private:
    std::shared_ptr<bool> served = std::make_shared<bool>(false);
};
