/*
 * Keeps the room's whiteboards in step with three sources: gateway notices, the local user's
 * events from the windows, and video or desktop views reporting their size. The constructor wires
 * these to handlers that clear a board, place a page image, video player or shared desktop first
 * in its container, and lay a strokes layer over it. What a board shows is recorded by board id in
 * RoomContext's maps, while m_boards keeps strokes, scale and offset. Loading, clearing and
 * switching ignore ids missing from m_boards. Players and desktop views are found again as the
 * container's first child, so child order matters.
 */
#include "whiteboardcontroller.h"

#include "boardgesturearea.h"
#include "changewhiteboardevent.h"
#include "clearstrokesevent.h"
#include "clearwhiteboardevent.h"
#include "documentlibraryevents.h"
#include "documentpagercomponent.h"
#include "gateway/entities/documentdto.h"
#include "gateway/entities/userdto.h"
#include "gateway/entities/videodto.h"
#include "gateway/entities/whiteboardcommand.h"
#include "gateway/entities/whiteboardstatusdto.h"
#include "gateway/events/notifydocumentpagechangedevent.h"
#include "gateway/events/notifynewdocumentinwhiteboardevent.h"
#include "gateway/events/notifynewwhiteboardselectedevent.h"
#include "gateway/events/notifyvideoloadedevent.h"
#include "gateway/events/notifyvideomutedevent.h"
#include "gateway/events/notifyvideopausedevent.h"
#include "gateway/events/notifyvideoplayedevent.h"
#include "gateway/events/notifyvideotrackedevent.h"
#include "gateway/events/notifyvideounloadedevent.h"
#include "gateway/events/notifywhiteboardstatusevent.h"
#include "gateway/events/sendvarstowhiteboardevent.h"
#include "gateway/gateways/documentsgateway.h"
#include "gateway/gateways/whiteboardgateway.h"
#include "gotopageevent.h"
#include "hidingstrokeseditorevent.h"
#include "newstrokeevent.h"
#include "pageimageitem.h"
#include "pinchrecognizer.h"
#include "platform/amf/amfvalue.h"
#include "platform/device/memoryhint.h"
#include "platform/i18n/texts.h"
#include "platform/ui/viewfactory.h"
#include "room/components/overlaybasecomponent.h"
#include "room/components/roomcomponent.h"
#include "room/context/pagerdto.h"
#include "room/context/roomcontext.h"
#include "room/ui/mainmenuwindow.h"
#include "room/windows/windowfocuschangeevent.h"
#include "showstrokeseditorevent.h"
#include "strokelayeritem.h"
#include "strokes/strokecommands.h"
#include "strokeseditortopbar.h"
#include "video/desktopsharingcomponent.h"
#include "video/videoplayercomponent.h"
#include "video/videoplayercontrols.h"
#include "video/videoresizeevents.h"
#include "whiteboardoptionscomponent.h"
#include "whiteboardselectionwindow.h"
#include "whiteboardwindow.h"

#include <QJsonObject>
#include <QQuickItem>
#include <QUrl>

#include <cmath>

