#pragma once

#include "gateway/entities/userdto.h"
#include "participantmap.h"
#include "platform/i18n/texts.h"
#include "room/context/roomcontextfields.h"
#include "shell/properties/deviceproperties.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

class QQmlEngine;
class QJSEngine;

namespace vz {

class ConnectionParameters;
struct GUIData;
class ParticipantUserDTO;
struct DocumentDTO;
class PagerDTO;
struct PollDTO;
namespace rtmp {
class NetStream;
}

// Generated pieces of RoomContext, one per use of the field table.
#define VZ_RC_PROPERTY(kind, T, Name, twin, init, clean, after) VZ_RC_PROPERTY_##kind(T, Name, twin)
#define VZ_RC_PROPERTY_QML(T, Name, twin)                                                          \
    Q_PROPERTY(T Name READ Name WRITE set##Name NOTIFY Name##Changed)                              \
    Q_PROPERTY(T twin READ Name WRITE set##Name NOTIFY Name##Changed)
#define VZ_RC_PROPERTY_CPP(T, Name, twin)
#define VZ_RC_PROPERTY_PLAIN(T, Name, twin)
#define VZ_RC_PROPERTY_CONST(T, Name, twin) Q_PROPERTY(T Name READ Name CONSTANT)

#define VZ_RC_ACCESSORS(kind, T, Name, twin, init, clean, after)                                   \
    static const std::type_identity_t<T> &Name()                                                   \
    {                                                                                              \
        return Instance().m_##Name;                                                                \
    }                                                                                              \
    VZ_RC_SETTER_##kind(T, Name)
#define VZ_RC_SETTER_QML(T, Name)                                                                  \
    static void set##Name(const std::type_identity_t<T> &value)                                    \
    {                                                                                              \
        RoomContext &c = Instance();                                                               \
        if (c.m_##Name == value)                                                                   \
            return;                                                                                \
        c.m_##Name = value;                                                                        \
        Q_EMIT c.Name##Changed();                                                                  \
    }
#define VZ_RC_SETTER_CPP(T, Name) VZ_RC_SETTER_QML(T, Name)
#define VZ_RC_SETTER_PLAIN(T, Name)                                                                \
    static void set##Name(const std::type_identity_t<T> &value)                                    \
    {                                                                                              \
        Instance().m_##Name = value;                                                               \
    }
#define VZ_RC_SETTER_CONST(T, Name)

#define VZ_RC_SIGNAL(kind, T, Name, twin, init, clean, after) VZ_RC_SIGNAL_##kind(Name)
#define VZ_RC_SIGNAL_QML(Name) void Name##Changed();
#define VZ_RC_SIGNAL_CPP(Name) void Name##Changed();
#define VZ_RC_SIGNAL_PLAIN(Name)
#define VZ_RC_SIGNAL_CONST(Name)

#define VZ_RC_MEMBER(kind, T, Name, twin, init, clean, after)                                      \
    std::type_identity_t<T> m_##Name = init;

// The shared room state: one process-wide record of the room's fields, read and
// written by the room frame and every room feature, and reset by the room
// controller's clean-up (clearRoomContext) after every way out of a room.
//
// Every field is reached through static accessors: RoomContext::HandRaised(),
// RoomContext::setHandRaised(true). Observable fields announce each change of
// value with their own signal (HandRaisedChanged on RoomContext::Instance());
// the ones QML binds to are also properties, under their own name for reading
// and under a lowerCamel twin (handRaised) for declarations and change handlers.
// Collections are values: a writer changes a copy and sets it back, which
// announces the change.
//
// The fields, their initial values and what the clean-up does with each are
// listed in roomcontextfields.h.
class RoomContext : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    VZ_ROOM_CONTEXT_FIELDS(VZ_RC_PROPERTY)
    Q_PROPERTY(vz::UserDTO *CurrentUser READ currentUserObject NOTIFY CurrentUserChanged)
    Q_PROPERTY(vz::UserDTO *currentUser READ currentUserObject NOTIFY CurrentUserChanged)

public:
    using ConnectionParametersPtr = std::shared_ptr<ConnectionParameters>;
    using GUIDataPtr = std::shared_ptr<const GUIData>;
    using UserPtr = std::shared_ptr<UserDTO>;
    // Client id -> participant, in the order the ids were first stored (participantmap.h).
    using ParticipantMap = vz::ParticipantMap;
    // Stream name plus "-Video", "-Audio" or "-Desktop" -> the stream played; an
    // entry whose stream was closed holds none.
    using PlayingStreamMap = QHash<QString, std::shared_ptr<rtmp::NetStream>>;
    using NetStreamPtr = std::shared_ptr<rtmp::NetStream>;
    using DocumentList = QList<std::shared_ptr<DocumentDTO>>;
    // Board id -> a text (document key, document kind, video key).
    using BoardTextMap = QHash<QString, QString>;
    using BoardFlagMap = QHash<QString, bool>;
    using BoardPagerMap = QHash<QString, std::shared_ptr<PagerDTO>>;
    using PollList = QList<std::shared_ptr<PollDTO>>;
    // Per breakout room, the client ids in it.
    using ClientIdLists = QList<QStringList>;

    // A field's entry in the table, for walking it.
    enum class FieldKind { QML, CPP, PLAIN, CONST };
    enum class CleanUp { RESET, KEEP };
    struct FieldInfo {
        const char *name;
        FieldKind kind;
        CleanUp cleanUp;
    };
    static const std::vector<FieldInfo> &fields();

    static inline const QString BREAKOUT_ROOMS_TITLE_KEY = textKey("breakoutRooms.title");
    // The text of a key in the bundle "global"; none for a missing key.
    using TextLookup = std::function<std::optional<QString>(const QString &key)>;
    // The breakout message's initial title is looked up once, when the record is
    // made (and on resetForTesting()), in the bundle "global" of Texts, or through
    // this lookup when one is installed (tests; an empty one restores Texts).
    static void setTextLookup(TextLookup lookup);

    static RoomContext &Instance();
    // The QML singleton is the same instance (C++ keeps ownership).
    static RoomContext *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    VZ_ROOM_CONTEXT_FIELDS(VZ_RC_ACCESSORS)

    // The current user as an object for bindings; null while there is none.
    static UserDTO *currentUserObject() { return Instance().m_CurrentUser.get(); }

    // Sets one board's loading flag (index as whiteboardIdToIndex gives it);
    // an index out of range changes nothing.
    static void setWhiteboardLoading(int index, bool loading);

    // Windows of the video column: each video tile, and one list for all the
    // audio-only streams.
    static int CurrentStreamingWindowsCount();
    // Whether the room lays itself out for a phone: true on a phone, and while
    // no device profile is known yet.
    static bool usesPhoneLayout();
    // 0 to 3 for the four board ids in order, -1 for anything else.
    static int whiteboardIdToIndex(const QString &boardId);

    // The pen colour at start and after every clean-up: the first stroke colour.
    static quint32 initialStrokeColor();

    // The clean-up after a room: every field takes its value for after the
    // clean-up, the kept ones stay as they are. Run by the room controller only.
    static void clearRoomContext();

    // Every field back to its initial value, as at the start of a run (tests).
    static void resetForTesting();

    // The breakout message's title before any session: the text of "breakoutRooms.title".
    static QString initialBreakoutRoomsTitle();

Q_SIGNALS:
    VZ_ROOM_CONTEXT_FIELDS(VZ_RC_SIGNAL)

private:
    RoomContext();

    static QStringList boardIds();

    VZ_ROOM_CONTEXT_FIELDS(VZ_RC_MEMBER)
};

} // namespace vz
