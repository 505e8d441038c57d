/*
 * Paints eight colour bars, copies them into a video frame for the sink, then reports the picture
 * size, even when no sink is set.
 */
#include "scriptedstream.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QVideoFrame>
#include <QVideoFrameFormat>

namespace vz::test {

ScriptedStream::~ScriptedStream() = default;

void ScriptedStream::showFrame(QSize size)
{
    QImage image(size, QImage::Format_RGBA8888);
    const QColor bars[] = {Qt::white,   Qt::yellow, Qt::cyan, Qt::green,
                           Qt::magenta, Qt::red,    Qt::blue, Qt::black};
    QPainter p(&image);
    // The extra pixel closes rounding gaps: at width 100, bar 1 starts at 12 and bar 2 at 25.
    for (int i = 0; i < 8; ++i)
        p.fillRect(QRect(i * size.width() / 8, 0, size.width() / 8 + 1, size.height()), bars[i]);
    p.end();
    QVideoFrame frame(QVideoFrameFormat(size, QVideoFrameFormat::Format_RGBA8888));
    if (frame.map(QVideoFrame::WriteOnly)) {
        // Copied row by row because frame and image may pad their lines differently.
        for (int y = 0; y < size.height(); ++y)
            memcpy(frame.bits(0) + y * frame.bytesPerLine(0), image.constScanLine(y),
                   size_t(size.width()) * 4);
        frame.unmap();
    }
    if (m_sink)
        m_sink->setVideoFrame(frame);
    picture(size);
}

} // namespace vz::test
