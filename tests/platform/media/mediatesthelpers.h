#pragma once

#include "platform/media/mediaworker.h"
#include "platform/time/virtualtime.h"

#include <QByteArray>
#include <QCoreApplication>

#include <cmath>
#include <numbers>

namespace vz::test {

// Runs the media worker's jobs and the GUI thread's results until neither has work left
// (a result may queue another job: a captured picture is then encoded).
inline void settleMedia()
{
    for (int round = 0; round < 1000; ++round) {
        media::MediaWorker::instance().drain();
        QCoreApplication::sendPostedEvents();
        if (media::MediaWorker::instance().queuedJobs() == 0 &&
            media::MediaWorker::instance().pendingResults() == 0)
            return;
    }
}

// Advances virtual time in small steps, settling the media pipeline after each.
inline void advanceMedia(VirtualTime &vt, qint64 ms, qint64 step = 10)
{
    for (qint64 done = 0; done < ms; done += step) {
        vt.advance(std::min(step, ms - done));
        settleMedia();
    }
}

// The power of `frequency` in int16 mono samples (Goertzel).
inline double goertzel(const QByteArray &samples, int rate, double frequency)
{
    const auto *s = reinterpret_cast<const int16_t *>(samples.constData());
    const qsizetype n = samples.size() / 2;
    const double w = 2 * std::numbers::pi * frequency / rate;
    const double c = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const double s0 = s[i] + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return s1 * s1 + s2 * s2 - c * s1 * s2;
}

// The strongest frequency among `from` to `to` in steps of `step` Hz.
inline double strongestFrequency(const QByteArray &samples, int rate, double from, double to,
                                 double step)
{
    double best = from, bestPower = -1;
    for (double f = from; f <= to; f += step) {
        const double p = goertzel(samples, rate, f);
        if (p > bestPower) {
            bestPower = p;
            best = f;
        }
    }
    return best;
}

} // namespace vz::test