namespace vz {

namespace {

// Suffixes that, put after a board id, name one of that board's items: board b1 has its strokes
// canvas under b1_canvas. part() hands suffix and id to the window separately, while emptyContent
// and applyCommand join them here, so both forms must agree.
const QString DataContainer = QStringLiteral("_data_container");
const QString Scroller = QStringLiteral("_scroller");
const QString Message = QStringLiteral("_message");
const QString Image = QStringLiteral("_image");
const QString Canvas = QStringLiteral("_canvas");
const QString SkinsUri = QStringLiteral("Vantrelzym.Whiteboard.Skins");
// The video controls lie above the strokes layer.
constexpr int ControlsLayer = 20;

// A stroke's parameter list as it travels: lists stay lists, numbers numbers.
amf::Value toAmf(const QJsonValue &value)
{
    // Recurses into lists and objects, so [1, [2, "a"]] becomes a strict array holding a number
    // and a second strict array with a number and a string.
    switch (value.type()) {
    case QJsonValue::Bool:
        return amf::Value(value.toBool());
    case QJsonValue::Double:
        return amf::Value::number(value.toDouble());
    case QJsonValue::String:
        return amf::Value(value.toString());
    case QJsonValue::Array: {
        amf::Value list = amf::Value::strictArray();
        for (const QJsonValue &item : value.toArray())
            list.append(toAmf(item));
        return list;
    }
    case QJsonValue::Object: {
        amf::Value object = amf::Value::object();
        const QJsonObject o = value.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            object.set(it.key(), toAmf(it.value()));
        return object;
    }
    case QJsonValue::Null:
        return amf::Value::null();
    // Undefined is the one JSON type left here; it becomes a default-constructed value, kept apart
    // from the explicit null above.
    default:
        return {};
    }
}

// A copy of a board map without, or with, one board's entry.
template <class Map> Map without(Map map, const QString &boardId)
{
    // The map comes by value, so the caller's map stays as it was until the changed copy is passed
    // to a RoomContext setter. Removing an id that is not there changes nothing.
    map.remove(boardId);
    return map;
}
template <class Map, class V> Map with(Map map, const QString &boardId, const V &value)
{
    // insert replaces an entry already held for the board, so a board has one value in each map.
    map.insert(boardId, value);
    return map;
}

// False as long as no user is set, so a page change asked for before then is dropped instead of
// reaching a null user.
bool mayWrite()
{
    const auto &user = RoomContext::CurrentUser();
    return user && user->IsAllowedToWriteInWhiteboard();
}

} // namespace

// Fills m_boards before subscribing, because the handlers use it to tell known boards from unknown
// ones. Window parts are wired only if they exist at this moment: the room has to create its
// windows before this controller, or their events get no handler here.
WhiteboardController::WhiteboardController(RoomComponent *room) : BaseController(room)
{
    for (const QString &id : RoomContext::WhiteboardIds())
        m_boards.insert(id, BoardView());

    WhiteboardGateway &boards = WhiteboardProxy();
    boards.on<NotifyWhiteboardStatusEvent>(
        NotifyWhiteboardStatusEvent::EVENT_NOTIFYWHITEBOARDSTATUS, this,
        [this](NotifyWhiteboardStatusEvent &e) {
            applyWhiteboardStatus(e.CurrentWhiteboardId(), e.WhiteboardsContent());
        });
    boards.on<SendVarsToWhiteboardEvent>(SendVarsToWhiteboardEvent::EVENT_SENDVARSTOWHITEBOARD,
                                         this, [this](SendVarsToWhiteboardEvent &e) {
                                             applyCommand(
                                                 *WhiteboardCommandFactory::create(e.Command()));
                                         });
    // A newly placed document opens at its first page on the current board.
    boards.on<NotifyNewDocumentInWhiteboardEvent>(
        NotifyNewDocumentInWhiteboardEvent::EVENT_NOTIFYNEWDOCUMENTINWHITEBOARD, this,
        [this](NotifyNewDocumentInWhiteboardEvent &e) { loadDocument(e.DocumentKey(), 1); });
    boards.on<NotifyNewWhiteboardSelectedEvent>(
        NotifyNewWhiteboardSelectedEvent::EVENT_NOTIFYNEWWHITEBOARDSELECTED, this,
        [this](NotifyNewWhiteboardSelectedEvent &e) { whiteboardSelected(e.WhiteboardId()); });
    boards.addEventListener(
        NotifyVideoUnloadedEvent::EVENT_NOTIFYVIDEOUNLOADED, this,
        [this](Event &) { clearWhiteboard(RoomContext::CurrentWhiteboardId(), true); });
    // The notice brings a page number but no document key, so the key comes from the current
    // board's record; a board without a document ignores it. The page is shown through the whole
    // of loadDocument, which also drops the strokes of the page before.
    boards.on<NotifyDocumentPageChangedEvent>(
        NotifyDocumentPageChangedEvent::EVENT_NOTIFYDOCUMENTPAGECHANGED, this,
        [this](NotifyDocumentPageChangedEvent &e) {
            const QString key =
                RoomContext::CurrentWhiteboardDocuments().value(RoomContext::CurrentWhiteboardId());
            if (!key.isEmpty())
                loadDocument(key, e.PageNumber());
        });
    boards.on<NotifyVideoLoadedEvent>(
        NotifyVideoLoadedEvent::EVENT_NOTIFYVIDEOLOADED, this,
        [this](NotifyVideoLoadedEvent &e) { loadVideo(e.Variables()); });
    subscribeVideoNotices();

    if (WhiteboardWindow *window = whiteboardWindow()) {
        window->addEventListener(WindowFocusChangeEvent::EVENT_WINDOWFOCUSCHANGE, this,
                                 [this](Event &) { refreshNewDocumentNotification(); });
        // The event does not name its board. The layer that sent it does: its object name is the
        // board id followed by a fixed suffix.
        window->addEventListener(QString::fromLatin1(StrokeLayerItem::EVENT_CLEARCURRENTWITHEBOARD),
                                 this, [this](Event &e) {
                                     auto *layer = dynamic_cast<StrokeLayerItem *>(e.target());
                                     // layerId of an empty board id yields the bare suffix, and
                                     // cutting off that many characters leaves the board id. If
                                     // the sender is no strokes layer the id is empty, which
                                     // m_boards does not hold, so the current board is taken.
                                     const QString suffix = StrokeLayerItem::layerId({});
                                     QString id = layer ? layer->objectName() : QString();
                                     id.chop(suffix.size());
                                     if (!m_boards.contains(id))
                                         id = RoomContext::CurrentWhiteboardId();
                                     clearWhiteboard(id, true);
                                     if (DocumentPagerComponent *p = pager())
                                         p->quickHide();
                                 });
        window->on<NewStrokeEvent>(NewStrokeEvent::EVENT_NEWSTROKEEVENT, this,
                                   [this](NewStrokeEvent &e) {
                                       if (e.NewStroke())
                                           handOverStroke(*e.NewStroke());
                                   });
        if (PinchRecognizer *pinches = window->pinchRecognizer())
            connect(pinches, &PinchRecognizer::pinch, this,
                    [this](const PinchStep &step) { pinch(step); });
        // Counterpart of showStrokesEditor, which turns pinching off while strokes are edited.
        window->addEventListener(HidingStrokesEditorEvent::EVENT_HIDINGSTROKESEDITOREVENT, this,
                                 [this](Event &) { m_pinchListening = true; });
        window->addEventListener(WhiteboardWindow::EVENT_WHITEBOARDSINGLECLICK, this,
                                 [this](Event &) { singleTap(); });
        window->addEventListener(WhiteboardWindow::EVENT_WHITEBOARDDOUBLECLICK, this,
                                 [this](Event &) { doubleTap(); });
        // One handler serves both the pager and the editor's top bar, so a page asked for from
        // either passes the same checks in goToPage.
        auto goToPage = [this](GoToPageEvent &e) { this->goToPage(e.Page(), e.WhiteboardId()); };
        if (DocumentPagerComponent *p = pager())
            p->on<GoToPageEvent>(GoToPageEvent::EVENT_GOTOPAGE, this, goToPage);
        if (StrokesEditorTopbar *t = topbar())
            t->on<GoToPageEvent>(GoToPageEvent::EVENT_GOTOPAGE, this, goToPage);
        // The tools are found by object name, not by type. The cast then goes from the item to its
        // EventDispatcher side, and an item without one is passed over.
        for (QQuickItem *item : window->findChildren<QQuickItem *>()) {
            if (item->objectName() == QLatin1String("strokesTools")) {
                if (auto *tools = dynamic_cast<EventDispatcher *>(item))
                    tools->addEventListener(ClearStrokesEvent::EVENT_CLEARSTROKES, this,
                                            [this](Event &) { clearStrokesByUser(); });
            }
        }
    }
    if (UiItem *options = room->whiteboardOptions()) {
        options->addEventListener(ShowStrokesEditorEvent::EVENT_SHOWSTROKESEDITOR, this,
                                  [this](Event &e) {
                                      e.stopImmediatePropagation();
                                      showStrokesEditor();
                                  });
        options->on<ClearWhiteboardEvent>(ClearWhiteboardEvent::EVENT_CLEARWHITEBOARD, this,
                                          [this](ClearWhiteboardEvent &e) {
                                              e.stopImmediatePropagation();
                                              clearWhiteboardByUser(e.WhiteboardId());
                                          });
    }
    if (OverlayBaseComponent *library = room->documentsListWindow()) {
        library->on<LoadDocumentToWhiteboardEvent>(
            LoadDocumentToWhiteboardEvent::EVENT_LOADDOCUMENTTOWHITEBOARD, this,
            [](LoadDocumentToWhiteboardEvent &e) {
                e.stopImmediatePropagation();
                RoomContext::setShowDocumentsList(false);
                // Only sends the request and closes the list. The board itself is filled by
                // loadDocument, called from the new-document notice above, in contrast to the
                // video case below, which loads here first.
                DocumentsProxy().loadDocumentToWhiteboard(e.DocumentKey());
            });
        library->on<LoadVideoToWhiteboardEvent>(
            LoadVideoToWhiteboardEvent::EVENT_LOADVIDEOTOWHITEBOARD, this,
            [this](LoadVideoToWhiteboardEvent &e) {
                e.stopImmediatePropagation();
                RoomContext::setShowDocumentsList(false);
                // Shown here at once; the others get it from the server.
                loadVideo(QJsonObject{{QStringLiteral("url"), e.VideoURL()},
                                      {QStringLiteral("currentTime"), 0},
                                      {QStringLiteral("playing"), false},
                                      {QStringLiteral("mutted"), false},
                                      {QStringLiteral("key"), e.VideoKey()}});
                WhiteboardProxy().loadVideo(e.VideoKey(), 0);
            });
    }
    if (OverlayBaseComponent *selection = room->whiteboardSelectionComponent()) {
        selection->on<ChangeWhiteboardEvent>(ChangeWhiteboardEvent::EVENT_CHANGEWHITEBOARDEVENT,
                                             this, [this](ChangeWhiteboardEvent &e) {
                                                 e.stopImmediatePropagation();
                                                 changeWhiteboard(e.WhiteboardId());
                                             });
    }
}

WhiteboardController::~WhiteboardController() = default;

WhiteboardWindow *WhiteboardController::whiteboardWindow() const
{
    return qobject_cast<WhiteboardWindow *>(room->whiteboardWindow());
}

DocumentPagerComponent *WhiteboardController::pager() const
{
    WhiteboardWindow *window = whiteboardWindow();
    return window ? window->whiteboardPager() : nullptr;
}

StrokesEditorTopbar *WhiteboardController::topbar() const
{
    WhiteboardWindow *window = whiteboardWindow();
    return window ? window->strokesEditorTopbar() : nullptr;
}

// Null both when there is no whiteboard window and when the window has no such part. Callers test
// the result, so board records can be updated even while nothing is there to draw on.
QQuickItem *WhiteboardController::part(const QString &boardId, const QString &suffix) const
{
    WhiteboardWindow *window = whiteboardWindow();
    return window ? window->boardPart(suffix, boardId) : nullptr;
}

// Unlike m_boards[boardId], this never adds an entry: an unknown id gets one shared empty view.
// The reference points into m_boards, so use it before anything inserts into or removes from that
// map.
const WhiteboardController::BoardView &WhiteboardController::board(const QString &boardId) const
{
    static const BoardView none;
    auto it = m_boards.constFind(boardId);
    return it == m_boards.cend() ? none : *it;
}

// Fills the user's session key and token into a media address that has placeholders for them; an
// address without placeholders comes back unchanged. Values are percent-encoded, so a key "a b"
// goes in as "a%20b". With no user set, the placeholders are replaced by nothing.
QString WhiteboardController::resolveMediaAddress(const QString &address)
{
    const auto &user = RoomContext::CurrentUser();
    QString resolved = address;
    // Replaces the first occurrence alone; a second copy of the same placeholder would stay in the
    // address. Encoding also turns braces into escapes, so a filled-in value can never be mistaken
    // for the next placeholder.
    const auto replaceFirst = [&resolved](const QString &placeholder, const QString &value) {
        const qsizetype at = resolved.indexOf(placeholder);
        if (at >= 0)
            resolved.replace(at, placeholder.size(),
                             QString::fromLatin1(QUrl::toPercentEncoding(value)));
    };
    replaceFirst(QStringLiteral("{session.key}"), user ? user->SessionKey() : QString());
    replaceFirst(QStringLiteral("{user.token}"), user ? user->SecurityToken() : QString());
    return resolved;
}

// Finds the board's layer by object name among the container's children and, if asked by make,
// creates it when absent. Pass false to look without side effects, as documentsArrived does. Null
// means no container, or no layer and none wanted.
StrokeLayerItem *WhiteboardController::strokesLayer(const QString &boardId, bool make)
{
    QQuickItem *content = part(boardId, DataContainer);
    if (!content)
        return nullptr;
    const QString id = StrokeLayerItem::layerId(boardId);
    for (QQuickItem *child : content->childItems()) {
        if (child->objectName() == id)
            if (auto *layer = qobject_cast<StrokeLayerItem *>(child))
                return layer;
    }
    if (!make)
        return nullptr;
    auto *layer = new StrokeLayerItem(content);
    layer->setObjectName(id);
    // The fixed z keeps strokes above the page or picture whatever the order of the children, so
    // content can be put first in the container without covering them.
    layer->setZ(StrokeLayerItem::Layer);
    return layer;
}

// Takes everything but the editor's canvas out of the board's container, the strokes layer
// included. The board's records in m_boards and RoomContext are not touched; clearWhiteboard
// resets those.
void WhiteboardController::emptyContent(const QString &boardId)
{
    QQuickItem *content = part(boardId, DataContainer);
    if (!content)
        return;
    const QString canvas = boardId + Canvas;
    for (QQuickItem *child : content->childItems()) {
        // The editor's canvas belongs to the board window, which re-makes it.
        if (child->objectName() == canvas)
            continue;
        // Detaching takes effect at once, so firstContent and the stacking code no longer see the
        // item, while the deletion waits for the event loop. That matters because an item may be
        // removed while one of its own signals or events is still being handled.
        child->setParentItem(nullptr);
        child->deleteLater();
    }
}

// Text and visibility are separate: hiding with an empty text also wipes the old one, so a later
// show has to bring its text again.
void WhiteboardController::setMessage(const QString &boardId, const QString &text, bool shown)
{
    if (WhiteboardWindow *window = whiteboardWindow())
        window->setBoardMessage(boardId, text);
    if (QQuickItem *message = part(boardId, Message))
        message->setVisible(shown);
}

// Runs one stroke command, live or replayed, on a board. An empty id stands for the current board.
// The command draws on the layer and returns the new stroke list, which becomes the board's
// record.
void WhiteboardController::applyCommand(const IStrokeCommand &command, const QString &boardId)
{
    const QString id = boardId.isEmpty() ? RoomContext::CurrentWhiteboardId() : boardId;
    if (!m_boards.contains(id))
        return;
    if (QQuickItem *content = part(id, DataContainer)) {
        // Must run before strokesLayer below, which may add a child. A container that is empty, or
        // holds just the editor's canvas, is still showing its empty-board message, and the first
        // command hides it.
        const QList<QQuickItem *> children = content->childItems();
        if (children.isEmpty() ||
            (children.size() == 1 && children.first()->objectName() == id + Canvas))
            setMessage(id, QString(), false);
    }
    StrokeLayerItem *layer = strokesLayer(id);
    if (!layer)
        return;
    // The layer may have been created a moment ago, so it gets the board's scale before the
    // command draws on it.
    layer->setContentScale(m_boards[id].scale);
    // The list is moved out for the length of the call, so the board's own list is not to be
    // relied on while execute runs. The entry is looked up again afterwards because a clear during
    // the call replaces it.
    StrokeList strokes = std::move(m_boards[id].strokes);
    strokes = command.execute(*layer, std::move(strokes));
    // A "clear" may have emptied the board meanwhile; the board's record stays the one kept.
    if (m_boards.contains(id))
        m_boards[id].strokes = std::move(strokes);
}

// Brings a board back to nothing: player, records, items, strokes, scale and any waiting document.
// The loaders call it first with showMessage false, so the empty-board text does not appear just
// before new content does.
void WhiteboardController::clearWhiteboard(const QString &boardId, bool showMessage)
{
    if (!m_boards.contains(boardId))
        return;
    // Has to come before the maps are changed: hideAndStopVideoPlayer, which this reaches for the
    // current board, returns early once the board's video entry is gone, and a playing video would
    // not be paused through its controls.
    removeVideoPlayer(boardId);
    RoomContext::setCurrentWhiteboardDocuments(
        without(RoomContext::CurrentWhiteboardDocuments(), boardId));
    RoomContext::setCurrentWhiteboardDocumentTypes(
        without(RoomContext::CurrentWhiteboardDocumentTypes(), boardId));
    RoomContext::setCurrentWhiteboardDocumentPages(
        without(RoomContext::CurrentWhiteboardDocumentPages(), boardId));
    RoomContext::setCurrentWhiteboardVideos(
        without(RoomContext::CurrentWhiteboardVideos(), boardId));
    RoomContext::setIsCurrentDocumentAVideo(
        with(RoomContext::IsCurrentDocumentAVideo(), boardId, false));

    if (auto *selection =
            qobject_cast<WhiteboardSelectionWindow *>(room->whiteboardSelectionComponent()))
        selection->changeWhiteboardDescription(boardId);
    // The pager and the top bar show the current board only, so clearing another board must not
    // reset their page numbers.
    if (boardId == RoomContext::CurrentWhiteboardId())
        showPageState(boardId, 0, 0);
    emptyContent(boardId);
    RoomContext::setWhiteboardLoading(RoomContext::whiteboardIdToIndex(boardId), false);
    // Replaces the whole entry and so drops strokes, scale and offset together. Code that wants to
    // keep the strokes has to move them out beforehand, as documentsArrived does.
    m_boards.insert(boardId, BoardView());
    m_pending.remove(boardId);
    setMessage(boardId, Texts::Instance()->textOr(textKey("message.emptyWhiteboard"), QString()),
               showMessage);
    // An open editor works with the scale and offset of the current board, which may just have
    // been reset, so its canvas is set up again.
    remakeCanvas();
    hintMemoryReclaim(0.1);
}

void WhiteboardController::clearAllWhiteboards()
{
    // No real board has an empty id, so nothing is spared.
    clearAllWhiteboardsExcept(QString());
}

void WhiteboardController::clearAllWhiteboardsExcept(const QString &boardId)
{
    for (const QString &id : RoomContext::WhiteboardIds()) {
        if (id != boardId)
            clearWhiteboard(id, true);
    }
}

// Finds videos as well as documents, since loadVideo records a video's key in the documents map
// too.
bool WhiteboardController::isDocumentOnWhiteboards(const QString &documentKey) const
{
    const auto documents = RoomContext::CurrentWhiteboardDocuments();
    for (const QString &id : RoomContext::WhiteboardIds()) {
        if (documents.contains(id) && documents.value(id) == documentKey)
            return true;
    }
    return false;
}

// Zero for both numbers means a board without pages, as after a clear or with a video. Callers
// make sure that boardId is the current board, because the top bar is given no id.
void WhiteboardController::showPageState(const QString &boardId, int page, int count)
{
    if (StrokesEditorTopbar *t = topbar())
        t->updatePages(page, count);
    if (DocumentPagerComponent *p = pager())
        p->setWhiteboardInfo(boardId, page, count);
}

// Clears the board, finds the document by key in the room's list and shows one page of it. An
// empty boardId stands for the current board. The clearing comes first and also happens when the
// key is not in the list yet, in which case the request waits in m_pending for documentsArrived.
void WhiteboardController::loadDocument(const QString &key, int page, const QString &boardId)
{
    const QString id = boardId.isEmpty() ? RoomContext::CurrentWhiteboardId() : boardId;
    if (!m_boards.contains(id))
        return;
    clearWhiteboard(id, false);
    std::shared_ptr<DocumentDTO> document;
    for (const auto &d : RoomContext::CurrentDocumentList()) {
        if (d && d->Key == key) {
            document = d;
            break;
        }
    }
    if (!document) {
        // Loaded when the library brings the key: a status may come before the list.
        if (!key.isEmpty())
            m_pending.insert(id, Pending{key, page});
        return;
    }
    QString address;
    int listed = 0;
    // Two shapes of document: one with a page list, where each page has its own address, and one
    // without, where the document's own address is shown as a single page if it counts at least
    // one.
    const bool paged = document->Pages && !document->Pages->isEmpty();
    if (paged) {
        listed = int(document->Pages->size());
        for (const DocumentPageDTO &p : *document->Pages) {
            // Page numbers are compared as text, so page 3 matches an entry written "3" and not
            // one written "03". When no entry matches, the address stays empty and the board gets
            // neither record nor image.
            if (p.Number == QString::number(page)) {
                address = p.URL;
                break;
            }
        }
    } else if (document->NumberOfPages > 0) {
        listed = 1;
        address = document->Url;
    }
    if (!address.isEmpty()) {
        // A negative page count in the document is recorded as 0; a document without a page list
        // is recorded as one page.
        const int count =
            paged ? (document->NumberOfPages >= 0 ? int(document->NumberOfPages) : 0) : 1;
        RoomContext::setCurrentWhiteboardDocuments(
            with(RoomContext::CurrentWhiteboardDocuments(), id, key));
        RoomContext::setCurrentWhiteboardDocumentTypes(
            with(RoomContext::CurrentWhiteboardDocumentTypes(), id, document->DocumentType));
        RoomContext::setCurrentWhiteboardDocumentPages(
            with(RoomContext::CurrentWhiteboardDocumentPages(), id,
                 std::make_shared<PagerDTO>(page, count)));
        if (auto *selection =
                qobject_cast<WhiteboardSelectionWindow *>(room->whiteboardSelectionComponent()))
            selection->changeWhiteboardDescription(id);
        placePageImage(id, address);
        if (id == RoomContext::CurrentWhiteboardId())
            showPageState(id, page, listed);
    }
    markUnviewed();
}

// Takes up the loads that loadDocument put off because their document was not listed. A board
// whose document is still not in the list keeps waiting for the next call.
void WhiteboardController::documentsArrived()
{
    // Walks a copy, because loadDocument clears the board and that removes its entry from
    // m_pending during the loop.
    const auto pending = m_pending;
    for (auto it = pending.begin(); it != pending.end(); ++it) {
        for (const auto &d : RoomContext::CurrentDocumentList()) {
            // loadDocument resets the board's entry and empties its container. The strokes are
            // therefore moved out of m_boards first, and the old layer is detached so that
            // emptyContent does not find it; both are put back afterwards.
            if (d && d->Key == it->key) {
                // The strokes replayed for the board stay: the page comes under them.
                StrokeList strokes = std::move(m_boards[it.key()].strokes);
                StrokeLayerItem *old = strokesLayer(it.key(), false);
                if (old)
                    old->setParentItem(nullptr);
                loadDocument(it->key, it->page, it.key());
                if (old) {
                    // Loading may have created a new strokes layer. It is discarded in favour of
                    // the old one, which still has the replayed drawing, so the board does not end
                    // up with two layers of the same name.
                    if (QQuickItem *content = part(it.key(), DataContainer)) {
                        for (QQuickItem *child : content->childItems())
                            if (qobject_cast<StrokeLayerItem *>(child))
                                child->deleteLater();
                        old->setParentItem(content);
                        // Hidden for now: the page's width is not known yet, so neither is the
                        // scale. pageImageLoaded shows the layer again.
                        old->setVisible(false);
                    }
                    m_boards[it.key()].strokes = std::move(strokes);
                } else {
                    m_boards[it.key()].strokes = std::move(strokes);
                }
                break;
            }
        }
    }
}

// Puts a page image into an emptied container and starts loading it. The board counts as loading
// until pageImageLoaded or pageImageFailed ends that, so the flag is set before the source is.
void WhiteboardController::placePageImage(const QString &boardId, const QString &address)
{
    RoomContext::setWhiteboardLoading(RoomContext::whiteboardIdToIndex(boardId), true);
    m_boards[boardId].offset = QPointF();
    emptyContent(boardId);
    QQuickItem *content = part(boardId, DataContainer);
    if (!content)
        return;
    auto *image = new PageImageItem(content);
    image->setObjectName(boardId + Image);
    // A pinch may have left the container scaled, and the new page has to start at its natural
    // fit.
    content->setScale(1);
    // First in the container: the canvas, when one is kept, comes after it.
    if (QQuickItem *first = content->childItems().first(); first != image)
        image->stackBefore(first);
    if (QQuickItem *scroller = part(boardId, Scroller))
        scroller->setProperty("contentY", 0);
    setMessage(boardId, QString(), false);
    // The board may get other content while the image loads. The image is deleted by then or soon
    // after, and the guard turns null with it, so a late signal does not reach a dead item.
    QPointer<PageImageItem> guard(image);
    connect(image, &PageImageItem::loaded, this, [this, boardId, guard] {
        if (guard)
            pageImageLoaded(boardId, guard);
    });
    connect(image, &PageImageItem::failed, this, [this, boardId, guard] {
        if (guard)
            pageImageFailed(boardId);
    });
    // Comes last, after both connections, so a result that is ready at once still finds its
    // handlers.
    image->setSource(QUrl(resolveMediaAddress(address)));
}

// Fits the page to the board's width. A source 1600 by 1200 on a board 800 wide gives a scale of
// 0.5 and an image 800 by 600; the strokes layer gets the source size with that same scale, so
// strokes stay on the spot of the page they were drawn on.
void WhiteboardController::pageImageLoaded(const QString &boardId, PageImageItem *image)
{
    QQuickItem *view = part(boardId, {});
    const qreal width = view ? view->width() : 0;
    const QSize source = image->sourceSize();
    // Either width can be 0, with no view laid out or no picture size. The scale then stays as it
    // was, and the division is avoided.
    if (width > 0 && source.width() > 0)
        m_boards[boardId].scale = width / source.width();
    StrokeLayerItem *layer = strokesLayer(boardId);
    if (layer) {
        layer->setContentSize(source);
        layer->setContentScale(m_boards[boardId].scale);
    }
    if (width > 0 && source.width() > 0) {
        image->setWidth(width);
        image->setHeight(width * source.height() / source.width());
    }
    if (QQuickItem *content = part(boardId, DataContainer)) {
        content->setWidth(image->width());
        content->setHeight(image->height());
    }
    // Ends the hiding done by applyWhiteboardStatus or documentsArrived while the page was
    // loading: size and scale are now right.
    if (layer)
        layer->setVisible(true);
    RoomContext::setWhiteboardLoading(RoomContext::whiteboardIdToIndex(boardId), false);
    remakeCanvas();
}

void WhiteboardController::pageImageFailed(const QString &boardId)
{
    // Pen-down works again, and the board says it has nothing to show.
    RoomContext::setWhiteboardLoading(RoomContext::whiteboardIdToIndex(boardId), false);
    setMessage(boardId, Texts::Instance()->textOr(textKey("message.emptyWhiteboard"), QString()),
               true);
}

// Rebuilds the boards from a full snapshot of the room. Each record is applied in a fixed order,
// content before commands, because loading content clears the board and would wipe strokes
// replayed earlier.
void WhiteboardController::applyWhiteboardStatus(const QString &currentBoardId,
                                                 const QList<WhiteboardStatusDTO> &boards)
{
    // The current board is set first, since clearing and loading update the pager and top bar only
    // for the board that is current. An unknown id leaves the current board as it was.
    if (!currentBoardId.isEmpty() && m_boards.contains(currentBoardId))
        RoomContext::setCurrentWhiteboardId(currentBoardId);
    clearAllWhiteboards();
    for (const WhiteboardStatusDTO &record : boards) {
        // An unknown board is skipped; the others still load.
        if (!m_boards.contains(record.Id))
            continue;
        bool hasContent = false;
        if (record.CurrentDocument.isObject()) {
            const QJsonObject document = record.CurrentDocument.toObject();
            // The page may come as a number or as text: 3 and "3" both open page 3. Text that is
            // no number turns into 0, and anything below 1 opens page 1.
            const QJsonValue page = document.value(QStringLiteral("page"));
            const int number = page.isDouble()   ? page.toInt(1)
                               : page.isString() ? page.toString().toInt()
                                                 : 1;
            const QString key = document.value(QStringLiteral("key")).toString();
            if (!key.isEmpty()) {
                loadDocument(key, number > 0 ? number : 1, record.Id);
                hasContent = true;
            }
        } else if (record.CurrentVideo.isObject()) {
            loadVideo(record.CurrentVideo.toObject(), record.Id);
            hasContent = true;
        }
        if (record.Commands && !record.Commands->isEmpty()) {
            // A board with strokes alone has no image to wait for, so its layer is not hidden and
            // its strokes show as they are replayed.
            if (hasContent) {
                if (StrokeLayerItem *layer = strokesLayer(record.Id)) {
                    // Shown once the page has loaded and the board's scale is known.
                    if (RoomContext::CurrentWhiteboardLoadingDocument().value(
                            RoomContext::whiteboardIdToIndex(record.Id)) ||
                        !m_pending.value(record.Id).key.isEmpty())
                        layer->setVisible(false);
                }
            }
            // Entries that are not arrays are skipped one by one, so the rest of the drawing is
            // still replayed in its stored order.
            for (const QJsonValue &stored : *record.Commands) {
                if (!stored.isArray())
                    continue;
                const WhiteboardCommand command(stored.toArray());
                applyCommand(*WhiteboardCommandFactory::create(command), record.Id);
            }
        }
    }
    // Once at the end, when all records are in place: icon, top bar, page numbers and canvas are
    // then taken from the final state.
    followCurrentBoard();
}

// Brings everything that shows the current board in line with it. Run it after the current id has
// changed. A board without a page record, one with a video for example, shows page 0 of 0.
void WhiteboardController::followCurrentBoard()
{
    const QString current = RoomContext::CurrentWhiteboardId();
    if (auto *options = qobject_cast<WhiteboardOptionsComponent *>(room->whiteboardOptions()))
        options->setCurrentWhiteboardIcon();
    if (StrokesEditorTopbar *t = topbar())
        t->updateCurrentWhiteboard();
    const auto state = RoomContext::CurrentWhiteboardDocumentPages().value(current);
    showPageState(current, state ? state->currentPage() : 0, state ? state->pagesCount() : 0);
    remakeCanvas();
}

// Does nothing unless the strokes editor is open, so callers can use it after any change of scale,
// offset or board without checking first.
void WhiteboardController::remakeCanvas()
{
    if (!RoomContext::ShowStrokesEditor())
        return;
    if (WhiteboardWindow *window = whiteboardWindow()) {
        const BoardView &view = board(RoomContext::CurrentWhiteboardId());
        window->initializeStrokesCanvas(view.scale, view.offset.x(), view.offset.y());
    }
}

void WhiteboardController::markUnviewed()
{
    m_unviewedDocuments = true;
    refreshNewDocumentNotification();
}

// Run when content arrives and when the window's focus changes. While the whiteboard window lacks
// focus and something is unviewed, the menu's animation is started once; in all other cases the
// content counts as viewed, the flag is cleared and the animation hidden.
void WhiteboardController::refreshNewDocumentNotification()
{
    WhiteboardWindow *window = whiteboardWindow();
    MainMenuWindow *menu = room->mainMenuWindow();
    if (window && !window->IsOnFocus() && m_unviewedDocuments) {
        if (menu && !menu->existsDocumentNotification())
            menu->showNewDocumentAnimation();
        return;
    }
    m_unviewedDocuments = false;
    if (menu)
        menu->hideNewDocumentAnimation();
}

// A page change by the local user: shown here first, then passed to the others. It needs the right
// to write and is refused for a board other than the current one, since the gateway call carries a
// page but no board.
void WhiteboardController::goToPage(int page, const QString &boardId)
{
    if (!mayWrite() || boardId != RoomContext::CurrentWhiteboardId())
        return;
    const QString key = RoomContext::CurrentWhiteboardDocuments().value(boardId);
    if (key.isEmpty())
        return;
    for (const auto &d : RoomContext::CurrentDocumentList()) {
        if (!d || d->Key != key)
            continue;
        // Pages count from 1 up to the length of the page list: with 5 pages, 0 and 6 are refused.
        // Documents without a page list cannot be paged at all.
        if (!d->Pages || d->Pages->isEmpty() || page < 1 || page > d->Pages->size())
            return;
        loadDocument(key, page, boardId);
        DocumentsProxy().changeDocumentPage(page);
        return;
    }
}

// The local user's switch of board, which is also sent to the gateway; whiteboardSelected is the
// same switch arriving from there and sends nothing back.
void WhiteboardController::changeWhiteboard(const QString &boardId)
{
    if (!m_boards.contains(boardId))
        return;
    // Has to run before the current id changes, because it is the board being left whose video
    // must stop.
    hideAndStopVideoPlayer(RoomContext::CurrentWhiteboardId(), true);
    WhiteboardProxy().changeWhiteboard(boardId);
    RoomContext::setCurrentWhiteboardId(boardId);
    RoomContext::setWhiteboardSelectionVisible(false);
    if (DocumentPagerComponent *p = pager())
        p->quickHide();
    followCurrentBoard();
}

void WhiteboardController::whiteboardSelected(const QString &boardId)
{
    if (!m_boards.contains(boardId))
        return;
    hideAndStopVideoPlayer(RoomContext::CurrentWhiteboardId(), true);
    RoomContext::setCurrentWhiteboardId(boardId);
    if (DocumentPagerComponent *p = pager())
        p->quickHide();
    followCurrentBoard();
}

void WhiteboardController::clearWhiteboardByUser(const QString &boardId)
{
    clearWhiteboard(boardId, true);
    if (DocumentPagerComponent *p = pager())
        p->quickHide();
    WhiteboardProxy().sendCommandToWhiteboard(QStringLiteral("clear"));
}

void WhiteboardController::clearStrokesByUser()
{
    applyCommand(ClearStrokesCommand());
    WhiteboardProxy().sendCommandToWhiteboard(QStringLiteral("clearStrokes"));
}

// Sends a finished stroke and draws it here through the same DrawStrokeCommand form, so the local
// board and its stroke list are built from exactly the parameters that were sent.
void WhiteboardController::handOverStroke(const Stroke &stroke)
{
    const QJsonArray parameters = stroke.Parameters();
    WhiteboardProxy().sendCommandToWhiteboard(QStringLiteral("draw"), toAmf(parameters));
    applyCommand(DrawStrokeCommand(parameters));
}

// Zooms a page by scaling a captured copy while the fingers move and giving the result to the real
// container at the end. Ignored while the strokes editor or the main menu is open, on a video, and
// on boards whose first child is no page image.
void WhiteboardController::pinch(const PinchStep &step)
{
    WhiteboardWindow *window = whiteboardWindow();
    if (!m_pinchListening || !window || RoomContext::IsMainMenuVisible())
        return;
    const QString current = RoomContext::CurrentWhiteboardId();
    if (RoomContext::IsCurrentDocumentAVideo().value(current))
        return;
    QQuickItem *content = part(current, DataContainer);
    if (!content || content->childItems().isEmpty() ||
        !qobject_cast<PageImageItem *>(content->childItems().first()))
        return;
    QQuickItem *copy = part(current, QStringLiteral("_image_capture_container"));
    // An end without a preceding step has nothing to take over. Scale and position are read from
    // the copy before the capture is removed.
    if (step.phase == PinchStep::Phase::End) {
        if (!m_zooming)
            return;
        if (copy) {
            content->setScale(copy->scale());
            content->setPosition(copy->position());
        }
        window->removeCaptureImageForZoom();
        m_zooming = false;
        return;
    }
    m_zooming = true;
    // Captured once for each zoom; the following steps reuse the same copy.
    if (!window->isShowingZoomCapture())
        window->captureImageForZoom();
    if (!copy)
        return;
    // The larger of the two factors is used, unless the horizontal one is exactly 1 and so says
    // nothing: 1.2 and 1.1 give 1.2, while 1 and 0.9 give 0.9.
    const qreal f = step.scaleX >= step.scaleY && step.scaleX != 1 ? step.scaleX : step.scaleY;
    const qreal scale = copy->scale();
    // A factor that is zero, negative or not a number is dropped. The limits look at the scale
    // before this step: at 5 or more growing stops, at 0.2 or less shrinking stops, and the
    // opposite direction stays possible.
    if (!(f > 0) || (f < 1 && scale <= 0.2) || (f > 1 && scale >= 5))
        return;
    // The container scales from its top-left corner: keep its centre where it shows.
    const QPointF half(copy->width() / 2, copy->height() / 2);
    // Example: a copy 400 by 200 at (0, 0) with scale 1 has its centre at (200, 100). With a
    // factor of 1.5 it moves to (-100, -50), and the centre still lies at (200, 100).
    const QPointF centre = copy->position() + half * scale;
    copy->setScale(scale * f);
    copy->setPosition(centre - half * scale * f);
}

// Shows or hides the controls that fit the content: the player's for a video, the pager for a
// document. The video test returns early because a video's key is in the documents map too and
// would bring up the pager.
void WhiteboardController::singleTap()
{
    const QString current = RoomContext::CurrentWhiteboardId();
    if (!RoomContext::CurrentWhiteboardVideos().value(current).isEmpty() &&
        RoomContext::IsCurrentDocumentAVideo().value(current)) {
        if (VideoPlayerComponent *player = videoPlayer(current))
            player->toggleShowPlayer();
        return;
    }
    if (RoomContext::CurrentWhiteboardDocuments().value(current).isEmpty())
        return;
    if (DocumentPagerComponent *p = pager())
        p->toggle();
}

// On a shared desktop or a video this adjusts the picture's size; on a page it undoes the zoom and
// fits the page to the board's width again. Desktop sharing is tested first.
void WhiteboardController::doubleTap()
{
    if (RoomContext::IsMainMenuVisible())
        return;
    const QString current = RoomContext::CurrentWhiteboardId();
    if (RoomContext::CurrentWhiteboardHasDesktopSharing().value(current)) {
        if (DesktopSharingComponent *desktop = desktopView(current))
            desktop->adjustVideoSize();
        return;
    }
    if (RoomContext::IsCurrentDocumentAVideo().value(current)) {
        if (VideoPlayerComponent *player = videoPlayer(current))
            player->adjustVideoSize();
        return;
    }
    QQuickItem *content = part(current, DataContainer);
    QQuickItem *view = part(current, {});
    if (!content || !view || content->childItems().isEmpty())
        return;
    auto *image = qobject_cast<PageImageItem *>(content->childItems().first());
    if (!image || image->sourceSize().width() <= 0 || view->width() <= 0)
        return;
    // The same fit as in pageImageLoaded: a source 1600 wide on a board 800 wide gives 0.5. The
    // strokes layer must get it too, or strokes and page would drift apart.
    m_boards[current].scale = view->width() / image->sourceSize().width();
    if (StrokeLayerItem *layer = strokesLayer(current))
        layer->setContentScale(m_boards[current].scale);
    content->setScale(1);
    // The pinch moved the container about its centre: put it back where the viewport lays it.
    content->setPosition(QPointF());
    image->setWidth(view->width());
    image->setHeight(view->width() * image->sourceSize().height() / image->sourceSize().width());
}

// True when the current board has a document or video, strokes, or a shared desktop. Videos count
// through the documents map, where loadVideo records their key.
bool WhiteboardController::holdsSwipes() const
{
    const QString current = RoomContext::CurrentWhiteboardId();
    return !RoomContext::CurrentWhiteboardDocuments().value(current).isEmpty() ||
           !board(current).strokes.isEmpty() ||
           RoomContext::CurrentWhiteboardHasDesktopSharing().value(current);
}

// Opens the editor with the current board's scale and offset. Needs a window and a user with the
// right to write, else nothing changes. Pinching is off from here until the editor's hiding event.
void WhiteboardController::showStrokesEditor()
{
    const auto &user = RoomContext::CurrentUser();
    WhiteboardWindow *window = whiteboardWindow();
    if (!window || !user || !user->IsAllowedToWriteInWhiteboard())
        return;
    const BoardView &view = board(RoomContext::CurrentWhiteboardId());
    RoomContext::setShowStrokesEditor(true);
    // The controls go; a playing video plays on.
    hideAndStopVideoPlayer(RoomContext::CurrentWhiteboardId(), false);
    window->handleShowStrokesEditor(view.scale, view.offset.x(), view.offset.y());
    m_pinchListening = false;
}

// The first child in stacking order is the board's main content. loadVideo and
// notifyNewDesktopSharing stack their view there, and videoPlayer and desktopView find it again by
// casting this item, getting null for any other kind.
QQuickItem *WhiteboardController::firstContent(const QString &boardId) const
{
    QQuickItem *content = part(boardId, DataContainer);
    if (!content)
        return nullptr;
    const QList<QQuickItem *> children = content->childItems();
    return children.isEmpty() ? nullptr : children.first();
}

VideoPlayerComponent *WhiteboardController::videoPlayer(const QString &boardId) const
{
    return qobject_cast<VideoPlayerComponent *>(firstContent(boardId));
}

DesktopSharingComponent *WhiteboardController::desktopView(const QString &boardId) const
{
    return qobject_cast<DesktopSharingComponent *>(firstContent(boardId));
}

// Keeps an item exactly as large as the board's view, now and whenever the view changes size. The
// item is the connections' context, so they end when it is deleted and the captured pointer is not
// used after that.
void WhiteboardController::fillBoard(const QString &boardId, QQuickItem *item)
{
    QQuickItem *view = part(boardId, {});
    if (!view || !item)
        return;
    const auto layOut = [view, item] {
        item->setPosition(QPointF());
        item->setHeight(view->height());
        item->setWidth(view->width());
    };
    layOut();
    connect(view, &QQuickItem::widthChanged, item, layOut);
    connect(view, &QQuickItem::heightChanged, item, layOut);
}

// Replaces a board's content with a video. Clears the board, builds player and controls, records
// the video, and then starts it; without a container the records are still made. An empty boardId
// stands for the current board.
void WhiteboardController::loadVideo(const QJsonObject &fields, const QString &boardId)
{
    const QString id = boardId.isEmpty() ? RoomContext::CurrentWhiteboardId() : boardId;
    if (!m_boards.contains(id))
        return;
    // Only an http or https address is kept: anything else fails as a video that cannot load.
    VideoDTO video(fields);
    // The kind is taken from the address as it came; its placeholders are filled in further down,
    // before the player gets it.
    video.documentType = VideoDTO::videoKindOf(video.url);

    clearWhiteboard(id, false);
    // After clearWhiteboard, which turns loading off. It stays on until the picture has a size, a
    // sound file settles, or loading fails.
    RoomContext::setWhiteboardLoading(RoomContext::whiteboardIdToIndex(id), true);
    if (DocumentPagerComponent *p = pager())
        p->quickHide();

    QQuickItem *content = part(id, DataContainer);
    VideoPlayerComponent *player = nullptr;
    if (content) {
        emptyContent(id);
        player = ViewFactory::createSkinnedOrBare<VideoPlayerComponent>(
            room, SkinsUri, QStringLiteral("VideoPlayerComponent"), {}, content);
        auto *controls = ViewFactory::createSkinnedOrBare<VideoPlayerControls>(
            room, SkinsUri, QStringLiteral("VideoPlayerControls"), {}, content);
        player->setObjectName(id + QStringLiteral("_video"));
        controls->setObjectName(id + QStringLiteral("_video_controls"));
        controls->setZ(ControlsLayer);
        player->WhiteboardId(id);
        player->setPlayerControls(controls);
        // The board's touch surface lies above: presses on the control bar go to the bar.
        if (WhiteboardWindow *window = whiteboardWindow())
            if (BoardGestureArea *gestures = window->gestureArea())
                gestures->addPassThrough(controls->partItem(QStringLiteral("videoControls")));
        // First the player, then its controls; the canvas, when one is kept, after them.
        if (QQuickItem *first = content->childItems().first(); first != player) {
            player->stackBefore(first);
            controls->stackAfter(player);
        }
    }

    video.url = resolveMediaAddress(video.url);
    // The key goes into the documents and the videos map. The first makes the board count as
    // occupied, for instance in isDocumentOnWhiteboards; the second is what hideAndStopVideoPlayer
    // asks.
    RoomContext::setCurrentWhiteboardDocuments(
        with(RoomContext::CurrentWhiteboardDocuments(), id, video.key));
    RoomContext::setCurrentWhiteboardVideos(
        with(RoomContext::CurrentWhiteboardVideos(), id, video.key));
    RoomContext::setCurrentWhiteboardDocumentTypes(
        with(RoomContext::CurrentWhiteboardDocumentTypes(), id, video.documentType));
    RoomContext::setCurrentWhiteboardDocumentPages(
        without(RoomContext::CurrentWhiteboardDocumentPages(), id));
    RoomContext::setIsCurrentDocumentAVideo(with(RoomContext::IsCurrentDocumentAVideo(), id, true));
    if (id == RoomContext::CurrentWhiteboardId())
        showPageState(id, 0, 0);
    if (auto *selection =
            qobject_cast<WhiteboardSelectionWindow *>(room->whiteboardSelectionComponent()))
        selection->changeWhiteboardDescription(id, true);
    markUnviewed();
    if (!player)
        return;

    // Subscribed before showVideo and fillBoard, either of which can bring the first size; a later
    // subscription would miss it and leave the board loading.
    followResizes(id, player, true);
    player->on<NotifyVideoLoadingErrorEvent>(
        NotifyVideoLoadingErrorEvent::EVENT_NOTIFYVIDEOLOADINGERROR, this,
        [this, id](NotifyVideoLoadingErrorEvent &e) {
            // This event bubbles; the failure is dealt with here, so it goes no further up.
            e.stopPropagation();
            videoFailed(id);
        });
    // A start time that is not a number would spoil any position reckoned from it, so the video
    // starts at 0.
    if (std::isnan(video.currentTime))
        video.currentTime = 0;
    player->showVideo(video);
    // After the player's own subscriptions: the local effect comes first, the call second.
    forwardControls(player);
    // The board's layout gives the player its size, which starts its first resize.
    fillBoard(id, player);
    fillBoard(id, player->playerControls());
}

// Sends the local user's actions on the control bar to the gateway. The event classes are the same
// ones subscribeVideoNotices handles; the sender makes the difference: from the controls they are
// local actions, from the gateway those of others.
void WhiteboardController::forwardControls(VideoPlayerComponent *player)
{
    VideoPlayerControls *controls = player->playerControls();
    if (!controls)
        return;
    controls->on<NotifyVideoPlayedEvent>(
        NotifyVideoPlayedEvent::EVENT_NOTIFYVIDEOPLAYED, this, [this](NotifyVideoPlayedEvent &e) {
            WhiteboardProxy().playVideo(e.TrackValue(), e.WhiteboardID());
        });
    controls->on<NotifyVideoPausedEvent>(
        NotifyVideoPausedEvent::EVENT_NOTIFYVIDEOPAUSED, this, [this](NotifyVideoPausedEvent &e) {
            WhiteboardProxy().pauseVideo(e.TrackValue(), e.WhiteboardID());
        });
    controls->on<NotifyVideoTrackedEvent>(NotifyVideoTrackedEvent::EVENT_NOTIFYVIDEOTRACKED, this,
                                          [this](NotifyVideoTrackedEvent &e) {
                                              WhiteboardProxy().trackVideo(e.TrackValue(),
                                                                           e.WhiteboardID());
                                          });
    controls->on<NotifyVideoMutedEvent>(
        NotifyVideoMutedEvent::EVENT_NOTIFYVIDEOMUTED, this, [this](NotifyVideoMutedEvent &e) {
            WhiteboardProxy().muteVideo(e.Muted(), e.WhiteboardID());
        });
}

void WhiteboardController::subscribeVideoNotices()
{
    // Another participant's action: the player of the board named, or of the current board
    // when none is named; a board without a player ignores it.
    const auto playerFor = [this](const QString &named) {
        // Looked up at each notice, not kept, because the player on a board changes with every
        // load.
        return videoPlayer(named.isEmpty() ? RoomContext::CurrentWhiteboardId() : named);
    };
    WhiteboardGateway &boards = WhiteboardProxy();
    boards.on<NotifyVideoPlayedEvent>(NotifyVideoPlayedEvent::EVENT_NOTIFYVIDEOPLAYED, this,
                                      [playerFor](NotifyVideoPlayedEvent &e) {
                                          if (auto *player = playerFor(e.WhiteboardID()))
                                              player->playVideo(e.TrackValue());
                                      });
    boards.on<NotifyVideoPausedEvent>(NotifyVideoPausedEvent::EVENT_NOTIFYVIDEOPAUSED, this,
                                      [playerFor](NotifyVideoPausedEvent &e) {
                                          if (auto *player = playerFor(e.WhiteboardID()))
                                              player->pauseVideo(e.TrackValue());
                                      });
    boards.on<NotifyVideoTrackedEvent>(NotifyVideoTrackedEvent::EVENT_NOTIFYVIDEOTRACKED, this,
                                       [playerFor](NotifyVideoTrackedEvent &e) {
                                           if (auto *player = playerFor(e.WhiteboardID()))
                                               player->trackVideo(e.TrackValue());
                                       });
    boards.on<NotifyVideoMutedEvent>(NotifyVideoMutedEvent::EVENT_NOTIFYVIDEOMUTED, this,
                                     [playerFor](NotifyVideoMutedEvent &e) {
                                         if (auto *player = playerFor(e.WhiteboardID()))
                                             player->forceMuteVideo(e.Muted());
                                     });
}

// Keeps a board's strokes matched to a video or desktop view: hidden when a resize begins, placed
// on each new size, shown when it ends. The video flag adds the handling of loading state and
// controls, which a shared desktop lacks.
void WhiteboardController::followResizes(const QString &boardId, SizedVideoItem *view, bool video)
{
    QPointer<SizedVideoItem> guard(view);
    // A view that has left its board (replaced, cleared) moves nothing any more.
    const auto current = [this, boardId, guard] {
        return guard && firstContent(boardId) == guard.data();
    };
    view->addEventListener(NotifyVideoBeganResize::EVENT_NOTIFYVIDEOBEGANRESIZE, this,
                           [this, boardId, current](Event &) {
                               if (!current())
                                   return;
                               if (StrokeLayerItem *layer = strokesLayer(boardId))
                                   layer->setVisible(false);
                           });
    view->addEventListener(
        NotifyVideoEndedResize::EVENT_NOTIFYVIDEOENDEDRESIZE, this,
        [this, boardId, current, guard, video](Event &) {
            if (!current())
                return;
            // For a video the end of a resize is not always the end of loading: until
            // placeStrokesOver has seen a picture with width and height, the strokes stay hidden.
            // Sound files are the exception, since no such picture will come.
            const int index = RoomContext::whiteboardIdToIndex(boardId);
            if (video && RoomContext::CurrentWhiteboardLoadingDocument().value(index) &&
                RoomContext::CurrentWhiteboardDocumentTypes().value(boardId) ==
                    VideoDTO::AUDIO_KIND) {
                // A sound file never shows a picture: its first settled size ends the loading.
                RoomContext::setWhiteboardLoading(index, false);
                if (VideoPlayerControls::canControl())
                    if (auto *player = qobject_cast<VideoPlayerComponent *>(guard.data()))
                        if (VideoPlayerControls *controls = player->playerControls())
                            controls->show();
            }
            // Strokes show once the picture has a size: never at a wrong one.
            if (video && RoomContext::CurrentWhiteboardLoadingDocument().value(index))
                return;
            if (StrokeLayerItem *layer = strokesLayer(boardId))
                layer->setVisible(true);
        });
    view->on<NotifyVideoResized>(NotifyVideoResized::EVENT_NOTIFYVIDEORESIZED, this,
                                 [this, boardId, current, guard, video](NotifyVideoResized &e) {
                                     if (!current())
                                         return;
                                     followScroll(boardId, guard, video);
                                     placeStrokesOver(boardId, guard, e.VideoWidth(),
                                                      e.VideoHeight(), video);
                                 });
}

void WhiteboardController::followScroll(const QString &boardId, SizedVideoItem *view, bool video)
{
    // In native size the picture scrolls inside the view: its strokes move with it. Watched
    // from the first sizing on, once the view's holder is there.
    static const char *const Following = "vzStrokesFollowScroll";
    QQuickItem *holder = view->partItem(QStringLiteral("videoHolder"));
    // This runs at every sizing, so a property on the view records that it is already watched;
    // without it each sizing would add another set of connections.
    if (!holder || view->property(Following).toBool())
        return;
    view->setProperty(Following, true);
    QPointer<SizedVideoItem> guard(view);
    const auto follow = [this, boardId, guard, video] {
        if (guard && firstContent(boardId) == guard.data())
            placeStrokesOver(boardId, guard, guard->holderWidth(), guard->holderHeight(), video);
    };
    // Scrolling can move the holder itself or the item around it, so both are watched. The view is
    // left out when it is the holder's parent: its own position is not a scroll position.
    for (QQuickItem *moving : {holder, holder->parentItem()}) {
        if (!moving || moving == view)
            continue;
        connect(moving, &QQuickItem::xChanged, view, follow);
        connect(moving, &QQuickItem::yChanged, view, follow);
    }
}

// Lays the strokes layer exactly over the picture and records scale and offset for the editor. The
// width and height passed are those of the picture as shown; the layer gets the video's own size
// and the scale apart.
void WhiteboardController::placeStrokesOver(const QString &boardId, SizedVideoItem *view,
                                            double width, double height, bool video)
{
    StrokeLayerItem *layer = strokesLayer(boardId);
    if (!layer || !view)
        return;
    // A view that has no scale yet reports 0 or less, and strokes drawn at that would vanish; 1
    // stands in until a real one comes.
    const double scale = view->CurrentVideoScale() > 0 ? view->CurrentVideoScale() : 1;
    layer->setContentSize(QSizeF(view->VideoWidth(), view->VideoHeight()));
    layer->setContentScale(scale);
    // Where the picture shows: centred on an axis on which it is smaller than the board, else
    // from its corner moved by the view's scroll position.
    QPointF at;
    if (QQuickItem *holder = view->partItem(QStringLiteral("videoHolder"))) {
        // The holder's top left corner in the view's coordinates, which already includes centring
        // and scrolling. Adding the view's position below turns it into the container's
        // coordinates, where the layer lives.
        at = holder->mapToItem(view, QPointF());
    } else {
        // On an area of 1000 an extent of 600 starts at 200, half of the free 400. An extent of
        // 1200, or one of 0, starts at 0.
        const auto along = [](double area, double extent) {
            return extent > 0 && extent < area ? (area - extent) * 0.5 : 0.0;
        };
        at = QPointF(along(view->width(), width), along(view->height(), height));
    }
    at += view->position();
    layer->setPosition(at);
    BoardView &board = m_boards[boardId];
    // Compared before the new values are stored, or there would be no difference left to see.
    const bool resized = !qFuzzyCompare(board.scale, scale) || board.offset != at;
    board.scale = scale;
    board.offset = at;
    if (!video)
        return;
    if (width > 0 && height > 0) {
        const int index = RoomContext::whiteboardIdToIndex(boardId);
        // Read before the loading flag is turned off: a board still loading at this point is
        // getting its first picture.
        const bool firstSize = RoomContext::CurrentWhiteboardLoadingDocument().value(index);
        RoomContext::setWhiteboardLoading(index, false);
        if (VideoPlayerControls::canControl())
            if (auto *player = qobject_cast<VideoPlayerComponent *>(view))
                if (VideoPlayerControls *controls = player->playerControls())
                    controls->show();
        // A sizing outside a resize (the first picture) shows the strokes at once.
        if (firstSize && !view->isWatchingSize())
            layer->setVisible(true);
    }
    if (resized)
        remakeCanvas();
}

// Hides the control bar of a board's video and, if pause is set, stops a playing one through the
// controls, so the pause takes the same path as a press by the user. With pause false the video
// plays on.
void WhiteboardController::hideAndStopVideoPlayer(const QString &boardId, bool pause)
{
    if (RoomContext::CurrentWhiteboardVideos().value(boardId).isEmpty())
        return;
    VideoPlayerComponent *player = videoPlayer(boardId);
    VideoPlayerControls *controls = player ? player->playerControls() : nullptr;
    if (!controls)
        return;
    controls->quickHide();
    // Pauses, and tells the others, only for a teacher or a writer.
    if (pause && controls->isVideoPlaying())
        controls->togglePlayVideo();
}

// Takes the player off a board but leaves the document and video records, which clearWhiteboard
// removes itself and videoFailed keeps. Returns at once when the first child is no player, so it
// can be called for any board.
void WhiteboardController::removeVideoPlayer(const QString &boardId)
{
    VideoPlayerComponent *player = videoPlayer(boardId);
    if (!player)
        return;
    // Comes before the player is taken apart, while its controls can still be asked whether the
    // video is playing.
    if (boardId == RoomContext::CurrentWhiteboardId())
        hideAndStopVideoPlayer(boardId, true);
    player->stopBufferingVideo();
    player->pauseVideo(0);
    player->removeVideo();
    emptyContent(boardId);
    RoomContext::setIsCurrentDocumentAVideo(
        with(RoomContext::IsCurrentDocumentAVideo(), boardId, false));
}

void WhiteboardController::videoFailed(const QString &boardId)
{
    // The board still records the video (its tile keeps it, the library will not delete it).
    RoomContext::setWhiteboardLoading(RoomContext::whiteboardIdToIndex(boardId), false);
    removeVideoPlayer(boardId);
    // After the removal, so the text stands on an emptied board in place of the player.
    setMessage(
        boardId,
        Texts::Instance()->textOr(textKey("message.warning.videoPlayerIncompatible"), QString()),
        true);
}

// Puts a newly shared desktop on the board named by its stream. The share is remembered by the
// stream's published name, under which notifyDesktopSharingRemoved looks for it again.
void WhiteboardController::notifyNewDesktopSharing(const StreamInfo &stream, QQuickItem *video)
{
    DesktopSharing &sharing = m_desktopSharings[stream.StreamPublishedName];
    // The same stream may be announced twice. An older picture is released, but not when it is the
    // very item that has come again.
    if (sharing.view && sharing.view != video)
        sharing.view->deleteLater();
    sharing.stream = stream;
    sharing.view = video;
    // The controller becomes the picture's QObject parent, so the picture does not depend on the
    // board's view, which may be deleted by a clear while the share still runs.
    if (video)
        video->setParent(this);

    const QString id = stream.DesktopSharingWhiteboardId;
    // A share for an unknown board is kept in m_desktopSharings without being shown, so its
    // picture is still released when the share ends.
    if (!m_boards.contains(id))
        return;
    clearWhiteboard(id, false);
    QQuickItem *content = part(id, DataContainer);
    if (content) {
        emptyContent(id);
        auto *view = ViewFactory::createSkinnedOrBare<DesktopSharingComponent>(
            room, SkinsUri, QStringLiteral("DesktopSharingComponent"), {}, content);
        view->setObjectName(id + QStringLiteral("_desktop"));
        if (QQuickItem *first = content->childItems().first(); first != view)
            view->stackBefore(first);
        // Before attachVideo and fillBoard, so the view's first resize already moves the strokes
        // layer.
        followResizes(id, view, false);
        view->attachVideo(video, stream.DesktopSharingWidth, stream.DesktopSharingHeight);
        // Its first size comes with the board's layout: a native one.
        fillBoard(id, view);
    }
    RoomContext::setCurrentWhiteboardHasDesktopSharing(
        with(RoomContext::CurrentWhiteboardHasDesktopSharing(), id, true));
    if (auto *selection =
            qobject_cast<WhiteboardSelectionWindow *>(room->whiteboardSelectionComponent()))
        selection->changeWhiteboardDescription(id);
    markUnviewed();
}

// Ends a share: the picture is taken out of the view, the board is cleared unless something else
// was loaded onto it, and the picture is released. That last step does not depend on the board
// being known.
void WhiteboardController::notifyDesktopSharingRemoved(const StreamInfo &stream)
{
    const QString id = stream.DesktopSharingWhiteboardId;
    if (m_boards.contains(id)) {
        // Detached before the clear, which deletes the view; the picture is deleted on its own
        // below.
        if (DesktopSharingComponent *view = desktopView(id))
            view->detachVideo();
        // A document or video placed on the board while the share ran stays.
        if (RoomContext::CurrentWhiteboardDocuments().value(id).isEmpty())
            clearWhiteboard(id, true);
        RoomContext::setCurrentWhiteboardHasDesktopSharing(
            with(RoomContext::CurrentWhiteboardHasDesktopSharing(), id, false));
        if (auto *selection =
                qobject_cast<WhiteboardSelectionWindow *>(room->whiteboardSelectionComponent()))
            selection->changeWhiteboardDescription(id);
    }
    // take removes the entry and returns it; for a stream that was never announced it returns an
    // empty one, and there is nothing to release.
    const DesktopSharing sharing = m_desktopSharings.take(stream.StreamPublishedName);
    if (sharing.view) {
        sharing.view->setParentItem(nullptr);
        sharing.view->deleteLater();
    }
}

} // namespace vz
