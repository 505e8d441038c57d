#pragma once

#include "deviceholders.h"
#include "platform/media/audiocapture.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace vz {

// One capture microphone as the client configures and reads it: its index
// among the device's microphones, the sample rate setting (kHz), the silence
// level and the activity level the capture backend reports (0 silence to 100
// loudest). Its sound comes from one shared capture object, which runs while anything holds
// the microphone (a meter, a broadcast) and closes as soon as nothing does; the gain is
// applied in that object's sample path (linear, 50 leaves the sound as captured).
class Microphone : public QObject {
    Q_OBJECT
    Q_PROPERTY(int index READ index CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(int rate READ rate WRITE setRate NOTIFY rateChanged)
    Q_PROPERTY(int silenceLevel READ silenceLevel WRITE setSilenceLevel NOTIFY silenceLevelChanged)
    Q_PROPERTY(qreal gain READ gain WRITE setGain NOTIFY gainChanged)
    Q_PROPERTY(qreal activityLevel READ activityLevel NOTIFY activityLevelChanged)
public:
    Microphone(int index, const QString &name, QObject *parent = nullptr);
    ~Microphone() override;

    int index() const { return m_index; }
    const QString &name() const { return m_name; }

    int rate() const { return m_rate; }
    void setRate(int kHz);
    int silenceLevel() const { return m_silenceLevel; }
    void setSilenceLevel(int level);
    qreal gain() const { return m_gain; }
    void setGain(qreal gain);

    // The current input level, 0 to 100; 0 until a capture backend reports one.
    qreal activityLevel() const { return m_activityLevel; }
    // Called by the capture backend; values outside 0..100 are clamped.
    void setActivityLevel(qreal level);

    // The shared capture object (nullptr without a capture backend); not owned. Its level
    // becomes the activity level, the gain goes to it.
    media::AudioCapture *capture() const { return m_capture; }
    void setCapture(media::AudioCapture *capture);

    // `holder` keeps the microphone open until it lets go or is destroyed; holding twice
    // counts once.
    void hold(QObject *holder);
    void release(QObject *holder);
    bool isOpen() const;

Q_SIGNALS:
    void rateChanged();
    void silenceLevelChanged();
    void gainChanged();
    void activityLevelChanged();

private:
    int m_index;
    QString m_name;
    int m_rate = 8;
    int m_silenceLevel = 10;
    qreal m_gain = 50;
    qreal m_activityLevel = 0;
    QPointer<media::AudioCapture> m_capture;
    DeviceHolders m_holders{this};
};

} // namespace vz
