/*
 * Turns camera images or self-drawn test images into YUV 4:2:0 frames of the capture size. A
 * source hands submit() a function that yields an image; the media worker runs it and scale(), and
 * the delivery step stores the frame and emits pictureCaptured. QtVideoCapture is fed by a video
 * sink and thinned out by due(), while TestVideoCapture is paced by its timer. Either stage may
 * drop a picture, so listeners must not count on one for each image submitted.
 */
#include "videocapture.h"

#include "mediaworker.h"
#include "platform/time/timer.h"

#include <QCamera>
#include <QMediaCaptureSession>
#include <QPainter>
#include <QVideoFrameFormat>
#include <QVideoSink>

extern "C" {
#include <libswscale/swscale.h>
}

namespace vz::media {

namespace {

// Shared by drawFrame() and readFrameNumber(), which must agree on the layout. Numbers wrap in the
// bars: 65536 reads back as 0.
constexpr int kFrameNumberBits = 16;

} // namespace

// A size is taken only when both sides are positive, and the rate separately. This keeps m_fps
// above zero, which due() and the test camera divide by.
void VideoCapture::setMode(int width, int height, int fps)
{
    if (width > 0 && height > 0)
        m_size = QSize(width, height);
    if (fps > 0)
        m_fps = fps;
}

QVideoFrame VideoCapture::scale(const QImage &source, QSize size)
{
    if (source.isNull() || size.isEmpty())
        return {};
    // RGB32 is a 32-bit word 0xffRRGGBB, which lies in memory as B, G, R, A on a little-endian
    // machine; hence AV_PIX_FMT_BGRA below.
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    SwsContext *sws =
        sws_getContext(image.width(), image.height(), AV_PIX_FMT_BGRA, size.width(), size.height(),
                       AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!sws)
        return {};
    QVideoFrame out(QVideoFrameFormat(size, QVideoFrameFormat::Format_YUV420P));
    if (!out.map(QVideoFrame::WriteOnly)) {
        sws_freeContext(sws);
        return {};
    }
    const uint8_t *src[4] = {image.constBits(), nullptr, nullptr, nullptr};
    const int srcStride[4] = {int(image.bytesPerLine()), 0, 0, 0};
    uint8_t *dst[4] = {out.bits(0), out.bits(1), out.bits(2), nullptr};
    const int dstStride[4] = {out.bytesPerLine(0), out.bytesPerLine(1), out.bytesPerLine(2), 0};
    sws_scale(sws, src, srcStride, 0, image.height(), dst, dstStride);
    sws_freeContext(sws);
    out.unmap();
    return out;
}

// At 25 fps the interval is 40 ms and the smallest accepted gap 32 ms: a picture 31 ms after the
// last accepted one is refused, one at 32 ms passes. A refused picture does not move m_lastSubmit,
// and the initial -1 lets the first one through.
bool VideoCapture::due(qint64 nowMs)
{
    // A little slack so that a source at exactly the rate is not halved by jitter.
    const qint64 interval = 1000 / m_fps;
    if (m_lastSubmit >= 0 && nowMs - m_lastSubmit < interval - interval / 5)
        return false;
    m_lastSubmit = nowMs;
    return true;
}

void VideoCapture::submit(std::function<QImage()> image, qint64 timestampMs)
{
    // Copied on the calling side, so the worker does not read m_size while setMode() may be
    // changing it.
    const QSize size = m_size;
    // The job may outlive this object. The worker part touches no member, as scale() is static,
    // and the pointer is tested in the delivery step.
    QPointer<VideoCapture> self(this);
    MediaWorker::instance().post(
        [self, image, size, timestampMs] {
            QVideoFrame picture = scale(image(), size);
            if (!picture.isValid())
                return;
            MediaWorker::instance().deliver(
                nullptr,
                [self, picture, timestampMs] {
                    // The device may have been closed or deleted since the submit; its late
                    // picture then reaches neither m_last nor the listeners.
                    if (!self || !self->isOpen())
                        return;
                    self->m_last = picture;
                    Q_EMIT self->pictureCaptured(picture, timestampMs);
                },
                MediaWorker::Kind::Droppable);
        },
        MediaWorker::Kind::Droppable);
}

QtVideoCapture::QtVideoCapture(const QCameraDevice &device, QObject *parent)
    : VideoCapture(parent), m_device(device)
{}

QtVideoCapture::~QtVideoCapture() = default;

void QtVideoCapture::openDevice()
{
    m_camera = std::make_unique<QCamera>(m_device);
    m_session = std::make_unique<QMediaCaptureSession>();
    m_sink = std::make_unique<QVideoSink>();
    // The smallest format at least as large as the mode, so that little is scaled away.
    QCameraFormat best;
    // For a 192x144 mode, 160x120 is passed over and 320x240 beats 640x480. Among equal areas the
    // first one listed stays. If no format is large enough, none is set and scale() makes up the
    // difference.
    for (const QCameraFormat &f : m_device.videoFormats()) {
        const QSize r = f.resolution();
        if (r.width() < size().width() || r.height() < size().height())
            continue;
        if (best.isNull() ||
            r.width() * r.height() < best.resolution().width() * best.resolution().height())
            best = f;
    }
    if (!best.isNull())
        m_camera->setCameraFormat(best);
    m_session->setCamera(m_camera.get());
    m_session->setVideoSink(m_sink.get());
    connect(m_sink.get(), &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame &frame) {
        // Read when the frame arrives, so time spent waiting for the worker does not shift the
        // timestamp.
        const qint64 now = Timer::now();
        if (!frame.isValid() || !due(now))
            return;
        // QVideoFrame::toImage maps the frame; it runs on the worker with the scaling.
        submit([frame] { return frame.toImage(); }, now);
    });
    m_camera->start();
}

