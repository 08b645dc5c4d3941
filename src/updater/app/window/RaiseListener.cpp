#include "RaiseListener.h"

#include <QLocalServer>
#include <QLocalSocket>

RaiseListener::RaiseListener(const QString &name, QObject *parent) : QObject(parent)
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // A name left behind by an updater that crashed would stop a new one from listening.
    QLocalServer::removeServer(name);
    m_server->listen(name);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            socket->disconnectFromServer();
            emit raiseRequested();
        }
    });
}

bool RaiseListener::isListening() const
{
    return m_server->isListening();
}
