#pragma once

#include "platform/events/eventdispatcher.h"

#include <QByteArray>
#include <QColor>
#include <QEasingCurve>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QSizeF>
#include <QVariant>

#include <QAbstractAnimation>
class QQuickItem;

namespace vz {

// An animated effect on item properties with an end event, over Qt's property animations so
// that virtual time drives it in tests. When it has played to its end it raises "effectEnd"
// (EffectEvent::EVENT_EFFECTEND) on itself and then emits effectEnd().
//
//     Effect *slide = Effect::move(window, {0, 0}, CommonUIStyles::DefaultAnimationDuration);
//     slide->addEventListener(EffectEvent::EVENT_EFFECTEND, [](Event &) { ... });
//     slide->playOnce();
//
// Effects start from the target's current values when they are played. A property effect is a
// QObject child of its target (it dies with it); a delay and a group are children of the parent
// given, else of the parent of their first member. play() keeps the effect for reuse; playOnce()
// deletes it (deleteLater) after its end event. Never delete an effect inside its own end
// listener: use playOnce().
//
// Members of parallel() and sequence() become part of the group: they raise their own end events
// as they finish inside it, and are played through the group only.
class Effect : public QObject, public EventDispatcher {
    Q_OBJECT
public:
    ~Effect() override;

    static Effect *fade(QObject *target, qreal toOpacity, int durationMs,
                        const QEasingCurve &easing = QEasingCurve::Linear);
    static Effect *move(QQuickItem *target, QPointF to, int durationMs,
                        const QEasingCurve &easing = QEasingCurve::Linear);
    static Effect *resize(QQuickItem *target, QSizeF to, int durationMs,
                          const QEasingCurve &easing = QEasingCurve::Linear);
    static Effect *rotate(QQuickItem *target, qreal toDegrees, int durationMs,
                          const QEasingCurve &easing = QEasingCurve::Linear);
    static Effect *color(QObject *target, const QByteArray &property, const QColor &to,
                         int durationMs, const QEasingCurve &easing = QEasingCurve::Linear);
    // Any animatable property.
    static Effect *animate(QObject *target, const QByteArray &property, const QVariant &to,
                           int durationMs, const QEasingCurve &easing = QEasingCurve::Linear);
    // Does nothing for durationMs. Built as a target-less animation: Qt's pause animation falls
    // back to real time and would stall a group under virtual time.
    static Effect *delay(int durationMs, QObject *parent = nullptr);
    static Effect *parallel(const QList<Effect *> &effects, QObject *parent = nullptr);
    static Effect *sequence(const QList<Effect *> &effects, QObject *parent = nullptr);

    void play();
    void playOnce();
    // Halts where it is; no end event.
    void stop();
    // Jumps to the end values and raises the end event.
    void end();

    bool isPlaying() const;
    int duration() const;
    QAbstractAnimation *animation() const { return m_animation; }

Q_SIGNALS:
    void effectEnd();

private:
    Effect(QAbstractAnimation *animation, QObject *parent);
    static Effect *group(QAbstractAnimation *group, const QList<Effect *> &effects,
                         QObject *parent);
    bool isGroupMember() const;
    void finished();

    QPointer<QAbstractAnimation> m_animation;
    QPointer<Effect> m_group;
    bool m_deleteWhenEnded = false;
};

} // namespace vz
