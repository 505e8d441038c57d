#include "strokeconfigurationcomponent.h"

#include "boardeffects.h"
#include "platform/ui/effect.h"
#include "platform/ui/effectevent.h"
#include "room/context/roomcontext.h"
#include "shell/commons/commonuistyles.h"

namespace vz {

namespace {

QStringList optionNames()
{
    return {QStringLiteral("colorOption1"),     QStringLiteral("colorOption2"),
            QStringLiteral("colorOption3"),     QStringLiteral("colorOption4"),
            QStringLiteral("lineWidthOption1"), QStringLiteral("lineWidthOption2"),
            QStringLiteral("lineWidthOption3")};
}

} // namespace

StrokeConfigurationComponent::StrokeConfigurationComponent(QQuickItem *parent) : UiItem(parent) {}

StrokeConfigurationComponent::~StrokeConfigurationComponent() = default;

QList<QColor> StrokeConfigurationComponent::colors()
{
    return {QColor::fromRgb(CommonUIStyles::StrokeColorOne),
            QColor::fromRgb(CommonUIStyles::StrokeColorTwo),
            QColor::fromRgb(CommonUIStyles::StrokeColorThree),
            QColor::fromRgb(CommonUIStyles::StrokeColorFour)};
}

QList<double> StrokeConfigurationComponent::lineWidths()
{
    return {CommonUIStyles::StrokeLineWidthOne, CommonUIStyles::StrokeLineWidthTwo,
            CommonUIStyles::StrokeLineWidthThree};
}

void StrokeConfigurationComponent::configurationButtonTapped()
{
    // A bounce under way goes on to its end; the button answers what shows.
    if (m_running)
        return;
    run(!m_showOptions);
}

void StrokeConfigurationComponent::close()
{
    if (!m_showOptions || (m_running && !m_goingOut))
        return;
    if (m_running) {
        m_running->stop();
        m_running->deleteLater();
    }
    run(false);
}

void StrokeConfigurationComponent::run(bool out)
{
    m_goingOut = out;
    Effect *bounce =
        pressBounce(partItem(QStringLiteral("strokeConfigurationButton")), BounceHalfMs, this);
    m_running = bounce;
    bounce->addEventListener(EffectEvent::EVENT_EFFECTEND, this, [this, bounce, out](Event &) {
        if (m_running != bounce)
            return;
        if (out)
            setShowOptions(true);
        Effect *move = options(out);
        m_running = move;
        move->addEventListener(EffectEvent::EVENT_EFFECTEND, this, [this, move, out](Event &) {
            if (m_running != move)
                return;
            m_running = nullptr;
            if (!out)
                setShowOptions(false);
        });
        move->playOnce();
    });
    bounce->playOnce();
}

Effect *StrokeConfigurationComponent::options(bool out)
{
    QList<QQuickItem *> parts;
    for (const QString &name : optionNames()) {
        if (QQuickItem *option = partItem(name))
            parts << option;
    }
    return fadeTogether(parts, out ? 1 : 0, OptionsMs, this);
}

void StrokeConfigurationComponent::colorOptionChosen(int option)
{
    const QList<QColor> all = colors();
    if (option < 1 || option > all.size())
        return;
    RoomContext::setCurrentStrokeColor(all[option - 1].rgb() & 0xFFFFFF);
}

void StrokeConfigurationComponent::lineWidthOptionChosen(int option)
{
    const QList<double> all = lineWidths();
    if (option < 1 || option > all.size())
        return;
    RoomContext::setCurrentStrokeLineWidth(all[option - 1]);
}

void StrokeConfigurationComponent::setShowOptions(bool shown)
{
    if (m_showOptions == shown)
        return;
    m_showOptions = shown;
    Q_EMIT ShowOptionsChanged();
}

} // namespace vz
