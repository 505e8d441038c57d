#include "columnnavigation.h"

#include "platform/ui/effect.h"
#include "platform/ui/effectevent.h"
#include "room/components/edgestrip.h"
#include "room/components/roomcomponent.h"
#include "room/context/roomcontext.h"
#include "room/windows/baselayoutwindow.h"
#include "shell/commons/commonuistyles.h"
#include "shell/properties/deviceproperties.h"
#include "whiteboard/strokeseditortopbar.h"
#include "whiteboard/whiteboardwindow.h"

#include <QEasingCurve>
#include <QLoggingCategory>
#include <QQmlProperty>
#include <QQuickItem>

Q_LOGGING_CATEGORY(lcColumns, "vz.room.columns")

namespace vz {

using Window = ColumnLayout::Window;
using Kind = ColumnLayout::Step::Kind;

namespace {

// Writes a property so that a binding the skin declared on it no longer applies.
void writeFree(QObject *target, const char *property, qreal value)
{
    QQmlProperty prop(target, QString::fromLatin1(property));
    if (prop.isValid())
        prop.write(value);
    else
        target->setProperty(property, value);
}

} // namespace

ColumnNavigation::ColumnNavigation(RoomComponent *room, QObject *parent)
    : QObject(parent), m_room(room)
{
    connect(room, &RoomComponent::screenWidthChanged, this, &ColumnNavigation::screenWidthChanged);
}

ColumnNavigation::~ColumnNavigation()
{
    stopAllSlides();
}

QQuickItem *ColumnNavigation::column(int index) const
{
    switch (index) {
    case ColumnLayout::Left:
        return m_room->leftColumn();
    case ColumnLayout::Centre:
        return m_room->centerColumn();
    case ColumnLayout::Right:
        return m_room->rightColumn();
    default:
        return nullptr;
    }
}

BaseLayoutWindow *ColumnNavigation::window(Window id) const
{
    switch (id) {
    case Window::Chat:
        return m_room->chatWindow();
    case Window::Video:
        return m_room->videoWindow();
    case Window::Whiteboard:
        return m_room->whiteboardWindow();
    case Window::None:
        break;
    }
    return nullptr;
}

Window ColumnNavigation::windowId(const BaseLayoutWindow *w) const
{
    if (!w)
        return Window::None;
    if (w == m_room->chatWindow())
        return Window::Chat;
    if (w == m_room->videoWindow())
        return Window::Video;
    if (w == m_room->whiteboardWindow())
        return Window::Whiteboard;
    return Window::None;
}

ColumnLayout::Facts ColumnNavigation::facts() const
{
    ColumnLayout::Facts f;
    f.isPhone = RoomContext::usesPhoneLayout();
    f.screenWidth = m_room->screenWidth();
    f.streamingWindowsCount = RoomContext::CurrentStreamingWindowsCount();
    f.videosMinWidth = RoomContext::VideosMinWidth();
    f.baseContainerPadding = CommonUIStyles::Instance()->BaseContainerPadding();
    return f;
}

ColumnLayout::Arrangement ColumnNavigation::arrangement() const
{
    ColumnLayout::Arrangement a;
    const BaseLayoutWindow *windows[3] = {m_room->leftWindow(), m_room->centerWindow(),
                                          m_room->rightWindow()};
    for (int i = 0; i < 3; ++i) {
        a.windows[i] = windowId(windows[i]);
        a.focus[i] = windows[i] && windows[i]->IsOnFocus();
        if (QQuickItem *c = column(i))
            a.widths[i] = c->width();
    }
    if (QQuickItem *container = m_room->windowsContainer())
        a.containerX = container->x();
    return a;
}

qreal ColumnNavigation::getMinWindowWidth(const QString &id, qreal width) const
{
    Window w = Window::None;
    if (id == QLatin1String("chatWindow"))
        w = Window::Chat;
    else if (id == QLatin1String("videoWindow"))
        w = Window::Video;
    else if (id == QLatin1String("whiteboardWindow"))
        w = Window::Whiteboard;
    if (w == Window::None)
        return 0;
    return ColumnLayout::minWindowWidth(facts(), arrangement().windows, w, width);
}

bool ColumnNavigation::isSliding() const
{
    for (const Slide &s : m_slides) {
        if (s.effect && s.effect->isPlaying())
            return true;
    }
    return false;
}

void ColumnNavigation::finishSlides()
{
    const QList<Slide> slides = m_slides;
    for (const Slide &s : slides) {
        if (s.effect)
            s.effect->end();
    }
}

// --- operations -----------------------------------------------------------------------------

void ColumnNavigation::initializeLayout()
{
    stopAllSlides();
    m_laidOutWidth = m_room->screenWidth();
    run(ColumnLayout::initialLayout(facts()));
    if (QQuickItem *container = m_room->windowsContainer())
        container->setVisible(true);
    if (QQuickItem *menu = m_room->mainMenuWindow())
        menu->setVisible(true);
    Q_EMIT layoutChanged();
}

void ColumnNavigation::moveWindowColumnsLeft()
{
    if (!m_room->centerWindow())
        return;
    // The step starts from where a running slide has got to.
    stopAllSlides();
    run(ColumnLayout::moveLeft(facts(), arrangement(), RoomContext::ShowStrokesEditor()));
    Q_EMIT layoutChanged();
}

void ColumnNavigation::moveWindowColumnsRight()
{
    if (!m_room->centerWindow())
        return;
    stopAllSlides();
    run(ColumnLayout::moveRight(facts(), arrangement(), RoomContext::ShowStrokesEditor()));
    Q_EMIT layoutChanged();
}

void ColumnNavigation::updateStreamsLayout()
{
    const ColumnLayout::Plan plan = ColumnLayout::streamsRelayout(facts(), arrangement());
    if (plan.empty())
        return;
    run(plan);
    Q_EMIT layoutChanged();
}

void ColumnNavigation::setFocusOnChatWindow()
{
    stopAllSlides();
    run(ColumnLayout::chatToFront(facts()));
    Q_EMIT layoutChanged();
}

// --- carrying out a plan --------------------------------------------------------------------

void ColumnNavigation::run(const ColumnLayout::Plan &plan)
{
    watchColumns();
    for (const ColumnLayout::Step &step : plan) {
        switch (step.kind) {
        case Kind::HighlightDoneButton:
            highlightDoneButton();
            break;
        case Kind::SetContainerX:
            setContainerX(step.value);
            break;
        case Kind::Place:
            place(step.windows, step.widths);
            break;
        case Kind::SetColumnWidth:
            setColumnWidth(step.column, step.value);
            break;
        case Kind::AnimateColumnWidth:
            if (QQuickItem *c = column(step.column))
                slide(c, "width", step.value);
            break;
        case Kind::AnimateContainerX:
            if (QQuickItem *container = m_room->windowsContainer())
                slide(container, "x", step.value);
            break;
        case Kind::Minimize:
            send(step.column, QStringLiteral("minimize"));
            break;
        case Kind::Maximize:
            send(step.column, QStringLiteral("maximize"));
            break;
        case Kind::SetFocus:
            setWindowsFocus(step.focus[0], step.focus[1], step.focus[2]);
            break;
        case Kind::UpdateStrips:
            updateSwapHandlersInteractivity();
            break;
        }
    }
}

void ColumnNavigation::place(const ColumnLayout::Windows &windows,
                             const ColumnLayout::Widths &widths)
{
    for (int i = 0; i < 3; ++i) {
        if (QQuickItem *c = column(i))
            stopSlidesOn(c);
    }
    BaseLayoutWindow *placed[3] = {window(windows[0]), window(windows[1]), window(windows[2])};
    m_room->setLeftWindow(placed[0]);
    m_room->setCenterWindow(placed[1]);
    m_room->setRightWindow(placed[2]);
    m_fitting = true;
    for (int i = 0; i < 3; ++i) {
        QQuickItem *c = column(i);
        if (!c)
            continue;
        writeFree(c, "width", widths[i]);
        if (placed[i] && placed[i]->parentItem() != c)
            placed[i]->setParentItem(c);
    }
    m_fitting = false;
    fitColumns();
}

void ColumnNavigation::setColumnWidth(int index, qreal width)
{
    QQuickItem *c = column(index);
    if (!c)
        return;
    stopSlidesOn(c);
    writeFree(c, "width", width);
}

void ColumnNavigation::setContainerX(qreal x)
{
    QQuickItem *container = m_room->windowsContainer();
    if (!container)
        return;
    stopSlidesOn(container);
    writeFree(container, "x", x);
}

void ColumnNavigation::slide(QObject *target, const char *property, qreal to)
{
    stopSlidesOn(target);
    // Free the property from a skin binding before the animation drives it.
    writeFree(target, property, target->property(property).toReal());
    Effect *effect = Effect::animate(target, property, to, ColumnLayout::SlideDurationMs,
                                     QEasingCurve::OutCubic);
    m_slides.append({target, effect});
    QPointer<Effect> guard(effect);
    effect->addEventListener(EffectEvent::EVENT_EFFECTEND, [this, guard](Event &) {
        m_slides.removeIf([&](const Slide &s) { return s.effect == guard || !s.effect; });
    });
    effect->playOnce();
}

void ColumnNavigation::stopSlidesOn(QObject *target)
{
    for (qsizetype i = m_slides.size() - 1; i >= 0; --i) {
        Slide s = m_slides.at(i);
        if (s.target != target && s.target)
            continue;
        m_slides.removeAt(i);
        if (s.effect) {
            s.effect->stop();
            s.effect->deleteLater();
        }
    }
}

void ColumnNavigation::stopAllSlides()
{
    const QList<Slide> slides = m_slides;
    m_slides.clear();
    for (const Slide &s : slides) {
        if (s.effect) {
            s.effect->stop();
            s.effect->deleteLater();
        }
    }
}

void ColumnNavigation::setWindowsFocus(bool left, bool centre, bool right)
{
    // In this order: a focus listener may read the others' flags.
    if (BaseLayoutWindow *w = m_room->leftWindow())
        w->setIsOnFocus(left);
    if (BaseLayoutWindow *w = m_room->centerWindow())
        w->setIsOnFocus(centre);
    if (BaseLayoutWindow *w = m_room->rightWindow())
        w->setIsOnFocus(right);
}

void ColumnNavigation::updateSwapHandlersInteractivity()
{
    const ColumnLayout::Arrangement now = arrangement();
    const ColumnLayout::Strips strips =
        ColumnLayout::strips(facts().isPhone, now.windows, now.focus);
    if (EdgeStrip *left = m_room->swapHandlerLeftView())
        left->setEnabled(strips.left);
    if (EdgeStrip *right = m_room->swapHandlerRightView())
        right->setEnabled(strips.right);
    RoomContext::setIsVisibleWhiteboardAndChat(strips.whiteboardAndChat);
}

void ColumnNavigation::send(int columnIndex, const QString &type)
{
    BaseLayoutWindow *w = nullptr;
    if (columnIndex == ColumnLayout::Left)
        w = m_room->leftWindow();
    else if (columnIndex == ColumnLayout::Centre)
        w = m_room->centerWindow();
    else if (columnIndex == ColumnLayout::Right)
        w = m_room->rightWindow();
    if (w)
        w->dispatchEvent(type);
}

void ColumnNavigation::highlightDoneButton()
{
    auto *board = qobject_cast<WhiteboardWindow *>(m_room->whiteboardWindow());
    if (StrokesEditorTopbar *topbar = board ? board->strokesEditorTopbar() : nullptr)
        topbar->highlightDoneButton();
}

// --- geometry -------------------------------------------------------------------------------

void ColumnNavigation::screenWidthChanged()
{
    const qreal width = m_room->screenWidth();
    if (m_laidOutWidth <= 0 || width <= 0 || width == m_laidOutWidth)
        return;
    const qreal factor = width / m_laidOutWidth;
    m_laidOutWidth = width;
    finishSlides();
    for (int i = 0; i < 3; ++i) {
        if (QQuickItem *c = column(i))
            setColumnWidth(i, c->width() * factor);
    }
    if (QQuickItem *container = m_room->windowsContainer())
        setContainerX(container->x() * factor);
}

void ColumnNavigation::watchColumns()
{
    if (m_watching)
        return;
    m_watching = true;
    for (int i = 0; i < 3; ++i) {
        if (QQuickItem *c = column(i)) {
            connect(c, &QQuickItem::widthChanged, this, &ColumnNavigation::fitColumns);
            connect(c, &QQuickItem::heightChanged, this, &ColumnNavigation::fitColumns);
        }
    }
    if (QQuickItem *container = m_room->windowsContainer())
        connect(container, &QQuickItem::heightChanged, this, &ColumnNavigation::fitColumns);
}

void ColumnNavigation::fitColumns()
{
    if (m_fitting)
        return;
    // The columns side by side, left to right, as high as the container; each window exactly
    // as large as its column.
    qreal x = 0;
    QQuickItem *container = m_room->windowsContainer();
    for (int i = 0; i < 3; ++i) {
        QQuickItem *c = column(i);
        if (!c)
            continue;
        c->setX(x);
        if (container && container->height() > 0)
            c->setHeight(container->height());
        x += c->width();
        const QList<QQuickItem *> children = c->childItems();
        for (QQuickItem *child : children) {
            if (dynamic_cast<BaseLayoutWindow *>(child)) {
                child->setPosition(QPointF(0, 0));
                child->setSize(c->size());
            }
        }
    }
    if (container && container->width() != x)
        container->setWidth(x);
}

} // namespace vz
