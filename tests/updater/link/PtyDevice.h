#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

// A fake device on a pseudo-terminal for the link's tests: the link opens the terminal's path;
// a thread here collects every frame (up to and including its CR) and writes back what the
// responder returns for it.
class PtyDevice {
public:
    using Responder = std::function<QByteArray(const QByteArray &frame, int index)>;

    PtyDevice();
    ~PtyDevice();
    PtyDevice(const PtyDevice &) = delete;
    PtyDevice &operator=(const PtyDevice &) = delete;

    bool isOpen() const { return m_master >= 0; }
    QString path() const { return m_path; }

    // Set before the link sends its first frame.
    void setResponder(Responder responder);

    QList<QByteArray> frames() const;
    int frameCount() const;
    // Closes the terminal: the link's side sees the line hang up.
    void hangUp();

private:
    void serve();

    int m_master = -1;
    QString m_path;
    Responder m_responder;
    mutable std::mutex m_mutex;
    QList<QByteArray> m_frames;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
