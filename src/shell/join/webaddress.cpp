#include "webaddress.h"

#include <QUrl>

namespace vz {

bool WebAddress::isHttp(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

QString WebAddress::httpOrEmpty(const QString &address)
{
    return isHttp(address) ? address : QString(QStringLiteral(""));
}

} // namespace vz
