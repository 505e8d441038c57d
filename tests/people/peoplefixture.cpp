#include "peoplefixture.h"

#include "chat/startprivatechatevent.h"
#include "gateway/entities/participantuserdto.h"
#include "gateway/entities/userdto.h"
#include "gateway/events/notifycurrentparticipantsevent.h"
#include "gateway/events/notifynewparticipantevent.h"
#include "gateway/events/notifyparticipanthandloweredevent.h"
#include "gateway/events/notifyparticipantstatuschangedevent.h"
#include "gateway/events/notifyuserleaveevent.h"
#include "gateway/gateways/zymgateway.h"
#include "people/givefloorevent.h"
#include "people/notifyhidepermitionssettingsevent.h"
#include "people/notifyhidepermitionswithparticipantslistevent.h"
#include "people/notifyuserselectedevent.h"
#include "platform/i18n/texts.h"
#include "room/components/overlaybasecomponent.h"
#include "room/context/roomcontext.h"
#include "support/barepart.h"
#include "support/fakemaingateway.h"

namespace vz::test {

namespace {

QString b(bool v)
{
    return v ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

void PeopleFixture::SetUp()
{
    RoomContext::resetForTesting();
    OverlayBaseComponent::forgetAllSources();
    Texts::Instance()->setLocale(QStringLiteral("en_US"));
    openMainGateway(connections);
    callsSeen = connections.lastRecord().calls.size();

    room = std::make_unique<RoomComponent>();
    room->setSize(QSizeF(1000, 700));
    room->setScreenWidth(1000);
    room->setScreenHeight(700);
    chat = barePart<ChatWindow>(room.get(), "chatWindow");
    list = barePart<ParticipantsListWindow>(room.get(), "participantsListWindow");
    panel = barePart<PermissionsOptionsComponent>(room.get(), "permissionSettings");
    panel->setSize(QSizeF(300, 400));
    room->completeBare();
    controller = room->participantsController();
    ASSERT_TRUE(controller);
    modelTester = std::make_unique<QAbstractItemModelTester>(
        list->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    filterTester = std::make_unique<QAbstractItemModelTester>(
        list->filterModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);

    auto log = [this](const QString &entry) { events << entry; };
    list->on<NotifyUserSelectedEvent>(
        NotifyUserSelectedEvent::EVENT_NOTIFYUSERSELECTED,
        [log](NotifyUserSelectedEvent &e) { log("selected:" + e.UserSelected().clientId); });
    list->addEventListener(NotifyHidePermitionsSettingsEvent::EVENT_NOTIFYPERMITIONSSETTINGS,
                           [log](Event &) { log(QStringLiteral("hide")); });
    list->addEventListener(
        NotifyHidePermitionsWithParticipantsListEvent::EVENT_NOTIFYPERMITIONSWITHPARTICIPANTSLIST,
        [log](Event &) { log(QStringLiteral("hideWithList")); });
    for (EventDispatcher *source :
         {static_cast<EventDispatcher *>(list), static_cast<EventDispatcher *>(panel)}) {
        source->on<StartPrivateChatEvent>(
            StartPrivateChatEvent::EVENT_STARTPRIVATECHAT,
            [log](StartPrivateChatEvent &e) { log("chat:" + e.ClientId()); });
    }
    panel->on<GiveFloorEvent>(GiveFloorEvent::EVENT_GIVEFLOOR, [log](GiveFloorEvent &e) {
        log(QStringLiteral("giveFloor:%1,%2%3,%4%5%6%7")
                .arg(e.UserClientId(), b(e.UserIsAllowedToBroadcastAudioAndVideo()),
                     b(e.UserIsAllowedToBroadcastAudio()), b(e.AllowAudioAndVideo()),
                     b(e.AllowAudio()), b(e.AllowWhiteboard()), b(e.AllowPublicChat())));
    });
}

void PeopleFixture::TearDown()
{
    filterTester.reset();
    modelTester.reset();
    room.reset();
    ZymGateway::Instance().close();
    VirtualTime::flushPosted();
    RoomContext::resetForTesting();
    OverlayBaseComponent::forgetAllSources();
}

std::shared_ptr<ParticipantUserDTO> PeopleFixture::participant(const QString &id,
                                                               const QString &flags, double roomId,
                                                               QJsonObject extra)
{
    QJsonObject o{{QStringLiteral("clientId"), id},
                  {QStringLiteral("firstName"), id},
                  {QStringLiteral("lastName"), QStringLiteral("X")},
                  {QStringLiteral("isTeacher"), flags.contains('T')},
                  {QStringLiteral("isStudent"), flags.contains('S')},
                  {QStringLiteral("isAdmin"), flags.contains('A')},
                  {QStringLiteral("isRaisingHand"), flags.contains('H')},
                  {QStringLiteral("isAllowedToPublicChat"), true},
                  {QStringLiteral("roomId"), roomId}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        o.insert(it.key(), it.value());
    return std::make_shared<ParticipantUserDTO>(o);
}

void PeopleFixture::setCurrentUser(const QString &id, const QString &flags, double roomId)
{
    if (id.isEmpty()) {
        RoomContext::setCurrentUser(nullptr);
        return;
    }
    RoomContext::setCurrentUser(
        std::make_shared<UserDTO>(QJsonObject{{QStringLiteral("clientId"), id},
                                              {QStringLiteral("firstName"), id},
                                              {QStringLiteral("isTeacher"), flags.contains('T')},
                                              {QStringLiteral("isStudent"), flags.contains('S')},
                                              {QStringLiteral("isAdmin"), flags.contains('A')},
                                              {QStringLiteral("roomId"), roomId}}));
}

void PeopleFixture::current(const QStringList &specs)
{
    // "A:T" -> participant A with flags T.
    std::vector<std::shared_ptr<ParticipantUserDTO>> users;
    for (const QString &spec : specs) {
        const QStringList bits = spec.split(':');
        users.push_back(participant(bits.value(0), bits.value(1, QStringLiteral("S")),
                                    bits.value(2, QStringLiteral("-1")).toDouble()));
    }
    ZymGateway::Instance().dispatchEvent(NotifyCurrentParticipantsEvent(users));
}

void PeopleFixture::joins(const std::shared_ptr<ParticipantUserDTO> &p)
{
    ZymGateway::Instance().dispatchEvent(NotifyNewParticipantEvent(p));
}

void PeopleFixture::leaves(const QString &id)
{
    ZymGateway::Instance().dispatchEvent(NotifyUserLeaveEvent(id));
}

void PeopleFixture::status(const std::shared_ptr<ParticipantUserDTO> &p)
{
    ZymGateway::Instance().dispatchEvent(NotifyParticipantStatusChangedEvent(p));
}

void PeopleFixture::handLowered(const QString &id)
{
    ZymGateway::Instance().dispatchEvent(
        NotifyParticipantHandLoweredEvent(participant(id), participant(QStringLiteral("T0"))));
}

QStringList PeopleFixture::sourceIds() const
{
    QStringList ids;
    for (const ParticipantRow &row : list->model()->rows())
        ids << row.clientId;
    return ids;
}

QStringList PeopleFixture::shownIds() const
{
    QStringList ids;
    const QAbstractItemModel *rows = list->rows();
    for (int i = 0; i < rows->rowCount(); ++i)
        ids << rows->index(i, 0).data(ParticipantsListModel::ClientIdRole).toString();
    return ids;
}

QStringList PeopleFixture::takeEvents()
{
    return std::exchange(events, {});
}

QStringList PeopleFixture::takeCalls()
{
    QStringList out;
    const auto &calls = connections.lastRecord().calls;
    for (std::size_t i = callsSeen; i < calls.size(); ++i) {
        QStringList args;
        for (const amf::Value &a : calls[i].args)
            args << (a.isBool() ? (a.toBool() ? "true" : "false") : a.toString());
        out << calls[i].method + "(" + args.join(',') + ")";
    }
    callsSeen = calls.size();
    return out;
}

} // namespace vz::test
