/*
 * Prepares what one list row displays. The record, the own-row flag and the display name are
 * settled together in setRow(), the skin state follows the selection, and the row height follows
 * the list's height once the item is in a window.
 */
#include "participantslistitemrenderer.h"

#include "gateway/entities/userdto.h"
#include "platform/i18n/texts.h"
#include "room/context/roomcontext.h"

#include <QQuickWindow>

namespace vz {

ParticipantsListItemRenderer::ParticipantsListItemRenderer(QQuickItem *parent) : UiItem(parent)
{
    setSkinState(QStringLiteral("normal"));
}

ParticipantsListItemRenderer::~ParticipantsListItemRenderer() = default;

void ParticipantsListItemRenderer::setRow(const ParticipantRow &row)
{
    m_row = row;
    const auto &user = RoomContext::CurrentUser();
    // Judged against the user current at this moment; an empty user id matches no row.
    m_ownRow = user && !user->ClientId().isEmpty() && row.clientId == user->ClientId();
    m_displayName =
        m_ownRow ? row.userName + QLatin1Char(' ') + Texts::Instance()->textOr(ME_KEY, QString())
                 : row.userName;
    Q_EMIT rowChanged();
}

void ParticipantsListItemRenderer::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    setSkinState(selected ? QStringLiteral("selected") : QStringLiteral("normal"));
    Q_EMIT selectedChanged();
}

void ParticipantsListItemRenderer::setListHeight(qreal height)
{
    if (qFuzzyCompare(m_listHeight, height))
        return;
    m_listHeight = height;
    Q_EMIT rowHeightChanged();
}

qreal ParticipantsListItemRenderer::RowHeight() const
{
    // A list 600 high gives rows of 0.15 * 600 = 90. Off screen, or while the list height is still
    // 0, the initial 85 holds.
    return m_placed && m_listHeight > 0 ? RowHeightFactor * m_listHeight : InitialRowHeight;
}

void ParticipantsListItemRenderer::itemChange(ItemChange change, const ItemChangeData &data)
{
    UiItem::itemChange(change, data);
    if (change == ItemSceneChange) {
        // The window is null when the item leaves its scene. Moving straight from one window to
        // another leaves the flag unchanged, so no height change is announced.
        const bool placed = data.window != nullptr;
        if (placed != m_placed) {
            m_placed = placed;
            Q_EMIT rowHeightChanged();
        }
    }
}

} // namespace vz
