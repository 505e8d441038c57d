#pragma once

#include "gateway/events/callfailedevent.h"
#include "gateway/events/connectionexceptionevent.h"
#include "gateway/events/floorgivenevent.h"
#include "gateway/events/givefloordeniedevent.h"
#include "gateway/events/guidataevent.h"
#include "gateway/events/notifycurrentparticipantsevent.h"
#include "gateway/events/notifygoingtoreconnect.h"
#include "gateway/events/notifynewparticipantevent.h"
#include "gateway/events/notifyparticipanthandloweredevent.h"
#include "gateway/events/notifyparticipantstatuschangedevent.h"
#include "gateway/events/notifyrecordingstartedevent.h"
#include "gateway/events/notifyrecordingstartfailedevent.h"
#include "gateway/events/notifyrecordingstopedevent.h"
#include "gateway/events/notifyrecordingstopfailedevent.h"
#include "gateway/events/notifyuserleaveevent.h"
#include "gateway/events/servererrorevent.h"
#include "gateway/events/setcurrentparticipantevent.h"
#include "gateway/gateways/zymgateway.h"
#include "support/roomsimfixture.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace vz::test {

// One main gateway on the real connection, as the room controller drives it:
// it enters on "connectionSuccess" and (when asked) goes on with the retry
// ladder on "notifyGoingToReconnect". Every event it raises is kept in order.
class RoomsimClient {
public:
    explicit RoomsimClient(bool retry = false) : m_retry(retry)
    {
        const QString types[] = {
            GatewayEvent::EVENT_CONNECTIONSUCCESS,
            GatewayEvent::EVENT_CONNECTIONFAILED,
            GatewayEvent::EVENT_CONNECTIONCLOSED,
            GatewayEvent::EVENT_RECONNECTIONLOOP,
            GatewayEvent::EVENT_ROOMENTERED,
            GatewayEvent::EVENT_ROOMCLOSED,
            NotifyGoingToReconnect::EVENT_NOTIFYGOINGTORECONNECT,
            ConnectionExceptionEvent::EVENT_CONNECTIONEXCEPTION,
            CallFailedEvent::EVENT_CALLFAILEDEVENT,
            ServerErrorEvent::EVENT_SERVERERROR,
            GUIDataEvent::EVENT_GUIDATA,
            SetCurrentParticipantEvent::EVENT_SETCURRENTPARTICIPANT,
            NotifyCurrentParticipantsEvent::EVENT_NOTIFYCURRENTPARTICIPANTS,
            NotifyNewParticipantEvent::EVENT_NOTIFYNEWPARTICIPANT,
            NotifyUserLeaveEvent::EVENT_NOTIFYUSERLEAVE,
            NotifyParticipantStatusChangedEvent::EVENT_NOTIFYPARTICIPANTSTATUSCHANGED,
            NotifyParticipantHandLoweredEvent::EVENT_NOTIFYPARTICIPANTHANDLOWERED,
            FloorGivenEvent::EVENT_FLOORGIVEN,
            GiveFloorDeniedEvent::EVENT_GIVEFLOORDENIED,
            NotifyRecordingStartedEvent::EVENT_NOTIFYRECORDINGSTARTED,
            NotifyRecordingStartFailedEvent::EVENT_NOTIFYRECORDINGSTARTFAILED,
            NotifyRecordingStopedEvent::EVENT_NOTIFYRECORDINGSTOPED,
            NotifyRecordingStopFailedEvent::EVENT_NOTIFYRECORDINGSTOPFAILED,
        };
        for (const QString &type : types)
            gateway.addEventListener(type, [this](Event &e) { events << e.type(); });
        gateway.addEventListener(GatewayEvent::EVENT_CONNECTIONSUCCESS,
                                 [this](Event &) { gateway.enterRoom(); });
        gateway.addEventListener(NotifyGoingToReconnect::EVENT_NOTIFYGOINGTORECONNECT,
                                 [this](Event &) {
                                     if (m_retry)
                                         gateway.readyToReconnect();
                                 });
        gateway.on<SetCurrentParticipantEvent>(
            SetCurrentParticipantEvent::EVENT_SETCURRENTPARTICIPANT,
            [this](SetCurrentParticipantEvent &e) { user = e.User(); });
        gateway.on<GUIDataEvent>(GUIDataEvent::EVENT_GUIDATA,
                                 [this](GUIDataEvent &e) { branding = e.Data(); });
        gateway.on<NotifyCurrentParticipantsEvent>(
            NotifyCurrentParticipantsEvent::EVENT_NOTIFYCURRENTPARTICIPANTS,
            [this](NotifyCurrentParticipantsEvent &e) { roster = e.Users(); });
        gateway.on<NotifyNewParticipantEvent>(
            NotifyNewParticipantEvent::EVENT_NOTIFYNEWPARTICIPANT,
            [this](NotifyNewParticipantEvent &e) { newcomers.push_back(e.User()); });
        gateway.on<NotifyUserLeaveEvent>(NotifyUserLeaveEvent::EVENT_NOTIFYUSERLEAVE,
                                         [this](NotifyUserLeaveEvent &e) { left << e.ClientId(); });
        gateway.on<NotifyParticipantStatusChangedEvent>(
            NotifyParticipantStatusChangedEvent::EVENT_NOTIFYPARTICIPANTSTATUSCHANGED,
            [this](NotifyParticipantStatusChangedEvent &e) { changed.push_back(e.User()); });
        gateway.on<NotifyParticipantHandLoweredEvent>(
            NotifyParticipantHandLoweredEvent::EVENT_NOTIFYPARTICIPANTHANDLOWERED,
            [this](NotifyParticipantHandLoweredEvent &e) {
                loweredHand = e.User();
                loweredBy = e.Teacher();
            });
        gateway.on<FloorGivenEvent>(FloorGivenEvent::EVENT_FLOORGIVEN,
                                    [this](FloorGivenEvent &e) { floor = e.User(); });
        gateway.on<ConnectionExceptionEvent>(
            ConnectionExceptionEvent::EVENT_CONNECTIONEXCEPTION,
            [this](ConnectionExceptionEvent &e) { exceptionType = e.ExceptionType(); });
        gateway.on<CallFailedEvent>(CallFailedEvent::EVENT_CALLFAILEDEVENT,
                                    [this](CallFailedEvent &e) { callError = e.Error(); });
    }

