#pragma once

#include "capturedevice.h"

#include <QCameraDevice>
#include <QImage>
#include <QVideoFrame>

#include <functional>
#include <memory>

class QCamera;
class QMediaCaptureSession;
class QVideoSink;

namespace vz {
class Timer;
}

namespace vz::media {

// A camera's pictures scaled (libswscale, on the media worker) to the capture mode, planar
// YUV 4:2:0, at most the mode's frame rate, stamped with the capture time (ms).
class VideoCapture : public CaptureDevice {
    Q_OBJECT
public:
    using CaptureDevice::CaptureDevice;

    void setMode(int width, int height, int fps);
    QSize size() const { return m_size; }
    int fps() const { return m_fps; }
    // The last picture delivered (for a preview that starts late).
    const QVideoFrame &lastPicture() const { return m_last; }

    // Scales any picture to `size` in YUV 4:2:0; an invalid frame when it cannot.
    static QVideoFrame scale(const QImage &image, QSize size);

Q_SIGNALS:
    void pictureCaptured(const QVideoFrame &picture, qint64 timestampMs);

protected:
    // Makes and converts the image on the worker and delivers it; a picture that finds the worker
    // busy is skipped. Pictures come no faster than the mode's rate.
    void submit(std::function<QImage()> image, qint64 timestampMs);
    // Whether a picture taken now would keep to the frame rate.
    bool due(qint64 nowMs);

private:
    QSize m_size{192, 144};
    int m_fps = 25;
    qint64 m_lastSubmit = -1;
    QVideoFrame m_last;
};

// A device camera through QCamera, a capture session and a video sink.
class QtVideoCapture final : public VideoCapture {
    Q_OBJECT
public:
    explicit QtVideoCapture(const QCameraDevice &device, QObject *parent = nullptr);
    ~QtVideoCapture() override;

protected:
    void openDevice() override;
    void closeDevice() override;

private:
    QCameraDevice m_device;
    std::unique_ptr<QCamera> m_camera;
    std::unique_ptr<QMediaCaptureSession> m_session;
    std::unique_ptr<QVideoSink> m_sink;
};

// A camera of our own that draws its frame number (as text and as 16 bars, white for a set
// bit, most significant first, across the top third) at the mode's rate on the app's clock.
class TestVideoCapture final : public VideoCapture {
    Q_OBJECT
public:
    explicit TestVideoCapture(QObject *parent = nullptr);
    ~TestVideoCapture() override;

    // The picture for frame `number` at `size`.
    static QImage drawFrame(int number, QSize size);
    // Reads the bars back from a planar YUV picture; -1 when they are unreadable.
    static int readFrameNumber(const QVideoFrame &picture);
    int framesDrawn() const { return m_frame; }

protected:
    void openDevice() override;
    void closeDevice() override;

private:
    void tick();
    Timer *m_timer;
    int m_frame = 0;
};

} // namespace vz::media
