#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class Tarm_SER;

// The progress window of a service operation: follows the link's transfer every 100 ms and
// closes itself once the link is idle. Cancel stops the transfer; closing the window, for
// whatever reason, stops it too.
class TFprogress : public QDialog {
    Q_OBJECT
public:
    explicit TFprogress(QWidget *parent = nullptr);

    // Shows the window (not modal) with its bar at 0 and follows the link's operation; 'doing'
    // says what it is.
    void watch(Tarm_SER *link, const QString &doing = {});
    int progress() const;
    QString doingText() const;

    void done(int result) override;

signals:
    // The window closed: the operation ended, was cancelled, or the link went away.
    void ended();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Timer1Timer();
    void Button1Click();

    QLabel *LDoing = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QPushButton *Button1 = nullptr;
    QTimer *Timer1 = nullptr;
    QPointer<Tarm_SER> m_link;
};
