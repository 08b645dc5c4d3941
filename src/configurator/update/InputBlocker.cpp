/*
 * Swallows user input for the whole program for as long as an object of this class exists. The
 * constructor hooks it into the application as an event filter and the destructor takes it out
 * again, so scope alone controls the blocking. eventFilter() asks isUserInput() about each event,
 * drops those it names and lets the rest through.
 */
#include "InputBlocker.h"

#include <QCoreApplication>
#include <QEvent>

InputBlocker::InputBlocker(std::function<void()> onBlockedClick) : m_onBlockedClick(std::move(onBlockedClick))
{
    // Without an application object there is nothing to filter, and the blocker does nothing.
    if (QCoreApplication *application = QCoreApplication::instance())
        application->installEventFilter(this);
}

InputBlocker::~InputBlocker()
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

bool InputBlocker::isUserInput(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::NativeGesture:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    case QEvent::Close:
        // The close box; a window the program closes itself still closes.
        return event->spontaneous();
    default:
        return false;
    }
}

bool InputBlocker::eventFilter(QObject *watched, QEvent *event)
{
    if (!isUserInput(event))
        return QObject::eventFilter(watched, event);
    // A press is seen first on its window, where it is dropped, so this runs once per click.
    if (event->type() == QEvent::MouseButtonPress && m_onBlockedClick && watched->isWindowType())
        m_onBlockedClick();
    // Returning true ends delivery here, so the target never receives the event.
    return true;
}
