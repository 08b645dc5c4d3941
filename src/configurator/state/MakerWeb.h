#pragma once

#include <QString>
#include <QUrl>

// The maker's web addresses. The host is the build setting MAKER_WEB_SERVER.
class MakerWeb {
public:
    static QString server();
    // The address as shown to the user, without the scheme.
    static QString displayAddress();
    static QUrl homePage();
    static QUrl downloadPage();
};
