#pragma once

#include <QString>

class QQmlEngine;
class QQuickWindow;

namespace vz {
class Main;
}

namespace vz::test {

// The application object with its skin in `window`, at a phone's size (390 x 844
// on a 1170 x 2532 stage at 460 dpi), as the whole-client tests run it. Shows the
// window. Null when the skin could not be made: `why` then says why.
Main *createPhoneMain(QQmlEngine &engine, QQuickWindow &window, QString &why);

// Spins the event loop until `main` shows `layout` (bounded); true when it does.
bool showsLayout(const Main &main, const char *layout, int timeoutMs);

} // namespace vz::test
