#pragma once

// The fields of the shared room state, in one table. Every use of the fields
// (storage, accessors, notify signals, QML properties, the clean-up, the fresh
// start used by tests) is generated from this list, so a field and what the
// clean-up does with it are written down exactly once.
//
// Columns: X(kind, Type, Name, qmlTwin, initial, cleanUp, afterCleanUp)
//   kind      QML    observable, and a QML property under Name and under qmlTwin
//             CPP    observable from C++ only (Name##Changed); not a QML type
//             PLAIN  read and written, announces nothing
//             CONST  fixed for the run (no setter)
//   cleanUp   RESET  clearRoomContext sets afterCleanUp (collections: a new empty one)
//             KEEP   clearRoomContext leaves the field as it is
// A Type holds no comma (see the aliases in RoomContext); values with commas are
// put in parentheses. Unused columns hold `_`.
#define VZ_ROOM_CONTEXT_FIELDS(X)                                                                  \
    /* Join and room */                                                                            \
    X(PLAIN, ConnectionParametersPtr, ConnectionParams, _, nullptr, RESET, nullptr)                \
    X(PLAIN, ConnectionParametersPtr, NewConnectionParams, _, nullptr, KEEP, _)                    \
    X(PLAIN, GUIDataPtr, GuiData, _, nullptr, KEEP, _)                                             \
    X(PLAIN, QString, DeviceInfo, _, {}, KEEP, _)                                                  \
    X(QML, DeviceProperties *, CurrentDeviceProperties, currentDeviceProperties, nullptr, KEEP, _) \
    /* Set by the shell from its settings; a room's clean-up keeps it. */                          \
    X(PLAIN, int, ConnectionTimeout, _, 10000, KEEP, _)                                            \
    X(PLAIN, bool, RoomEntered, _, false, RESET, false)                                            \
    X(PLAIN, bool, ClosingRoom, _, false, RESET, false)                                            \
    X(PLAIN, bool, CloseRoomRequestedByUser, _, false, KEEP, _)                                    \
    X(PLAIN, bool, RoomClosed, _, false, RESET, false)                                             \
    /* The room's setting that allows several boards; set from the current user's */               \
    /* room settings when the server sends the current user. */                                    \
    X(QML, bool, AllowUseMultipleWhiteboards, allowUseMultipleWhiteboards, false, RESET, false)    \
    /* People */                                                                                   \
    X(CPP, UserPtr, CurrentUser, _, nullptr, KEEP, _)                                              \
    X(CPP, ParticipantMap, CurrentUsers, _, {}, RESET, {})                                         \
    X(PLAIN, double, CurrentOffsetTime, _, 0, RESET, 0)                                            \
    X(QML, bool, HandRaised, handRaised, false, RESET, false)                                      \
    /* Streams */                                                                                  \
    X(PLAIN, PlayingStreamMap, CurrentPlayingStreams, _, {}, RESET, {})                            \
    X(QML, int, CurrentPlayingVideosCount, currentPlayingVideosCount, 0, RESET, 0)                 \
    X(PLAIN, int, CurrentPlayingAudiosCount, _, 0, RESET, 0)                                       \
    X(PLAIN, double, VideosAspectRatio, _, (4.0 / 3.0), RESET, (148.0 / 128.0))                    \
    X(PLAIN, double, VideosMinWidth, _, 0, RESET, 0)                                               \
    X(PLAIN, double, VideosMinHeight, _, 0, RESET, 0)                                              \
    X(PLAIN, double, VideosMaxWidth, _, 0, RESET, 0)                                               \
    X(PLAIN, double, VideosMaxHeight, _, 0, RESET, 0)                                              \
    X(PLAIN, NetStreamPtr, CurrentBroadcastStream, _, nullptr, RESET, nullptr)                     \
    X(QML, bool, VideoBroadcastMuted, videoBroadcastMuted, false, RESET, false)                    \
    X(QML, bool, AudioBroadcastMuted, audioBroadcastMuted, false, RESET, false)                    \
    X(PLAIN, double, BroadcastStartTime, _, 0, RESET, 0)                                           \
    /* Boards and documents */                                                                     \
    X(CONST, QString, Whiteboard_One, _, QStringLiteral("_whiteboard"), KEEP, _)                   \
    X(CONST, QString, Whiteboard_Two, _, QStringLiteral("_whiteboard_two"), KEEP, _)               \
    X(CONST, QString, Whiteboard_Three, _, QStringLiteral("_whiteboard_three"), KEEP, _)           \
    X(CONST, QString, Whiteboard_Four, _, QStringLiteral("_whiteboard_four"), KEEP, _)             \
    X(CONST, QStringList, WhiteboardIds, _, boardIds(), KEEP, _)                                   \
    X(CONST, QStringList, WhiteboardsIds, _, boardIds(), KEEP, _)                                  \
    X(QML, QString, CurrentWhiteboardId, currentWhiteboardId, QStringLiteral("_whiteboard"),       \
      RESET, QStringLiteral("_whiteboard"))                                                        \
    X(PLAIN, DocumentList, CurrentDocumentList, _, {}, RESET, {})                                  \
    X(QML, QList<bool>, CurrentWhiteboardLoadingDocument, currentWhiteboardLoadingDocument,        \
      (QList<bool>{false, false, false, false}), KEEP, _)                                          \
    X(CPP, BoardTextMap, CurrentWhiteboardDocuments, _, {}, RESET, {})                             \
    X(CPP, BoardTextMap, CurrentWhiteboardDocumentTypes, _, {}, RESET, {})                         \
    X(CPP, BoardTextMap, CurrentWhiteboardVideos, _, {}, RESET, {})                                \
    X(PLAIN, BoardFlagMap, CurrentWhiteboardHasDesktopSharing, _, {}, RESET, {})                   \
    X(CPP, BoardPagerMap, CurrentWhiteboardDocumentPages, _, {}, RESET, {})                        \
    X(PLAIN, BoardFlagMap, IsCurrentDocumentAVideo, _, {}, RESET, {})                              \
    X(PLAIN, int, DocumentVideoLoadingRetries, _, 3, KEEP, _)                                      \
    X(QML, quint32, CurrentStrokeColor, currentStrokeColor, RoomContext::initialStrokeColor(),     \
      RESET, RoomContext::initialStrokeColor())                                                    \
    X(QML, double, CurrentStrokeLineWidth, currentStrokeLineWidth, 25, RESET, 25)                  \
    X(PLAIN, int, StrokesCounter, _, 0, RESET, 0)                                                  \
    X(QML, bool, ShowStrokesEditor, showStrokesEditor, false, RESET, false)                        \
    /* Overlays, menu and recording */                                                             \
    X(QML, bool, IsShowingPopUp, isShowingPopUp, false, RESET, false)                              \
    X(QML, bool, IsMainMenuVisible, isMainMenuVisible, false, RESET, false)                        \
    X(QML, bool, WhiteboardSelectionVisible, whiteboardSelectionVisible, false, RESET, false)      \
    X(QML, bool, ShowDocumentsList, showDocumentsList, false, RESET, false)                        \
    X(QML, bool, ShowingParticipantsList, showingParticipantsList, false, RESET, false)            \
    X(QML, bool, ShowingPrivateChatParticipantSelectionList,                                       \
      showingPrivateChatParticipantSelectionList, false, RESET, false)                             \
    X(QML, bool, ShowingPollVotingPopup, showingPollVotingPopup, false, RESET, false)              \
    X(QML, bool, IsVisibleWhiteboardAndChat, isVisibleWhiteboardAndChat, false, RESET, false)      \
    X(QML, bool, IsRecording, isRecording, false, RESET, false)                                    \
    X(QML, bool, IsPendingRecording, isPendingRecording, false, RESET, false)                      \
    X(PLAIN, bool, RecordingActionByUser, _, false, RESET, false)                                  \
    /* Chat and polls */                                                                           \
    X(QML, bool, IsPublicChatEnabled, isPublicChatEnabled, true, RESET, true)                      \
    X(PLAIN, QString, PrivateChatClientId, _, {}, RESET, {})                                       \
    X(PLAIN, PollList, Polls, _, {}, RESET, {})                                                    \
    X(PLAIN, int, CurrentPollIndex, _, -1, RESET, -1)                                              \
    /* Breakout rooms (reset by the clean-up: a session belongs to its room) */                    \
    X(PLAIN, bool, ShowBroadcastConfigAfterMessage, _, false, RESET, false)                        \
    X(QML, bool, BreakoutRoomsActive, breakoutRoomsActive, false, RESET, false)                    \
    X(QML, QStringList, MainRoomClientsDistribution, mainRoomClientsDistribution, {}, RESET, {})   \
    X(CPP, ClientIdLists, BreakoutRoomsClientsDistribution, _, {}, RESET, {})                      \
    X(QML, int, BreakoutRoomId, breakoutRoomId, -1, RESET, -1)                                     \
    X(QML, QString, BreakoutRoomName, breakoutRoomName, {}, RESET, {})                             \
    X(QML, bool, LoadingBreakoutRoom, loadingBreakoutRoom, false, RESET, false)                    \
    X(QML, int, TotalBreakoutRooms, totalBreakoutRooms, 0, RESET, 0)                               \
    X(QML, QString, BreakoutRoomsMessageText, breakoutRoomsMessageText, {}, RESET, {})             \
    X(QML, QString, BreakoutRoomsMessageTitleText, breakoutRoomsMessageTitleText,                  \
      initialBreakoutRoomsTitle(), RESET, RoomContext::initialBreakoutRoomsTitle())
