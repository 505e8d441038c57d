#pragma once

#include <QList>

class QObject;
class QQuickItem;

namespace vz {

class Effect;

// The press bounce of the whiteboard's round buttons: a shrink then a grow back, each halfMs
// long. Without a button (a skin that has none) a plain delay of the same length, so that
// what waits for the bounce's end still follows.
Effect *pressBounce(QQuickItem *button, int halfMs, QObject *owner);

// The parts fading together to `toOpacity` (from the other end: 0 to 1 or 1 to 0), as one
// effect; a plain delay of the same length when there are none.
Effect *fadeTogether(const QList<QQuickItem *> &parts, qreal toOpacity, int durationMs,
                     QObject *owner);

} // namespace vz
