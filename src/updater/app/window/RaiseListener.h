#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// Lets the configurator that started the updater bring the updater's window to the front: the
// configurator puts a name into the updater's environment, the updater listens on a local
// socket of that name, and every connection to it asks for the window to be raised. A window
// system may refuse to put another program's window in front; asking the program itself to
// raise its own window is what most of them allow.
class RaiseListener : public QObject {
    Q_OBJECT
public:
    explicit RaiseListener(const QString &name, QObject *parent = nullptr);
    bool isListening() const;

signals:
    void raiseRequested();

private:
    QLocalServer *m_server = nullptr;
};
