#pragma once

#include "platform/ui/uiitem.h"

#include <QtQml/qqmlregistration.h>

namespace vz {

// One row of the audio-only list: the shown name, a microphone picture and, on the publisher's
// own row, a microphone meter. Its objectName is the stream name followed by "_item". Only the
// publisher's row reacts to a tap (clicked(), which the list turns into "publisherAudioClick").
class AudioSubscriberItem : public UiItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY labelChanged)
    Q_PROPERTY(bool publisher READ publisher WRITE setPublisher NOTIFY publisherChanged)
    Q_PROPERTY(qreal activity READ activity WRITE setActivity NOTIFY activityChanged)
    // The list title's font size, which sets the row's height (font size + padding).
    Q_PROPERTY(qreal fontSize READ fontSize WRITE setFontSize NOTIFY fontSizeChanged)

public:
    explicit AudioSubscriberItem(QQuickItem *parent = nullptr);
    ~AudioSubscriberItem() override;

    QString label() const { return m_label; }
    void setLabel(const QString &label);
    bool publisher() const { return m_publisher; }
    void setPublisher(bool publisher);
    qreal activity() const { return m_activity; }
    void setActivity(qreal level);

    qreal fontSize() const { return m_fontSize; }
    void setFontSize(qreal size);

    // A tap on the row (from the skin).
    Q_INVOKABLE void tap();

Q_SIGNALS:
    void labelChanged();
    void publisherChanged();
    void activityChanged();
    void fontSizeChanged();
    void clicked();

private:
    QString m_label;
    bool m_publisher = false;
    qreal m_activity = 0;
    qreal m_fontSize = 12;
};

} // namespace vz
