#pragma once

#include "platform/time/scheduler.h"
#include "platform/ui/uiitem.h"

#include <QMetaObject>
#include <QPointer>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

namespace vz {

class Timer;

// What the shared video player and the shared-desktop view have in common: a picture in a holder
// (the skin's "videoHolder" inside its scroll area "scroller") shown fitted to the item or at its
// own size, the switch between the two, and the resize watch that tells the board manager when
// the holder starts changing its size, what size it got and when it has settled.
class SizedVideoItem : public UiItem {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool fitToScreen READ fitToScreen NOTIFY fitToScreenChanged)
    Q_PROPERTY(double holderWidth READ holderWidth NOTIFY holderSizeChanged)
    Q_PROPERTY(double holderHeight READ holderHeight NOTIFY holderSizeChanged)
    Q_PROPERTY(QString horizontalPolicy READ horizontalPolicy NOTIFY policiesChanged)
    Q_PROPERTY(QString verticalPolicy READ verticalPolicy NOTIFY policiesChanged)

public:
    static inline const QString POLICY_AUTO = QStringLiteral("auto");
    static inline const QString POLICY_ON = QStringLiteral("on");
    static constexpr qint64 WATCH_CHECK_MS = 50;
    static constexpr qint64 WATCH_CONFIRM_MS = 250;
    static constexpr qint64 FIX_SCROLL_MS = 10;

    explicit SizedVideoItem(QQuickItem *parent = nullptr);
    ~SizedVideoItem() override;

    // Applies the pending mode (fit or native), raises "notifyVideoResized" with the holder's
    // size and switches the mode for the next call.
    Q_INVOKABLE void adjustVideoSize();

    // The picture's own size as last taken (0 before it is known).
    int VideoWidth() const { return int(m_native.width()); }
    int VideoHeight() const { return int(m_native.height()); }
    double CurrentVideoScale() const { return m_scale; }

    bool fitToScreen() const { return m_fit; }
    double holderWidth() const { return m_holder.width(); }
    double holderHeight() const { return m_holder.height(); }
    QString horizontalPolicy() const { return m_policy; }
    QString verticalPolicy() const { return m_policy; }
    bool isWatchingSize() const { return m_watching; }

Q_SIGNALS:
    void fitToScreenChanged();
    void holderSizeChanged();
    void policiesChanged();

protected:
    // The size the picture reports now (empty while it reports none).
    virtual QSizeF reportedPictureSize() const = 0;

    void setNativeSize(QSizeF size) { m_native = size; }
    QSizeF nativeSize() const { return m_native; }
    void setScale(double scale) { m_scale = scale; }
    void setFitToScreen(bool fit);
    // The picture placed in the holder follows the holder's size.
    void setPicture(QQuickItem *picture) { m_picture = picture; }
    QQuickItem *holder() const;

    void startWidthWatch();
    // Ends the width watch, a running resize watch and the pending scroll fix.
    void endWidthWatch();

private:
    void onWidthChanged();
    void checkSize();
    void confirmSize();
    void setHolder(QSizeF size);
    void setPolicy(const QString &policy);

    QSizeF m_native{0, 0};
    QSizeF m_holder{0, 0};
    double m_scale = 1;
    bool m_fit = false;
    QString m_policy = POLICY_AUTO;
    QPointer<QQuickItem> m_picture;
    QMetaObject::Connection m_widthWatch;
    bool m_watching = false;
    QSizeF m_remembered;
    Timer *m_checks = nullptr;
    Timer *m_confirm = nullptr;
    TaskId m_fixScroll = 0;
};

} // namespace vz
