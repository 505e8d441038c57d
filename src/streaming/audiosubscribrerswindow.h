#pragma once

#include "shell/commons/basewindowcontrol.h"

#include <QList>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace vz {

class AudioSubscriberItem;
class Timer;

// The audio-only list: a title (part titleWindow, a WindowTitleControl whose font size sets the
// row height) over a scrolled stack of rows (part audioStreamersHolder), one a participant heard
// without a picture. The publisher's own row goes on top and raises "publisherAudioClick" (not
// bubbling) when tapped; its meter is fed every 50 ms from the default microphone.
class AudioSubscribrersWindow : public BaseWindowControl {
    Q_OBJECT
    QML_ELEMENT

public:
    static inline const QString PUBLISHERAUDIOITEMCLICK = QStringLiteral("publisherAudioClick");
    static inline const QString ITEMSUFFIX = QStringLiteral("_item");
    static inline const QString SKINS_URI = QStringLiteral("Vantrelzym.Streaming.Skins");
    static constexpr int MicFeedbackIntervalMs = 50;

    explicit AudioSubscribrersWindow(QQuickItem *parent = nullptr);
    ~AudioSubscribrersWindow() override;

    void insertAudioStream(const QString &streamName, const QString &shownName, bool publisher);
    void removeAudioStream(const QString &streamName, bool publisher);

    // The rows, top to bottom.
    QList<AudioSubscriberItem *> items() const;
    AudioSubscriberItem *item(const QString &streamName) const;
    bool isMicFeedbackRunning() const;

protected:
    void partsReady() override;

private:
    AudioSubscriberItem *makeItem(QQuickItem *holder);
    QQuickItem *holder() const;
    void feedMeter();

    QPointer<QQuickItem> m_holder;
    Timer *m_micFeedbackTimer = nullptr;
};

} // namespace vz
