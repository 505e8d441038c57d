#pragma once

#include "basecontroller.h"

#include <QString>

#include <memory>

namespace vz {
class GlobalJoinTexts;
class JoinFlow;
class JoinWebService;
} // namespace vz

namespace vz::shell {

// Talks to the join web service: the link request and the request by event id, over the
// application object's transport, at AppContext::ServicesURL. It owns the join flow, whose
// answer handling builds the screens through the shell's UI controller and hands the
// connection parameters to the room view.
class IntegrationController : public BaseController {
    Q_OBJECT
public:
    // Made after the UI and the layout controllers, which the flow drives.
    explicit IntegrationController(Main *main);
    ~IntegrationController() override;

    void validateJoinRoomURL(const QString &link);
    void confirmJoinRoomParams(const QString &displayName, const QString &participantCode);
    // A launch link without a display name: asks by event id; the answer leads to the name form.
    void setRoomParams(const QString &eventKey, const QString &token);

    JoinFlow &flow() { return *m_flow; }
    JoinWebService &service() { return *m_service; }

private:
    std::unique_ptr<GlobalJoinTexts> m_texts;
    std::unique_ptr<JoinWebService> m_service;
    std::unique_ptr<JoinFlow> m_flow;
};

} // namespace vz::shell
