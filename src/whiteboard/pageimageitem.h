#pragma once

#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QNetworkReply;

namespace vz {

// A document page on a board: the image fetched from an http or https address (any other
// scheme fails at once), decoded under a memory limit, drawn letterboxed (aspect ratio kept)
// from the item's top-left corner. A page with no alpha channel that fills the item is
// drawn as opaque, so the renderer skips what lies under it. The board manager names it B +
// "_image" and puts it first in the board's content container. The address is never logged: it
// carries the session key and the user's token.
class PageImageItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source NOTIFY sourceChanged)
    Q_PROPERTY(QSize sourceSize READ sourceSize NOTIFY statusChanged)
    // Letterboxing, as the image copy of the board window expects it (Image.PreserveAspectFit).
    Q_PROPERTY(int fillMode READ fillMode CONSTANT)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)

public:
    enum Status { Null, Loading, Ready, Error };
    Q_ENUM(Status)
    // The most a page may take decoded, in megabytes (QImageReader's allocation limit).
    static constexpr int AllocationLimitMb = 96;
    // How a page is fetched: the default asks the network; tests put their own in its place
    // and answer through finishLoading() or failLoading(). An empty function restores the
    // network.
    using Fetcher = std::function<void(PageImageItem *item, const QUrl &url)>;
    static void setFetcher(Fetcher fetcher);

    explicit PageImageItem(QQuickItem *parent = nullptr);
    ~PageImageItem() override;

    QUrl source() const { return m_source; }
    void setSource(const QUrl &url);
    QSize sourceSize() const { return m_image.size(); }
    int fillMode() const { return 1; }
    Status status() const { return m_status; }
    const QImage &image() const { return m_image; }

    // The fetched bytes are decoded; an image that cannot be decoded fails the load.
    void finishLoading(const QByteArray &bytes);
    void finishLoading(const QImage &image);
    void failLoading();

    void paint(QPainter *painter) override;

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

Q_SIGNALS:
    void sourceChanged();
    void statusChanged();
    void loaded();
    void failed();

private:
    void fetch(const QUrl &url);
    void updateOpaque();

    QUrl m_source;
    QImage m_image;
    Status m_status = Null;
    QPointer<QNetworkReply> m_reply;
};

} // namespace vz