    // Connects to a room of `roomsim` with its launch link's values; a
    // display name or token given here replaces the link's.
    void connect(const RoomsimFixture &roomsim, int room = 0, const QString &displayName = {},
                 const QString &token = {}, double timeoutMs = 10000,
                 const QString &rtmpPort = QStringLiteral("1935"))
    {
        const QMap<QString, QString> v = roomsim.launchValues(room);
        params = std::make_shared<ConnectionParameters>(
            v.value(QStringLiteral("serverHost")), v.value(QStringLiteral("appName")),
            v.value(QStringLiteral("lang")), v.value(QStringLiteral("externalSystemKey")),
            v.value(QStringLiteral("instKey")), v.value(QStringLiteral("eventKey")),
            displayName.isNull() ? v.value(QStringLiteral("displayName")) : displayName,
            token.isNull() ? v.value(QStringLiteral("token")) : token, rtmpPort);
        gateway.resetAmountOfConnectionErrors();
        gateway.connectToServer(params, timeoutMs, QStringLiteral("OS: test | Version: 1"), true,
                                true, QStringLiteral("1.0"));
    }

    bool waitFor(const QString &type, int timeoutMs = 5000) const
    {
        return RoomsimFixture::waitFor([&] { return events.contains(type); }, timeoutMs);
    }
    int count(const QString &type) const { return int(events.count(type)); }
    std::string trace() const { return events.join(QLatin1Char(' ')).toStdString(); }

    ZymGateway gateway;
    std::shared_ptr<ConnectionParameters> params;
    QStringList events;
    std::shared_ptr<UserDTO> user;
    std::shared_ptr<UserDTO> floor;
    GUIData branding;
    std::vector<std::shared_ptr<ParticipantUserDTO>> roster;
    std::vector<std::shared_ptr<ParticipantUserDTO>> newcomers;
    std::vector<std::shared_ptr<ParticipantUserDTO>> changed;
    std::shared_ptr<ParticipantUserDTO> loweredHand;
    std::shared_ptr<ParticipantUserDTO> loweredBy;
    QStringList left;
    QString exceptionType;
    ServerErrorDTO callError;

private:
    bool m_retry;
};

} // namespace vz::test
