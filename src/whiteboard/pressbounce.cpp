#include "pressbounce.h"

#include "platform/ui/effect.h"

#include <QQuickItem>

namespace vz {

Effect *pressBounce(QQuickItem *button, int halfMs, QObject *owner)
{
    if (!button)
        return Effect::delay(2 * halfMs, owner);
    button->setScale(1);
    return Effect::sequence({Effect::animate(button, "scale", 0.8, halfMs),
                             Effect::animate(button, "scale", 1.0, halfMs)},
                            owner);
}

} // namespace vz
