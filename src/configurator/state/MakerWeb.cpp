#include "MakerWeb.h"

#include "ProductIdentity.h"
QString MakerWeb::server()
{
    QString host = QStringLiteral(MAKER_WEB_SERVER);
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    return host;
}

QString MakerWeb::displayAddress()
{
    const QUrl url(server());
    return url.host().isEmpty() ? server() : url.host();
}

QUrl MakerWeb::homePage()
{
    return QUrl(server() + QStringLiteral("/HOME/default.asp?frompg=") + ProductIdentity::code);
}

QUrl MakerWeb::downloadPage()
{
    return QUrl(server() + QStringLiteral("/Home/download/download.asp#HD40723"));
}
