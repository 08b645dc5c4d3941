#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

// Takes the place of the browser while it lives: every web address the program asks the desktop
// to open is recorded instead.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    UrlCatcher();
    ~UrlCatcher() override;

    QList<QUrl> opened;

public slots:
    void open(const QUrl &url);
};
