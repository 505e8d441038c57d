/*
 * Rewrites a shared address into the one that is requested and formats a time; both functions
 * depend on their argument alone.
 */
#include "videoaddress.h"

#include <QStringList>

#include <cmath>

namespace vz {

namespace {
const QString kMp3 = QStringLiteral(".mp3");
const QString kFlv = QStringLiteral(".flv");
} // namespace

QUrl playableVideoAddress(const QString &address)
{
    QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty())
        return {};
    const QString path = url.path(QUrl::FullyEncoded);
    if (path.endsWith(kMp3)) {
        url.setPath(path.chopped(kMp3.size()) + kFlv, QUrl::TolerantMode);
        return url;
    }
    if (url.hasQuery()) {
        // The query is split while still encoded, so an ampersand written as %26 inside a value
        // does not cut it. Example: "a=1&f=x.mp3" becomes "a=1&f=x.flv".
        QStringList items = url.query(QUrl::FullyEncoded).split(u'&');
        QString &last = items.last();
        if (last.endsWith(kMp3) && last.indexOf(u'=') >= 0) {
            last = last.chopped(kMp3.size()) + kFlv;
            url.setQuery(items.join(u'&'), QUrl::TolerantMode);
            return url;
        }
        url.setQuery(url.query(QUrl::FullyEncoded) + QStringLiteral("&from=mobile"),
                     QUrl::TolerantMode);
        return url;
    }
    url.setQuery(QStringLiteral("from=mobile"));
    return url;
}

QString formatTimeHHMMSS(double seconds)
{
    // The check comes before the cast because converting NaN or infinity to an integer is
    // undefined. 3725.9 becomes 3725 and reads 01:02:05.
    const qint64 whole = (std::isfinite(seconds) && seconds > 0) ? qint64(seconds) : 0;
    const auto two = [](qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    return two(whole / 3600) + u':' + two((whole / 60) % 60) + u':' + two(whole % 60);
}

} // namespace vz
