/*
 * Fills one tile describing a whiteboard: an icon, a label, a page counter and a frame marking the
 * current board. What it shows is read from RoomContext's per-board maps when
 * changeWhiteboardDescription runs, which also stores the board id that showingTile and
 * quadrantTapped depend on, so it has to come first. Later changes in those maps don't reach the
 * tile until it is called again. A tap only dispatches an event; the tile itself switches nothing.
 */
#include "whiteboarddescriptioncomponent.h"

#include "changewhiteboardevent.h"
#include "platform/i18n/texts.h"
#include "platform/ui/effect.h"
#include "room/context/pagerdto.h"
#include "room/context/roomcontext.h"

#include <QHash>

namespace vz {

namespace {

const QString kNoDocumentKey = textKey("message.whiteboard.noDocument");
const QString kDesktopSharingKey = textKey("message.whiteboard.desktopSharing");

// A key without a text is returned as it is, so the label shows the key rather than nothing.
QString text(const QString &key)
{
    return Texts::Instance()->textOr(key, key);
}

} // namespace

WhiteboardDescriptionComponent::WhiteboardDescriptionComponent(QQuickItem *parent)
    : UiItem(parent), m_whiteboardLabel(text(kNoDocumentKey))
{}

WhiteboardDescriptionComponent::~WhiteboardDescriptionComponent() = default;

void WhiteboardDescriptionComponent::setNumber(int number)
{
    if (m_number == number)
        return;
    m_number = number;
    Q_EMIT numberChanged();
}

// A shared desktop wins over a document kind recorded for the same board. A board with no recorded
// kind, or with one not in the table, gets the plain whiteboard icon.
QString WhiteboardDescriptionComponent::iconFor(const QString &whiteboardId)
{
    if (RoomContext::CurrentWhiteboardHasDesktopSharing().value(whiteboardId, false))
        return QStringLiteral("iconDesktopSharing");
    static const QHash<QString, QString> byKind{
        {QStringLiteral("pdf"), QStringLiteral("iconFilePDF")},
        {QStringLiteral("image"), QStringLiteral("iconFileImage")},
        {QStringLiteral("video"), QStringLiteral("iconFileVideo")},
        {QStringLiteral("spreadsheet"), QStringLiteral("iconFileSpreadsheet")},
        {QStringLiteral("document"), QStringLiteral("iconFileDocument")},
        {QStringLiteral("presentation"), QStringLiteral("iconFilePresentation")},
        {QStringLiteral("zip"), QStringLiteral("iconFileZip")},
        {QStringLiteral("text"), QStringLiteral("iconFileText")},
        {QStringLiteral("audio"), QStringLiteral("iconFileAudio")},
        {QStringLiteral("unknown"), QStringLiteral("iconFileUnknown")},
    };
    const auto &kinds = RoomContext::CurrentWhiteboardDocumentTypes();
    const auto kind = kinds.constFind(whiteboardId);
    if (kind == kinds.cend())
        return QStringLiteral("iconWhiteboard");
    return byKind.value(*kind, QStringLiteral("iconWhiteboard"));
}

void WhiteboardDescriptionComponent::changeWhiteboardDescription(const QString &whiteboardId,
                                                                 bool isVideo, double textSize)
{
    m_whiteboardId = whiteboardId;
    m_descriptionIcon = iconFor(whiteboardId);
    if (RoomContext::CurrentWhiteboardHasDesktopSharing().value(whiteboardId, false)) {
        m_whiteboardLabel = text(kDesktopSharingKey);
    } else {
        // Videos and documents are kept in separate maps, so a wrong `isVideo` finds no entry and
        // gives the no-document label.
        const auto &keys = isVideo ? RoomContext::CurrentWhiteboardVideos()
                                   : RoomContext::CurrentWhiteboardDocuments();
        const auto key = keys.constFind(whiteboardId);
        m_whiteboardLabel = key == keys.cend() ? text(kNoDocumentKey) : *key;
    }
    m_textSize = textSize;
    const auto pages = RoomContext::CurrentWhiteboardDocumentPages().value(whiteboardId);
    // A single-page document shows no counter: page 1 of 1 gives an empty text, while 1 of 5 or 2
    // of 5 gives one. A board without page state has a null entry, tested first.
    m_hasPages = pages && !(pages->currentPage() == 1 && pages->pagesCount() == 1);
    m_pagerText = m_hasPages ? QString::number(pages->currentPage()) + PAGES_SEPARATOR +
                                   QString::number(pages->pagesCount())
                             : QString();
    Q_EMIT descriptionChanged();
    // The text size is already stored, so this call only rescales the icon and doesn't emit
    // descriptionChanged a second time.
    refreshContentSizeAndPosition(textSize);
}

void WhiteboardDescriptionComponent::refreshContentSizeAndPosition(double textSize)
{
    if (m_textSize != textSize) {
        m_textSize = textSize;
        Q_EMIT descriptionChanged();
    }
    QQuickItem *container = partItem(QStringLiteral("iconContainer"));
    QQuickItem *icon = partItem(QStringLiteral("icon"));
    // A zero width would make the division below fail, so the old scale stays until the icon has a
    // size.
    if (!container || !icon || icon->width() <= 0)
        return;
    // The icon's width becomes 90% of the container's shorter side: a 60 by 40 container and an
    // icon 24 wide give 0.9 * 40 / 24 = 1.5.
    const double scale = 0.9 * qMin(container->width(), container->height()) / icon->width();
    if (qFuzzyCompare(scale, m_iconScale))
        return;
    m_iconScale = scale;
    Q_EMIT iconScaleChanged();
}

void WhiteboardDescriptionComponent::showingTile()
{
    const bool current =
        !m_whiteboardId.isEmpty() && m_whiteboardId == RoomContext::CurrentWhiteboardId();
    if (m_isCurrent != current) {
        m_isCurrent = current;
        Q_EMIT isCurrentChanged();
    }
    QQuickItem *frame = partItem(QStringLiteral("currentWhiteboard"));
    // The fade restarts on every call for the current board, even if it was current before.
    if (!current || !frame)
        return;
    // An earlier fade still running would go on changing the same frame's opacity alongside the
    // new one.
    if (m_highlight)
        m_highlight->stop();
    frame->setOpacity(0);
    m_highlight = Effect::fade(frame, 1, 350);
    m_highlight->playOnce();
}

void WhiteboardDescriptionComponent::quadrantTapped()
{
    // The id is empty until the tile has been described, and there is no board to ask for.
    if (m_whiteboardId.isEmpty())
        return;
    dispatchEvent(ChangeWhiteboardEvent(m_whiteboardId));
}

} // namespace vz
