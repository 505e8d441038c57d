#pragma once

class QObject;
class QQuickItem;

namespace vz {

class Effect;

// The press bounce of the whiteboard's round buttons: a shrink then a grow back, each halfMs
// long. Without a button (a skin that has none) a plain delay of the same length, so that
// what waits for the bounce's end still follows.
Effect *pressBounce(QQuickItem *button, int halfMs, QObject *owner);

} // namespace vz
