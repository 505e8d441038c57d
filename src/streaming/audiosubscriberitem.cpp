#include "audiosubscriberitem.h"

namespace vz {

AudioSubscriberItem::AudioSubscriberItem(QQuickItem *parent) : UiItem(parent) {}

AudioSubscriberItem::~AudioSubscriberItem() = default;

void AudioSubscriberItem::setLabel(const QString &label)
{
    if (m_label == label)
        return;
    m_label = label;
    Q_EMIT labelChanged();
}

void AudioSubscriberItem::setPublisher(bool publisher)
{
    if (m_publisher == publisher)
        return;
    m_publisher = publisher;
    Q_EMIT publisherChanged();
}

void AudioSubscriberItem::setActivity(qreal level)
{
    if (m_activity == level)
        return;
    m_activity = level;
    Q_EMIT activityChanged();
}

void AudioSubscriberItem::setFontSize(qreal size)
{
    if (m_fontSize == size)
        return;
    m_fontSize = size;
    Q_EMIT fontSizeChanged();
}

void AudioSubscriberItem::tap()
{
    if (m_publisher)
        Q_EMIT clicked();
}

} // namespace vz
