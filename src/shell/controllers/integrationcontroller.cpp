#include "integrationcontroller.h"

#include "layoutcontroller.h"
#include "shell/app/main.h"
#include "shell/app/shellroom.h"
#include "shell/context/appcontext.h"
#include "shell/join/globaljointexts.h"
#include "shell/join/joinflow.h"
#include "shell/join/joinwebservice.h"
#include "uicontroller.h"

namespace vz::shell {

IntegrationController::IntegrationController(Main *main)
    : BaseController(main), m_texts(std::make_unique<GlobalJoinTexts>()),
      m_service(std::make_unique<JoinWebService>(*main->joinTransport()))
{
    m_service->setBaseAddress(AppContext::ServicesURL);
    m_flow = std::make_unique<JoinFlow>(*main->uiController, *main->layoutController, *m_texts,
                                        *main->room(), *m_service);
}

IntegrationController::~IntegrationController()
{
    // The flow refers to the service: it goes first.
    m_flow.reset();
}

void IntegrationController::validateJoinRoomURL(const QString &link)
{
    m_flow->validateJoinRoomURL(link);
}

void IntegrationController::confirmJoinRoomParams(const QString &displayName,
                                                  const QString &participantCode)
{
    m_flow->confirmJoinRoomParams(displayName, participantCode);
}

void IntegrationController::setRoomParams(const QString &eventKey, const QString &token)
{
    m_flow->setRoomParams(eventKey, token);
}

} // namespace vz::shell
