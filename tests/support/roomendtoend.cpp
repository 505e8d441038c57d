#include "roomendtoend.h"

#include "gateway/gateways/zymgateway.h"
#include "platform/device/keepawake.h"
#include "platform/i18n/texts.h"
#include "room/components/overlaybasecomponent.h"
#include "room/context/roomcontext.h"
#include "room/controllers/uicontroller.h"
#include "room/events/roomevent.h"
#include "room/storage/appstoragemanager.h"
#include "support/quietkeepawake.h"

#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>

namespace vz::test {

void RoomEndToEndTest::SetUp()
{
    // The count of quick successful connects lives as long as the process, so the tests of
    // one binary would add up to a reconnection loop.
    m_loopLimit = ZymGateway::MAX_AMOUNT_OF_RECONNECTIONS;
    ZymGateway::MAX_AMOUNT_OF_RECONNECTIONS = 1000;
    KeepAwake::Instance().setBackend(std::make_unique<QuietKeepAwake>());
    RoomContext::resetForTesting();
    OverlayBaseComponent::forgetAllSources();
    Texts::Instance()->setLocale(QStringLiteral("en_US"));
    ASSERT_TRUE(storage.isValid());
    AppStorageManager::Instance().setStorageDirectory(storage.path());
    AppStorageManager::Instance().setShowHelpPopupOnConnect(false);
    RoomContext::setCurrentDeviceProperties(&tablet);
}

void RoomEndToEndTest::TearDown()
{
    ZymGateway::Instance().stopTryingToReconnect(true);
    room.reset();
    RoomContext::setCurrentDeviceProperties(nullptr);
    ZymGateway::MAX_AMOUNT_OF_RECONNECTIONS = m_loopLimit;
}

void RoomEndToEndTest::makeRoom(qreal width, qreal height, QQuickItem *parent)
{
    room = std::make_unique<RoomComponent>(parent);
    room->setSize(QSizeF(width, height));
}

void RoomEndToEndTest::completeRoom()
{
    room->completeBare();
    room->addEventListener(RoomEvent::EVENT_SUCCESSENTERROOM, [this](Event &) { ++entries; });
}

bool RoomEndToEndTest::enter(const QString &launchLink)
{
    const int before = entries;
    room->startRoomByURL(launchLink, QStringLiteral("vantrelzym://"));
    return RoomsimFixture::waitFor([&] { return entries > before; }, 8000);
}

void RoomEndToEndTest::join(RoomsimFixture &roomsim, const QString &displayName)
{
    QString link = roomsim.launchLinks().first();
    link.replace(QRegularExpression(QStringLiteral("displayName=[^&]*")),
                 QStringLiteral("displayName=") + QUrl::toPercentEncoding(displayName));
    ASSERT_TRUE(enter(link));
    // A teacher gets the broadcast configuration at entry; it is not what is tested here.
    UIController *ui = room->uiController();
    if (ui->notificationsPopup())
        ui->cleanPopup();
    ASSERT_TRUE(RoomsimFixture::waitFor([] { return !RoomContext::IsShowingPopUp(); }));
}

RoomsimFixture::Entries RoomEndToEndTest::calls(const RoomsimFixture &roomsim,
                                                const QString &method)
{
    RoomsimFixture::Entries out;
    for (const QJsonObject &e : roomsim.journal(QStringLiteral("call"))) {
        if (e.value(QLatin1String("method")).toString() == method)
            out << e;
    }
    return out;
}

} // namespace vz::test