void QtVideoCapture::closeDevice()
{
    if (m_camera)
        m_camera->stop();
    // The session was given raw pointers to the sink and the camera, so it goes before them.
    m_session.reset();
    m_sink.reset();
    m_camera.reset();
}

TestVideoCapture::TestVideoCapture(QObject *parent) : VideoCapture(parent), m_timer(new Timer(this))
{
    m_timer->setRepeating(true);
    connect(m_timer, &Timer::timeout, this, &TestVideoCapture::tick);
}

TestVideoCapture::~TestVideoCapture() = default;

void TestVideoCapture::openDevice()
{
    // The interval is fixed here; a new rate from setMode() takes effect at the next open, whereas
    // tick() reads the size each time.
    m_timer->start(1000 / fps());
    // Gives the first picture at once instead of after one interval.
    tick();
}

void TestVideoCapture::closeDevice()
{
    m_timer->stop();
}

void TestVideoCapture::tick()
{
    const qint64 now = Timer::now();
    // The image is drawn before it is queued, so m_frame advances even if the worker drops the
    // picture; a gap in the numbers read back shows such a drop.
    submit([image = drawFrame(m_frame++, size())] { return image; }, now);
}

QImage TestVideoCapture::drawFrame(int number, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(40, 60, 110));
    QPainter p(&image);
    const int barHeight = size.height() / 3;
    for (int bit = 0; bit < kFrameNumberBits; ++bit) {
        const bool set = (number >> (kFrameNumberBits - 1 - bit)) & 1;
        // Multiplying before dividing makes neighbouring bars share an edge even when the width is
        // no multiple of 16: at 200 pixels they start at 0, 12, 25 and so on.
        const int x0 = bit * size.width() / kFrameNumberBits;
        const int x1 = (bit + 1) * size.width() / kFrameNumberBits;
        p.fillRect(QRect(x0, 0, x1 - x0, barHeight), set ? Qt::white : Qt::black);
    }
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setPixelSize(std::max(8, size.height() / 4));
    p.setFont(font);
    p.drawText(QRect(0, barHeight, size.width(), size.height() - barHeight), Qt::AlignCenter,
               QString::number(number));
    return image;
}

int TestVideoCapture::readFrameNumber(const QVideoFrame &source)
{
    QVideoFrame frame = source;
    if (frame.pixelFormat() != QVideoFrameFormat::Format_YUV420P ||
        !frame.map(QVideoFrame::ReadOnly))
        return -1;
    const int w = frame.width();
    const int barHeight = frame.height() / 3;
    int number = 0;
    bool readable = true;
    for (int bit = 0; bit < kFrameNumberBits && readable; ++bit) {
        const int x0 = bit * w / kFrameNumberBits;
        const int x1 = (bit + 1) * w / kFrameNumberBits;
        // The middle of the bar, away from the blur at its edges.
        const int mx = (x1 - x0) / 4;
        // At 192x144 a bar is 12 by 48 pixels; cutting a quarter from each side leaves columns 3
        // to 8 and rows 12 to 35, or 144 luma samples.
        const int my = barHeight / 4;
        long sum = 0;
        int count = 0;
        for (int y = my; y < barHeight - my; ++y) {
            const uchar *row = frame.bits(0) + y * frame.bytesPerLine(0);
            for (int x = x0 + mx; x < x1 - mx; ++x, ++count)
                sum += row[x];
        }
        // A picture too small to leave any sample gets 128, which falls in the unreadable band and
        // so ends in -1.
        const long mean = count ? sum / count : 128;
        // In limited-range video black is near 16 and white near 235, so a mean from 81 to 175 is
        // taken for neither.
        if (mean > 80 && mean < 176)
            readable = false;
        number = (number << 1) | (mean >= 128 ? 1 : 0);
    }
    // The loop stops through its flag rather than a return, so an unreadable picture is unmapped
    // too.
    frame.unmap();
    return readable ? number : -1;
}

} // namespace vz::media
