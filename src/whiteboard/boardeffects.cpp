/*
 * Builds the press and fade effects from Effect's building blocks, substituting a delay of equal
 * length when there is nothing to animate.
 */
#include "boardeffects.h"

#include "platform/ui/effect.h"

#include <QQuickItem>

namespace vz {

Effect *pressBounce(QQuickItem *button, int halfMs, QObject *owner)
{
    if (!button)
        return Effect::delay(2 * halfMs, owner);
    // Starts from full size even if an earlier bounce left the button shrunk.
    button->setScale(1);
    return Effect::sequence({Effect::animate(button, "scale", 0.8, halfMs),
                             Effect::animate(button, "scale", 1.0, halfMs)},
                            owner);
}

Effect *fadeTogether(const QList<QQuickItem *> &parts, qreal toOpacity, int durationMs,
                     QObject *owner)
{
    QList<Effect *> fades;
    for (QQuickItem *part : parts) {
        // Each part jumps to the opposite opacity first: fading to 1 starts at 0, fading to 0
        // starts at 1. Entries must not be null.
        part->setOpacity(1 - toOpacity);
        fades << Effect::fade(part, toOpacity, durationMs);
    }
    if (fades.isEmpty())
        return Effect::delay(durationMs, owner);
    return Effect::parallel(fades, owner);
}

} // namespace vz
