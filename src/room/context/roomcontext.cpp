#include "roomcontext.h"

#include "platform/i18n/texts.h"
#include "shell/commons/commonuistyles.h"

#include <QQmlEngine>

namespace vz {

namespace {
RoomContext::TextLookup &textLookup()
{
    static RoomContext::TextLookup lookup;
    return lookup;
}
} // namespace

RoomContext::RoomContext() = default;

RoomContext &RoomContext::Instance()
{
    // Never destroyed: QML engines and late readers may outlive any static order.
    static RoomContext *const instance = new RoomContext();
    return *instance;
}

RoomContext *RoomContext::create(QQmlEngine *, QJSEngine *)
{
    RoomContext *instance = &Instance();
    QQmlEngine::setObjectOwnership(instance, QQmlEngine::CppOwnership);
    return instance;
}

void RoomContext::setTextLookup(TextLookup lookup)
{
    textLookup() = std::move(lookup);
}

QStringList RoomContext::boardIds()
{
    return {QStringLiteral("_whiteboard"), QStringLiteral("_whiteboard_two"),
            QStringLiteral("_whiteboard_three"), QStringLiteral("_whiteboard_four")};
}

quint32 RoomContext::initialStrokeColor()
{
    return CommonUIStyles::StrokeColorOne;
}

QString RoomContext::initialBreakoutRoomsTitle()
{
    const std::optional<QString> title = textLookup()
                                             ? textLookup()(BREAKOUT_ROOMS_TITLE_KEY)
                                             : Texts::Instance()->text(BREAKOUT_ROOMS_TITLE_KEY);
    return title.value_or(QString());
}

const std::vector<RoomContext::FieldInfo> &RoomContext::fields()
{
#define VZ_RC_INFO(kind, T, Name, twin, init, clean, after)                                        \
    FieldInfo{#Name, FieldKind::kind, CleanUp::clean},
    static const std::vector<FieldInfo> table{VZ_ROOM_CONTEXT_FIELDS(VZ_RC_INFO)};
#undef VZ_RC_INFO
    return table;
}

void RoomContext::setWhiteboardLoading(int index, bool loading)
{
    const QList<bool> &flags = CurrentWhiteboardLoadingDocument();
    if (index < 0 || index >= flags.size() || flags.at(index) == loading)
        return;
    QList<bool> changed = flags;
    changed[index] = loading;
    setCurrentWhiteboardLoadingDocument(changed);
}

int RoomContext::CurrentStreamingWindowsCount()
{
    return CurrentPlayingVideosCount() + (CurrentPlayingAudiosCount() > 0 ? 1 : 0);
}

bool RoomContext::usesPhoneLayout()
{
    const DeviceProperties *device = CurrentDeviceProperties();
    return !device || device->IsPhone();
}

int RoomContext::whiteboardIdToIndex(const QString &boardId)
{
    if (boardId == Whiteboard_One())
        return 0;
    if (boardId == Whiteboard_Two())
        return 1;
    if (boardId == Whiteboard_Three())
        return 2;
    if (boardId == Whiteboard_Four())
        return 3;
    return -1;
}

void RoomContext::clearRoomContext()
{
#define VZ_RC_CLEAN(kind, T, Name, twin, init, clean, after) VZ_RC_CLEAN_##clean(Name, after)
#define VZ_RC_CLEAN_RESET(Name, after) set##Name(after);
#define VZ_RC_CLEAN_KEEP(Name, after)
    VZ_ROOM_CONTEXT_FIELDS(VZ_RC_CLEAN)
#undef VZ_RC_CLEAN
#undef VZ_RC_CLEAN_RESET
#undef VZ_RC_CLEAN_KEEP
}

void RoomContext::resetForTesting()
{
#define VZ_RC_FRESH(kind, T, Name, twin, init, clean, after) VZ_RC_FRESH_##kind(Name, init)
#define VZ_RC_FRESH_QML(Name, init) set##Name(init);
#define VZ_RC_FRESH_CPP(Name, init) set##Name(init);
#define VZ_RC_FRESH_PLAIN(Name, init) set##Name(init);
#define VZ_RC_FRESH_CONST(Name, init) Instance().m_##Name = init;
    VZ_ROOM_CONTEXT_FIELDS(VZ_RC_FRESH)
#undef VZ_RC_FRESH
#undef VZ_RC_FRESH_QML
#undef VZ_RC_FRESH_CPP
#undef VZ_RC_FRESH_PLAIN
#undef VZ_RC_FRESH_CONST
}

} // namespace vz
