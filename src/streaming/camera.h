#pragma once

#include "deviceholders.h"
#include "platform/media/videocapture.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace vz {

// One capture camera as the client configures and uses it: its index among the device's
// cameras, where it faces, the capture mode and the bandwidth and quality settings. Its
// pictures come from one shared capture object, which runs while anything holds the camera
// (a preview, a broadcast) and closes as soon as nothing does.
class Camera : public QObject {
    Q_OBJECT
    Q_PROPERTY(int index READ index CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(bool open READ isOpen NOTIFY openChanged)
public:
    enum class Position { Unspecified, Front, Back };
    Q_ENUM(Position)

    Camera(int index, const QString &name, Position position, QObject *parent = nullptr);
    ~Camera() override;

    int index() const { return m_index; }
    const QString &name() const { return m_name; }
    Position position() const { return m_position; }

    // The capture mode: picture size and frame rate.
    void setMode(int width, int height, int fps);
    int width() const { return m_width; }
    int height() const { return m_height; }
    int fps() const { return m_fps; }
    // Largest outgoing bandwidth (bytes per second) and picture quality (0: varies so that
    // the bandwidth holds).
    void setQuality(int bandwidth, int quality);
    int bandwidth() const { return m_bandwidth; }
    int quality() const { return m_quality; }

    // The shared capture object (nullptr without a capture backend); the camera does not own it.
    media::VideoCapture *capture() const { return m_capture; }
    void setCapture(media::VideoCapture *capture);

    // `holder` keeps the camera open until it lets go or is destroyed; holding twice counts once.
    void hold(QObject *holder);
    void release(QObject *holder);
    bool isOpen() const;

Q_SIGNALS:
    void openChanged();

private:
    int m_index;
    QString m_name;
    Position m_position;
    int m_width = 160;
    int m_height = 120;
    int m_fps = 15;
    int m_bandwidth = 16384;
    int m_quality = 0;
    QPointer<media::VideoCapture> m_capture;
    DeviceHolders m_holders{this};
};

} // namespace vz
