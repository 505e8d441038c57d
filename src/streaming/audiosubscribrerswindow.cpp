#include "audiosubscribrerswindow.h"

#include "audiosubscriberitem.h"
#include "microphone.h"
#include "platform/time/timer.h"
#include "platform/ui/viewfactory.h"
#include "streamingdevicesmanager.h"

namespace vz {

AudioSubscribrersWindow::AudioSubscribrersWindow(QQuickItem *parent)
    : BaseWindowControl(parent), m_micFeedbackTimer(new Timer(MicFeedbackIntervalMs, true, this))
{
    connect(m_micFeedbackTimer, &Timer::timeout, this, &AudioSubscribrersWindow::feedMeter);
}

AudioSubscribrersWindow::~AudioSubscribrersWindow() = default;

void AudioSubscribrersWindow::partsReady()
{
    BaseWindowControl::partsReady();
    m_holder = partItem(QStringLiteral("audioStreamersHolder"));
}

QQuickItem *AudioSubscribrersWindow::holder() const
{
    return m_holder ? m_holder.data() : const_cast<AudioSubscribrersWindow *>(this);
}

AudioSubscriberItem *AudioSubscribrersWindow::makeItem(QQuickItem *holder)
{
    return ViewFactory::createSkinnedOrBare<AudioSubscriberItem>(
        this, SKINS_URI, QStringLiteral("AudioSubscriberItem"), {}, holder);
}

QList<AudioSubscriberItem *> AudioSubscribrersWindow::items() const
{
    QList<AudioSubscriberItem *> rows;
    for (QQuickItem *child : holder()->childItems()) {
        if (auto *row = qobject_cast<AudioSubscriberItem *>(child))
            rows << row;
    }
    return rows;
}

AudioSubscriberItem *AudioSubscribrersWindow::item(const QString &streamName) const
{
    const QString id = streamName + ITEMSUFFIX;
    for (AudioSubscriberItem *row : items()) {
        if (row->objectName() == id)
            return row;
    }
    return nullptr;
}

void AudioSubscribrersWindow::insertAudioStream(const QString &streamName, const QString &shownName,
                                                bool publisher)
{
    QQuickItem *stack = holder();
    const QList<AudioSubscriberItem *> before = items();
    AudioSubscriberItem *row = makeItem(stack);
    row->setObjectName(streamName + ITEMSUFFIX);
    row->setLabel(shownName);
    row->setPublisher(publisher);
    if (QObject *title = part(QStringLiteral("titleWindow"))) {
        const QVariant size = title->property("fontSize");
        if (size.isValid())
            row->setFontSize(size.toReal());
    }
    if (publisher) {
        if (!before.isEmpty())
            row->stackBefore(before.first());
        connect(row, &AudioSubscriberItem::clicked, this,
                [this] { dispatchEvent(PUBLISHERAUDIOITEMCLICK); });
        if (StreamingDevicesManager::Instance()->DefaultMic())
            m_micFeedbackTimer->start();
    }
}

void AudioSubscribrersWindow::removeAudioStream(const QString &streamName, bool publisher)
{
    if (AudioSubscriberItem *row = item(streamName)) {
        row->setParentItem(nullptr);
        row->deleteLater();
    }
    if (publisher)
        m_micFeedbackTimer->stop();
}

bool AudioSubscribrersWindow::isMicFeedbackRunning() const
{
    return m_micFeedbackTimer->isActive();
}

void AudioSubscribrersWindow::feedMeter()
{
    Microphone *mic = StreamingDevicesManager::Instance()->DefaultMic();
    if (!mic)
        return;
    for (AudioSubscriberItem *row : items()) {
        if (row->publisher())
            row->setActivity(mic->activityLevel());
    }
}

} // namespace vz
