#include "effect.h"

#include "effectevent.h"

#include <QLoggingCategory>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QQuickItem>
#include <QSequentialAnimationGroup>
#include <QVariantAnimation>

#include <algorithm>

Q_LOGGING_CATEGORY(lcEffect, "vz.ui.effect")

namespace vz {

namespace {

QPropertyAnimation *propertyAnimation(QObject *target, const QByteArray &property,
                                      const QVariant &to, int durationMs,
                                      const QEasingCurve &easing)
{
    auto *a = new QPropertyAnimation(target, property);
    a->setEndValue(to);
    a->setDuration(std::max(0, durationMs));
    a->setEasingCurve(easing);
    return a;
}

} // namespace

Effect::Effect(QAbstractAnimation *animation, QObject *parent)
    : QObject(parent), m_animation(animation)
{
    animation->setParent(this);
    connect(animation, &QAbstractAnimation::finished, this, &Effect::finished);
}

Effect::~Effect() = default;

Effect *Effect::animate(QObject *target, const QByteArray &property, const QVariant &to,
                        int durationMs, const QEasingCurve &easing)
{
    return new Effect(propertyAnimation(target, property, to, durationMs, easing), target);
}

Effect *Effect::fade(QObject *target, qreal toOpacity, int durationMs, const QEasingCurve &easing)
{
    return animate(target, "opacity", toOpacity, durationMs, easing);
}

Effect *Effect::move(QQuickItem *target, QPointF to, int durationMs, const QEasingCurve &easing)
{
    auto *both = new QParallelAnimationGroup;
    both->addAnimation(propertyAnimation(target, "x", to.x(), durationMs, easing));
    both->addAnimation(propertyAnimation(target, "y", to.y(), durationMs, easing));
    return new Effect(both, target);
}

Effect *Effect::resize(QQuickItem *target, QSizeF to, int durationMs, const QEasingCurve &easing)
{
    auto *both = new QParallelAnimationGroup;
    both->addAnimation(propertyAnimation(target, "width", to.width(), durationMs, easing));
    both->addAnimation(propertyAnimation(target, "height", to.height(), durationMs, easing));
    return new Effect(both, target);
}

Effect *Effect::rotate(QQuickItem *target, qreal toDegrees, int durationMs,
                       const QEasingCurve &easing)
{
    return animate(target, "rotation", toDegrees, durationMs, easing);
}

Effect *Effect::color(QObject *target, const QByteArray &property, const QColor &to, int durationMs,
                      const QEasingCurve &easing)
{
    return animate(target, property, QVariant::fromValue(to), durationMs, easing);
}

Effect *Effect::delay(int durationMs, QObject *parent)
{
    auto *idle = new QVariantAnimation;
    idle->setStartValue(0);
    idle->setEndValue(0);
    idle->setDuration(std::max(0, durationMs));
    return new Effect(idle, parent);
}

Effect *Effect::parallel(const QList<Effect *> &effects, QObject *parent)
{
    return group(new QParallelAnimationGroup, effects, parent);
}

Effect *Effect::sequence(const QList<Effect *> &effects, QObject *parent)
{
    return group(new QSequentialAnimationGroup, effects, parent);
}

Effect *Effect::group(QAbstractAnimation *groupAnimation, const QList<Effect *> &effects,
                      QObject *parent)
{
    if (!parent) {
        for (Effect *e : effects) {
            if (e && e->parent()) {
                parent = e->parent();
                break;
            }
        }
    }
    auto *result = new Effect(groupAnimation, parent);
    auto *animationGroup = static_cast<QAnimationGroup *>(groupAnimation);
    for (Effect *e : effects) {
        if (!e || !e->m_animation || e->isGroupMember() || e == result) {
            qCWarning(lcEffect) << "skipping an effect that cannot join a group";
            continue;
        }
        e->stop();
        animationGroup->addAnimation(e->m_animation);
        e->m_group = result;
        e->m_deleteWhenEnded = false;
        e->setParent(result);
    }
    return result;
}

bool Effect::isGroupMember() const
{
    return !m_group.isNull();
}

void Effect::play()
{
    if (isGroupMember()) {
        qCWarning(lcEffect) << "a member of a group plays through its group";
        return;
    }
    if (!m_animation)
        return;
    m_animation->stop();
    m_animation->start();
}

void Effect::playOnce()
{
    if (isGroupMember()) {
        qCWarning(lcEffect) << "a member of a group plays through its group";
        return;
    }
    m_deleteWhenEnded = true;
    play();
}

void Effect::stop()
{
    if (m_animation)
        m_animation->stop();
}

void Effect::end()
{
    if (!m_animation || isGroupMember())
        return;
    if (m_animation->state() == QAbstractAnimation::Stopped)
        m_animation->start();
    m_animation->setCurrentTime(m_animation->totalDuration());
}

bool Effect::isPlaying() const
{
    return m_animation && m_animation->state() == QAbstractAnimation::Running;
}

int Effect::duration() const
{
    return m_animation ? m_animation->totalDuration() : 0;
}

void Effect::finished()
{
    QPointer<Effect> self(this);
    EffectEvent event(EffectEvent::EVENT_EFFECTEND, this);
    dispatchEvent(event);
    if (!self)
        return;
    Q_EMIT effectEnd();
    if (self && m_deleteWhenEnded)
        deleteLater();
}

} // namespace vz
