/*
 * Drives one library row from its record, the list's selection and the current user's role.
 * Changes of the row's index or the selected index meet in followSelection, which sets the view
 * state, shows or hides the actions and dims the other parts through fadePart. The role arrives
 * through watchUser and ends in canDelete. A tap on an action is checked against this state before
 * its event is dispatched.
 */
#include "documentlistitemrenderer.h"

#include "documentlibraryevents.h"
#include "gateway/entities/documentdto.h"
#include "gateway/entities/userdto.h"
#include "platform/ui/effect.h"
#include "room/context/roomcontext.h"

namespace vz {

namespace {

const QString kNormal = QStringLiteral("normal");
const QString kSelected = QStringLiteral("selected");
const QString kIconPart = QStringLiteral("iconDisplay");
const QString kDescriptionPart = QStringLiteral("descriptionDisplay");
const QString kActionsPart = QStringLiteral("rowActions");

} // namespace

DocumentListItemRenderer::DocumentListItemRenderer(QQuickItem *parent)
    : UiItem(parent), m_icon(iconFor(QString()))
{
    setSkinState(kNormal);
    connect(&RoomContext::Instance(), &RoomContext::CurrentUserChanged, this,
            &DocumentListItemRenderer::watchUser);
    watchUser();
}

DocumentListItemRenderer::~DocumentListItemRenderer() = default;

QString DocumentListItemRenderer::iconFor(const QString &type)
{
    static const QHash<QString, QString> icons{
        {DocumentDTO::IMAGE_TYPE, QStringLiteral("imageIcon")},
        {DocumentDTO::PDF_TYPE, QStringLiteral("pdfIcon")},
        {DocumentDTO::ZIP_TYPE, QStringLiteral("zipIcon")},
        {DocumentDTO::VIDEO_TYPE, QStringLiteral("videoIcon")},
        {DocumentDTO::DOCUMENT_TYPE, QStringLiteral("documentIcon")},
        {DocumentDTO::PRESENTATION_TYPE, QStringLiteral("presentationIcon")},
        {DocumentDTO::SPREADSHEET_TYPE, QStringLiteral("spreadsheetIcon")},
        {DocumentDTO::TEXT_TYPE, QStringLiteral("textIcon")},
        {DocumentDTO::AUDIO_TYPE, QStringLiteral("audioIcon")},
    };
    return icons.value(type, QStringLiteral("unknownIcon"));
}

// With no current user the answer is false.
bool DocumentListItemRenderer::userMayDelete()
{
    const auto &user = RoomContext::CurrentUser();
    return user && (user->IsTeacher() || user->IsAdmin());
}

// Static, with the dispatcher passed in, so that a row and the list window can share the choice of
// event. A field missing from the record goes out as an empty string.
void DocumentListItemRenderer::raiseShowOnBoard(EventDispatcher &from, const QVariantMap &record)
{
    const QString type = record.value(QStringLiteral("type")).toString();
    const QString key = record.value(QStringLiteral("key")).toString();
    if (type == DocumentDTO::VIDEO_TYPE || type == DocumentDTO::AUDIO_TYPE)
        from.dispatchEvent(
            LoadVideoToWhiteboardEvent(key, record.value(QStringLiteral("url")).toString()));
    else
        from.dispatchEvent(LoadDocumentToWhiteboardEvent(key));
}

QString DocumentListItemRenderer::field(const char *name) const
{
    return m_record.value(QLatin1String(name)).toString();
}

void DocumentListItemRenderer::setRecord(const QVariantMap &record)
{
    m_record = record;
    // The record must be stored first, because type() reads the kind out of m_record.
    m_icon = iconFor(type());
    Q_EMIT recordChanged();
}

void DocumentListItemRenderer::setRowIndex(int index)
{
    if (m_rowIndex == index)
        return;
    m_rowIndex = index;
    Q_EMIT selectionChanged();
    // Until the view is complete the new look is set at once; fades are used only for changes made
    // after that.
    followSelection(isViewComplete());
}

void DocumentListItemRenderer::setListSelectedIndex(int index)
{
    if (m_listSelectedIndex == index)
        return;
    m_listSelectedIndex = index;
    Q_EMIT selectionChanged();
    followSelection(isViewComplete());
}

void DocumentListItemRenderer::partsReady()
{
    UiItem::partsReady();
    // Set directly, because setShowOtions returns early when its flag is unchanged and would leave
    // a newly loaded skin at its own opacity.
    if (QQuickItem *actions = partItem(kActionsPart))
        actions->setOpacity(m_showOtions ? 1 : 0);
    followSelection(false);
}

void DocumentListItemRenderer::followSelection(bool animated)
{
    // The none test is needed because both indexes start at -1 and would otherwise match. With row
    // 1 selected, rows 0 and 2 go to 0.4. Selecting row 2 then brings it back to 1 and dims row 1,
    // while row 0, already at 0.4 and so not above 0.5, is left alone. With nothing selected, all
    // rows return to 1.
    const bool none = m_listSelectedIndex < 0;
    const bool mine = !none && m_listSelectedIndex == m_rowIndex;
    setSkinState(mine ? kSelected : kNormal);
    setShowOtions(mine, animated);
    for (const QString &name : {kDescriptionPart, kIconPart}) {
        QQuickItem *item = partItem(name);
        if (!item)
            continue;
        if (none || mine) {
            if (item->opacity() < 1)
                fadePart(name, 1, animated);
        } else if (item->opacity() > 0.5) {
            fadePart(name, DimmedOpacity, animated);
        }
    }
}

void DocumentListItemRenderer::setShowOtions(bool show, bool animated)
{
    // Done before the early return, so the permission is read afresh even when the actions are
    // already showing.
    if (show)
        updateCanDelete();
    if (m_showOtions == show)
        return;
    m_showOtions = show;
    Q_EMIT ShowOtionsChanged();
    fadePart(kActionsPart, show ? 1 : 0, animated);
}

void DocumentListItemRenderer::fadePart(const QString &partName, qreal to, bool animated)
{
    QQuickItem *item = partItem(partName);
    if (!item)
        return;
    // Each part has at most one fade on record. The earlier one is taken out and stopped first, as
    // two fades would both write the same opacity; the pointer reads null if that effect is
    // already gone.
    if (QPointer<Effect> running = m_fades.take(partName)) {
        running->stop();
        running->deleteLater();
    }
    if (!animated) {
        item->setOpacity(to);
        return;
    }
    Effect *fade = Effect::fade(item, to, FadeDurationMs);
    m_fades.insert(partName, fade);
    fade->playOnce();
}

// Runs at construction and again on each change of user. The old connection is cut first, so a
// former user's role no longer affects this row; with no user, canDelete simply becomes false.
void DocumentListItemRenderer::watchUser()
{
    // The role may change on the same user record (a participant made teacher).
    disconnect(m_userWatch);
    if (UserDTO *user = RoomContext::currentUserObject())
        m_userWatch = connect(user, &UserDTO::IsTeacherChanged, this,
                              &DocumentListItemRenderer::updateCanDelete);
    updateCanDelete();
}

void DocumentListItemRenderer::updateCanDelete()
{
    const bool may = userMayDelete();
    if (m_canDelete == may)
        return;
    m_canDelete = may;
    Q_EMIT canDeleteChanged();
}

void DocumentListItemRenderer::showInWhiteboardTapped()
{
    // Unselected rows keep their actions in place at opacity 0, where they could still be tapped,
    // so the flag is what decides.
    if (!m_showOtions)
        return;
    raiseShowOnBoard(*this, m_record);
}

void DocumentListItemRenderer::deleteTapped()
{
    // The role is read again at the tap, because only IsTeacherChanged is watched and a change of
    // IsAdmin on the same user would not be noticed.
    updateCanDelete();
    if (!m_showOtions || !m_canDelete)
        return;
    dispatchEvent(DeleteDocumentEvent(key()));
}

} // namespace vz
