#include "popupcomponent.h"

#include "platform/ui/effect.h"
#include "platform/ui/effectevent.h"

#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcPopUp, "vz.room.popup")

namespace vz {

PopUpComponent::PopUpComponent(QQuickItem *parent) : OverlayBaseComponent(parent) {}

PopUpComponent::~PopUpComponent()
{
    if (isShowing(this))
        setShowing(this, false);
    cleanContent();
}

void PopUpComponent::open(QQuickItem *owner, const QString &type, bool modal, bool actionRequired)
{
    if (m_stage != Stage::Made) {
        qCWarning(lcPopUp) << "a pop-up opens once; ignoring open of" << type;
        return;
    }
    if (!owner) {
        qCWarning(lcPopUp) << "open without an owner; ignoring" << type;
        return;
    }

    setShowing(this, true);

    m_popupOwner = owner;
    if (m_notificationType != type) {
        m_notificationType = type;
        Q_EMIT TypeChanged();
    }
    m_stage = Stage::Opening;
    setPopupOpened(true);
    setActionRequired(actionRequired);

    const bool hasContent = !m_customContent.isNull();
    setCustomContentArea(hasContent, hasContent);
    setPopupWidth(hasContent ? m_customContent->width() : owner->width() * m_PopupWidthFactor);

    if (!modal) {
        setContentAlpha(1);
        placeOnOwner();
        m_stage = Stage::Shown;
        return;
    }

    m_fadeIn = Effect::animate(this, "blockOutAlpha", m_ModalBlockOutAlpha, FadeDurationMs);
    m_fadeIn->addEventListener(EffectEvent::EVENT_EFFECTEND, [this](Event &) { fadeInEnded(); });
    m_fadeIn->playOnce();
}

void PopUpComponent::fadeInEnded()
{
    // A close that came during the fade-in wins: the box is not shown again.
    if (m_stage != Stage::Opening)
        return;
    setContentAlpha(1);
    placeOnOwner();
    m_stage = Stage::Shown;
}

bool PopUpComponent::close(bool force)
{
    if (m_stage == Stage::Closing || m_stage == Stage::Closed)
        return true;

    if (force) {
        if (m_fadeIn)
            m_fadeIn->stop();
        cleanContent();
        removeFromOwner();
        setShowing(this, false);
        m_stage = Stage::Closed;
        setActionRequired(false);
        setPopupOpened(false);
        Q_EMIT closed();
        return true;
    }

    if (!m_nextPopupCallbackList.empty()) {
        std::function<void()> next = std::move(m_nextPopupCallbackList.front());
        m_nextPopupCallbackList.pop_front();
        // A follow-up notice must be answerable even if OK of the last one showed loading.
        resetButtons();
        if (next)
            next();
        return false;
    }

    m_stage = Stage::Closing;
    setActionRequired(false);
    setContentAlpha(0);
    cleanContent();
    setShowing(this, false);
    if (m_fadeIn)
        m_fadeIn->stop();
    m_fadeOut = Effect::animate(this, "blockOutAlpha", 0.0, FadeDurationMs);
    m_fadeOut->addEventListener(EffectEvent::EVENT_EFFECTEND, [this](Event &) { fadeOutEnded(); });
    m_fadeOut->playOnce();
    return true;
}

void PopUpComponent::fadeOutEnded()
{
    removeFromOwner();
    m_stage = Stage::Closed;
    setPopupOpened(false);
    Q_EMIT closed();
}

void PopUpComponent::addContent(QQuickItem *content, bool actionRequired)
{
    setActionRequired(actionRequired);
    cleanContent();
    if (!content)
        return;
    m_customContent = content;
    QQuickItem *holder = partItem(QStringLiteral("customContentContainer"));
    content->setParentItem(holder ? holder : this);
    setCustomContentArea(true, true);
    if (!m_messageCollapsed) {
        m_messageCollapsed = true;
        Q_EMIT messageCollapsedChanged();
    }
    setPopupWidth(content->width());
    resetButtons();
}

void PopUpComponent::cleanContent()
{
    QQuickItem *content = m_customContent;
    m_customContent = nullptr;
    if (content)
        content->setParentItem(nullptr);
    setCustomContentArea(m_customContentVisible, false);
    // Without a content the message shows again: the next set-up starts from that look.
    if (m_messageCollapsed) {
        m_messageCollapsed = false;
        Q_EMIT messageCollapsedChanged();
    }
}

void PopUpComponent::addNextPopupCallback(std::function<void()> setUp)
{
    m_nextPopupCallbackList.push_back(std::move(setUp));
}

void PopUpComponent::clearPopupCallbacks()
{
    m_nextPopupCallbackList.clear();
}

void PopUpComponent::okTapped()
{
    if (m_stage != Stage::Shown || !m_buttonsEnabled)
        return;
    if (m_OkButtonWithLoading) {
        m_okLoading = true;
        m_buttonsEnabled = false;
        Q_EMIT buttonsStateChanged();
    }
    dispatchEvent(EVENT_ONOK);
}

void PopUpComponent::cancelTapped()
{
    if (m_stage != Stage::Shown || !m_buttonsEnabled)
        return;
    dispatchEvent(EVENT_ONCANCEL);
}

void PopUpComponent::setBlockOutAlpha(qreal alpha)
{
    if (qFuzzyCompare(m_blockOutAlpha, alpha))
        return;
    m_blockOutAlpha = alpha;
    Q_EMIT blockOutAlphaChanged();
}

void PopUpComponent::setPopupWidth(qreal width)
{
    if (m_popupWidth == width)
        return;
    m_popupWidth = width;
    Q_EMIT PopupWidthChanged();
}

void PopUpComponent::setContentAlpha(qreal alpha)
{
    if (m_contentAlpha == alpha)
        return;
    m_contentAlpha = alpha;
    Q_EMIT contentAlphaChanged();
}

void PopUpComponent::setPopupOpened(bool opened)
{
    if (m_popupOpened == opened)
        return;
    const bool waiting = IsWaitingForAction();
    m_popupOpened = opened;
    Q_EMIT IsOpenChanged();
    if (waiting != IsWaitingForAction())
        Q_EMIT IsWaitingForActionChanged();
}

void PopUpComponent::setActionRequired(bool required)
{
    if (m_actionRequired == required)
        return;
    const bool waiting = IsWaitingForAction();
    m_actionRequired = required;
    if (waiting != IsWaitingForAction())
        Q_EMIT IsWaitingForActionChanged();
}

void PopUpComponent::setCustomContentArea(bool visible, bool inLayout)
{
    if (m_customContentVisible == visible && m_customContentInLayout == inLayout)
        return;
    m_customContentVisible = visible;
    m_customContentInLayout = inLayout;
    Q_EMIT customContentChanged();
}

void PopUpComponent::resetButtons()
{
    if (!m_okLoading && m_buttonsEnabled)
        return;
    m_okLoading = false;
    m_buttonsEnabled = true;
    Q_EMIT buttonsStateChanged();
}

void PopUpComponent::placeOnOwner()
{
    QQuickItem *owner = m_popupOwner;
    if (!owner)
        return;
    qreal top = 0;
    for (QQuickItem *sibling : owner->childItems()) {
        if (sibling != this)
            top = std::max(top, sibling->z());
    }
    setParentItem(owner);
    setZ(top + 1);
    setPosition(QPointF(0, 0));
    followOwnerSize();
}

void PopUpComponent::followOwnerSize()
{
    QQuickItem *owner = m_popupOwner;
    disconnect(m_ownerWidth);
    disconnect(m_ownerHeight);
    if (!owner)
        return;
    setSize(owner->size());
    m_ownerWidth = connect(owner, &QQuickItem::widthChanged, this,
                           [this, owner]() { setWidth(owner->width()); });
    m_ownerHeight = connect(owner, &QQuickItem::heightChanged, this,
                            [this, owner]() { setHeight(owner->height()); });
}

void PopUpComponent::removeFromOwner()
{
    disconnect(m_ownerWidth);
    disconnect(m_ownerHeight);
    if (parentItem() && parentItem() == m_popupOwner)
        setParentItem(nullptr);
}

} // namespace vz
