#include "pageimageitem.h"

#include <QBuffer>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>

#include <cmath>

namespace vz {

namespace {

PageImageItem::Fetcher &fetcher()
{
    static PageImageItem::Fetcher f;
    return f;
}

QNetworkAccessManager &network()
{
    static QNetworkAccessManager *manager = new QNetworkAccessManager;
    return *manager;
}

} // namespace

void PageImageItem::setFetcher(Fetcher f)
{
    fetcher() = std::move(f);
}

PageImageItem::PageImageItem(QQuickItem *parent) : QQuickPaintedItem(parent) {}

PageImageItem::~PageImageItem()
{
    if (m_reply)
        m_reply->abort();
}

void PageImageItem::setSource(const QUrl &url)
{
    if (m_reply)
        m_reply->abort();
    m_source = url;
    m_image = QImage();
    updateOpaque();
    m_status = Loading;
    Q_EMIT sourceChanged();
    Q_EMIT statusChanged();
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        failLoading();
        return;
    }
    if (fetcher())
        fetcher()(this, url);
    else
        fetch(url);
}

void PageImageItem::fetch(const QUrl &url)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = network().get(request);
    m_reply = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        if (m_reply != reply)
            return;
        m_reply = nullptr;
        if (reply->error() != QNetworkReply::NoError)
            failLoading();
        else
            finishLoading(reply->readAll());
    });
}

void PageImageItem::finishLoading(const QByteArray &bytes)
{
    QImageReader::setAllocationLimit(AllocationLimitMb);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    finishLoading(reader.read());
}

void PageImageItem::finishLoading(const QImage &image)
{
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) {
        failLoading();
        return;
    }
    m_image = image;
    updateOpaque();
    m_status = Ready;
    update();
    Q_EMIT statusChanged();
    Q_EMIT loaded();
}

void PageImageItem::failLoading()
{
    m_image = QImage();
    updateOpaque();
    m_status = Error;
    update();
    Q_EMIT statusChanged();
    Q_EMIT failed();
}

void PageImageItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        updateOpaque();
}

void PageImageItem::updateOpaque()
{
    bool fills = false;
    if (!m_image.isNull() && !m_image.hasAlphaChannel() && width() > 0 && height() > 0) {
        const QSizeF drawn = QSizeF(m_image.size()).scaled(size(), Qt::KeepAspectRatio);
        fills = width() - drawn.width() <= 0.5 && height() - drawn.height() <= 0.5;
    }
    setOpaquePainting(fills);
}

void PageImageItem::paint(QPainter *painter)
{
    if (m_image.isNull() || width() <= 0 || height() <= 0)
        return;
    // Opaque, the page covers every pixel of the item, the last row and column whole (it is
    // off its aspect ratio by half a pixel at most), so no dark edge shows.
    const QSizeF size =
        opaquePainting()
            ? QSizeF(std::ceil(width()), std::ceil(height()))
            : QSizeF(m_image.size()).scaled(QSizeF(width(), height()), Qt::KeepAspectRatio);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(QRectF(QPointF(0, 0), size), m_image);
}

} // namespace vz
