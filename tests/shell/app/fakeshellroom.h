#pragma once

#include "gateway/gateways/connectionparameters.h"
#include "platform/events/eventdispatcher.h"
#include "shell/app/shellroom.h"
#include "shell/context/appcontext.h"

#include <QList>
#include <QPair>
#include <QSizeF>
#include <QStringList>

namespace vz::test {

// A room view that records what the shell asks of it and on which the test raises the room's
// reports.
class FakeShellRoom : public ShellRoom, public EventDispatcher {
public:
    QList<QPair<QString, QString>> startedByUrl;
    QList<ConnectionParameters> startedByParameters;
    QList<DeviceProperties *> profiles;
    QStringList logos;
    QList<QSizeF> screenSizes;
    // Whether the application had completed when each link arrived.
    QList<bool> startedAfterComplete;

    EventDispatcher &roomEvents() override { return *this; }
    void startRoomByURL(const QString &link, const QString &urlScheme) override
    {
        startedByUrl << qMakePair(link, urlScheme);
        startedAfterComplete << AppContext::AppCreationComplete;
    }
    void startRoomByConnectionParameters(const ConnectionParameters &parameters) override
    {
        startedByParameters << parameters;
    }
    void setDeviceProperties(DeviceProperties *properties) override { profiles << properties; }
    void setLogo(const QString &address) override { logos << address; }
    void setScreenSize(qreal width, qreal height) override { screenSizes << QSizeF(width, height); }
};

} // namespace vz::test
