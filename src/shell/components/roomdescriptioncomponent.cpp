#include "roomdescriptioncomponent.h"

#include "shell/commons/basebuttoncontrol.h"

namespace vz {

namespace {

QUrl image(const char *name)
{
    return QUrl(
        QStringLiteral("qrc:/Vantrelzym/Shell/Components/images/%1.png").arg(QLatin1String(name)));
}

QString detail(const QVariantMap &details, const char *key)
{
    const QVariant value = details.value(QLatin1String(key));
    return value.canConvert<QString>() ? value.toString() : QString();
}

} // namespace

RoomDescriptionComponent::RoomDescriptionComponent(QQuickItem *parent) : UiItem(parent) {}

RoomDescriptionComponent::~RoomDescriptionComponent() = default;

QUrl RoomDescriptionComponent::iconCalendarClass()
{
    return image("iconCalendar");
}

QUrl RoomDescriptionComponent::iconClockClass()
{
    return image("iconClock");
}

QUrl RoomDescriptionComponent::iconGlobeClass()
{
    return image("iconGlobe");
}

void RoomDescriptionComponent::fillRoomDetails(const QVariantMap &details)
{
    m_roomTitle = detail(details, "title");
    m_organizerName = detail(details, "organizedBy");
    m_date = detail(details, "date");
    m_startHour = detail(details, "startHour");
    m_endHour = detail(details, "endHour");
    m_timeZone = detail(details, "timeZone");
    Q_EMIT detailsChanged();
}

void RoomDescriptionComponent::BlockWindow(bool block)
{
    if (auto *ok = partAs<BaseButtonControl>(QStringLiteral("okButton")))
        ok->setIsLoading(block);
    if (m_blockWindowComponents == block)
        return;
    m_blockWindowComponents = block;
    Q_EMIT blockWindowComponentsChanged();
}

void RoomDescriptionComponent::ResetWindow()
{
    BlockWindow(false);
    for (const char *name : {"txtDisplayUserName", "txtAccesCode"}) {
        if (QObject *field = part(QLatin1String(name)))
            field->setProperty("text", QString());
    }
}

QString RoomDescriptionComponent::displayNameText() const
{
    const QObject *field = part(QStringLiteral("txtDisplayUserName"));
    return field ? field->property("text").toString() : QString();
}

QString RoomDescriptionComponent::accessCodeText() const
{
    const QObject *field = part(QStringLiteral("txtAccesCode"));
    return field ? field->property("text").toString() : QString();
}

void RoomDescriptionComponent::okTapped()
{
    if (!m_blockWindowComponents)
        dispatchEvent(EVENT_ONOK);
}

void RoomDescriptionComponent::cancelTapped()
{
    if (!m_blockWindowComponents)
        dispatchEvent(EVENT_ONCANCEL);
}

void RoomDescriptionComponent::fieldAccepted()
{
    if (!m_blockWindowComponents)
        dispatchEvent(EVENT_ONOK);
}

} // namespace vz
