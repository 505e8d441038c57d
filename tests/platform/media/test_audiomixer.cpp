// The mixer's jitter buffers, volumes and stream clocks, driven by pulls as the output device
// would make them.
#include "mediatesthelpers.h"
#include "platform/media/audiomixer.h"
#include "platform/media/samplepath.h"

#include <gtest/gtest.h>

using namespace vz::media;

namespace {

QByteArray constant(int16_t value, int ms)
{
    QByteArray out(qsizetype(AudioMixer::kRate) * ms / 1000 * 2, Qt::Uninitialized);
    auto *s = reinterpret_cast<int16_t *>(out.data());
    for (qsizetype i = 0; i < out.size() / 2; ++i)
        s[i] = value;
    return out;
}

int16_t first(const QByteArray &mixed)
{
    return reinterpret_cast<const int16_t *>(mixed.constData())[0];
}

constexpr int kTenMs = AudioMixer::kRate / 100;

TEST(AudioMixer, JitterBufferVolumeAndClock)
{
    vz::VirtualTime vt{1};
    AudioMixer &mixer = AudioMixer::instance();
    const int a = mixer.addStream(QStringLiteral("a"));
    const int b = mixer.addStream(QStringLiteral("b"));

    // Silent until 150 ms are buffered.
    mixer.push(a, constant(1000, 100), 5000);
    EXPECT_FALSE(mixer.isSounding(a));
    EXPECT_EQ(mixer.position(QStringLiteral("a")), -1);
    EXPECT_EQ(first(mixer.mix(kTenMs)), 0);
    mixer.push(a, constant(1000, 100), 5100);
    EXPECT_TRUE(mixer.isSounding(a));
    EXPECT_EQ(mixer.position(QStringLiteral("a")), 5000);
    EXPECT_EQ(first(mixer.mix(kTenMs)), 1000);
    EXPECT_EQ(mixer.position(QStringLiteral("a")), 5010) << "the clock follows what was heard";

    // Two streams add up; a volume scales its stream alone.
    mixer.push(b, constant(300, 200), 0);
    mixer.setVolume(a, 0.5);
    EXPECT_EQ(first(mixer.mix(kTenMs)), 500 + 300);

    // A stream that ran dry waits for its buffer again.
    mixer.mix(AudioMixer::kRate); // a second: both empty
    EXPECT_FALSE(mixer.isSounding(a));
    mixer.push(a, constant(1000, 50), 6000);
    EXPECT_EQ(first(mixer.mix(kTenMs)), 0);

    // Switched off: what it held is gone. Held sound is capped.
    mixer.clear(a);
    EXPECT_EQ(mixer.bufferedMs(a), 0);
    mixer.push(b, constant(1, 3000), 0);
    EXPECT_LE(mixer.bufferedMs(b), AudioMixer::kMaxBufferedMs);

    mixer.removeStream(a);
    mixer.removeStream(b);
    EXPECT_EQ(mixer.position(QStringLiteral("b")), -1);
}

TEST(AudioMixer, WithoutADeviceTheClockConsumes)
{
    vz::VirtualTime vt{1};
    AudioMixer &mixer = AudioMixer::instance();
    const int a = mixer.addStream(QStringLiteral("clocked"));
    mixer.push(a, constant(100, 500), 0);
    vt.advance(200);
    EXPECT_NEAR(mixer.position(QStringLiteral("clocked")), 200, AudioMixer::kTickMs);
    EXPECT_NEAR(mixer.bufferedMs(a), 300, AudioMixer::kTickMs);
    mixer.removeStream(a);
}

} // namespace
