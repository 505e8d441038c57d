#include "joinflow.h"

#include "gateway/gateways/connectionparameters.h"
#include "joinlayouts.h"
#include "joinroom.h"
#include "joinscreens.h"
#include "jointexts.h"
#include "localechain.h"
#include "shell/context/appcontext.h"
#include "webaddress.h"

#include <QLoggingCategory>
#include <QPointer>

namespace vz {

Q_LOGGING_CATEGORY(lcJoinFlow, "vz.shell.join.flow")

namespace {

// The availability flags in the order in which they decide, with the text
// each shows.
struct Availability {
    const QString &element;
    const QString &key;
};

const Availability *firstUnavailable(const JoinAnswer &answer)
{
    static const Availability order[] = {
        {JoinAnswer::SubscriptionExpired, JoinFlow::KEY_SUBSCRIPTION_EXPIRED},
        {JoinAnswer::MeetingFinished, JoinFlow::KEY_MEETING_FINISHED},
        {JoinAnswer::MeetingCanceled, JoinFlow::KEY_MEETING_CANCELED},
        {JoinAnswer::MeetingNotStarted, JoinFlow::KEY_MEETING_NOT_STARTED},
    };
    for (const Availability &flag : order) {
        if (answer.isTrue(flag.element))
            return &flag;
    }
    return nullptr;
}

// The room's parameters decode a display name once, as a launch link's query
// value arrives already form-decoded and may still carry escapes. A typed name
// is no escaped text: writing its "%" as "%25" makes that decoding give back
// exactly what was typed.
QString typedNameForDecoding(const QString &typed)
{
    QString escaped = typed;
    escaped.replace(QLatin1Char('%'), QLatin1String("%25"));
    return escaped;
}

} // namespace

JoinFlow::JoinFlow(JoinScreens &screens, JoinLayouts &layouts, JoinTexts &texts, JoinRoom &room,
                   JoinWebService &service, QObject *parent)
    : QObject(parent), m_screens(screens), m_layouts(layouts), m_texts(texts), m_room(room),
      m_service(service)
{}

JoinFlow::~JoinFlow()
{
    Timer::cancel(m_logoWait);
}

QString JoinFlow::text(const QString &key) const
{
    return m_texts.text(key).value_or(QString());
}

void JoinFlow::switchLocale(const QString &language)
{
    m_texts.setLocaleChain(LocaleChain::forRoomLanguage(language));
}

// --- link form ---------------------------------------------------------------

void JoinFlow::showConnectingLook()
{
    hideConnectionError();
    m_searching = true;
    m_screens.setConnectButton(true, text(KEY_SEARCHING), false);
    m_screens.setLinkFieldEnabled(false);
}

void JoinFlow::connectStep()
{
    showConnectingLook();
    const QString link = m_screens.linkFieldText();
    if (link.isEmpty()) {
        showInvalidLink(text(KEY_INVALID_URL));
        return;
    }
    validateJoinRoomURL(link);
    m_screens.clearFocus();
}

void JoinFlow::showInvalidLink(const QString &message)
{
    m_layouts.setLayout(JoinLayouts::LAYOUT_CONNECTIONURLFORM);
    m_searching = false;
    m_screens.setConnectButton(false, text(KEY_BUTTON_CONNECT), true);
    m_screens.setLinkFieldEnabled(true);
    const QString shown = message.isEmpty() ? text(KEY_CONNECTION_FAILED) : message;
    m_screens.showConnectionError(shown);
    m_connectionErrorShown = true;
    m_screens.setLinkFieldText(QStringLiteral(""));
    resetNameForm();
}

void JoinFlow::showConnectionUrlForm()
{
    m_layouts.setLayout(JoinLayouts::LAYOUT_CONNECTIONURLFORM);
    m_screens.setLinkFieldText(QStringLiteral(""));
    m_screens.setLinkFieldEnabled(true);
    m_searching = false;
    m_screens.setConnectButton(false, text(KEY_BUTTON_CONNECT), true);
    hideConnectionError();
}

void JoinFlow::hideErrorMessages()
{
    hideConnectionError();
    hideNameFormError();
}

void JoinFlow::hideConnectionError()
{
    if (!m_connectionErrorShown)
        return;
    m_connectionErrorShown = false;
    m_screens.hideConnectionError();
}

void JoinFlow::hideNameFormError()
{
    if (!m_nameErrorShown)
        return;
    m_nameErrorShown = false;
    m_screens.hideNameFormError();
}

// --- requests ----------------------------------------------------------------

void JoinFlow::validateJoinRoomURL(const QString &link)
{
    sendLinkRequest(JoinRequest::byLink(link));
}

void JoinFlow::setRoomParams(const QString &eventKey, const QString &token)
{
    AppContext::EventId = eventKey;
    AppContext::Token = token;
    sendLinkRequest(JoinRequest::byEventId(eventKey, token));
}

void JoinFlow::sendLinkRequest(const JoinRequest &request)
{
    QPointer<JoinFlow> self(this);
    m_service.send(request, [self](const JoinWebService::Result &result) {
        if (self)
            self->validateJoinRoomURLRequestComplete(result);
    });
}

void JoinFlow::confirmJoinRoomParams(const QString &displayName, const QString &participantCode)
{
    AppContext::DisplayName = displayName;
    AppContext::Token = participantCode;
    QPointer<JoinFlow> self(this);
    m_service.send(JoinRequest::byEventId(AppContext::EventId, AppContext::Token),
                   [self](const JoinWebService::Result &result) {
                       if (self)
                           self->confirmJoinRoomParamsRequestComplete(result);
                   });
}

// --- answers -----------------------------------------------------------------

void JoinFlow::validateJoinRoomURLRequestComplete(const JoinWebService::Result &result)
{
    if (!result.ok) {
        showInvalidLink(text(KEY_GENERIC_PROBLEM));
        return;
    }
    const JoinAnswer &answer = result.answer;
    if (!answer.isTrue(JoinAnswer::IsValidRoom)) {
        showInvalidLink(text(KEY_INVALID_URL));
        return;
    }
    showRoomDetails(roomDetails(answer));
    const Availability *unavailable = firstUnavailable(answer);
    switchLocale(answer.text(JoinAnswer::Language));
    m_screenRequest = result.request;

    if (!unavailable) {
        const bool askAccessCode = answer.isFalse(JoinAnswer::IsValidParticipantCode);
        AppContext::EventId = answer.text(JoinAnswer::EventKey);
        if (!askAccessCode)
            AppContext::Token = answer.text(JoinAnswer::ParticipantCode);
        buildNameAndTokenForm(askAccessCode);
    } else {
        const QString &flag = unavailable->element;
        buildRoomAccessError(text(unavailable->key), flag == JoinAnswer::MeetingNotStarted,
                             flag == JoinAnswer::MeetingCanceled,
                             flag == JoinAnswer::MeetingFinished,
                             flag == JoinAnswer::SubscriptionExpired);
    }

    const QString logo = WebAddress::httpOrEmpty(answer.text(JoinAnswer::InstitutionLogoURL));
    if (logo.isEmpty() || (AppContext::LogoURL && logo == *AppContext::LogoURL))
        m_layouts.showLastBuildedLayout();
    setLogoAndWait(logo);
    setWallpaper(answer.text(JoinAnswer::WallpaperURL));
}

void JoinFlow::confirmJoinRoomParamsRequestComplete(const JoinWebService::Result &result)
{
    if (!result.ok) {
        // The user stays on the name form with what was typed, and may try again.
        showNameAndTokenError(text(KEY_GENERIC_PROBLEM));
        return;
    }
    const JoinAnswer &answer = result.answer;
    QString refusal;
    if (answer.isFalse(JoinAnswer::IsValidParticipantCode)) {
        refusal = KEY_INVALID_SECURITY_TOKEN;
    } else if (const Availability *unavailable = firstUnavailable(answer)) {
        refusal = unavailable->key;
    }
    switchLocale(answer.text(JoinAnswer::Language));
    if (!refusal.isEmpty()) {
        showNameAndTokenError(text(refusal));
        return;
    }
    qCInfo(lcJoinFlow, "the room can be entered; handing its parameters to the room");
    m_room.startRoomByConnectionParameters(connectionParameters(answer, AppContext::DisplayName));
}

QVariantMap JoinFlow::roomDetails(const JoinAnswer &answer)
{
    return {{QStringLiteral("title"), answer.text(JoinAnswer::Title)},
            {QStringLiteral("organizedBy"), answer.text(JoinAnswer::OrganizedBy)},
            {QStringLiteral("date"), answer.text(JoinAnswer::Date)},
            {QStringLiteral("startHour"), answer.text(JoinAnswer::StartHour)},
            {QStringLiteral("endHour"), answer.text(JoinAnswer::EndHour)},
            {QStringLiteral("timeZone"), answer.text(JoinAnswer::Timezone)}};
}

ConnectionParameters JoinFlow::connectionParameters(const JoinAnswer &answer,
                                                    const QString &displayName)
{
    return ConnectionParameters(
        answer.text(JoinAnswer::ZymServerHost), answer.text(JoinAnswer::ZymAppName),
        answer.text(JoinAnswer::Language), answer.text(JoinAnswer::ExternalSystem),
        answer.text(JoinAnswer::Institution), answer.text(JoinAnswer::EventKey),
        typedNameForDecoding(displayName), answer.text(JoinAnswer::ParticipantCode));
}

// --- screens -----------------------------------------------------------------

void JoinFlow::buildRoomAccessError(const QString &message, bool retry, bool cancelled,
                                    bool finished, bool expired)
{
    m_layouts.setLastBuildedLayout(JoinLayouts::LAYOUT_ROOMNOTAVAILABLE);
    const QString shown = message.isEmpty() ? text(KEY_CONNECTION_FAILED) : message;
    m_screens.showRoomNotAvailableWarning(shown);
    m_screens.setRoomNotAvailableOkShown(!cancelled && !finished && !expired);
    m_screens.setRoomNotAvailableOkText(text(retry ? KEY_BUTTON_RETRY : KEY_BUTTON_JOIN));
    m_roomNotAvailableBlocked = false;
    m_screens.blockRoomNotAvailable(false);
    m_retryAttached = retry;
    m_roomNotAvailableBackAttached = true;
}

void JoinFlow::buildNameAndTokenForm(bool askAccessCode)
{
    m_layouts.setLastBuildedLayout(JoinLayouts::LAYOUT_DISPLAYNAMEANDTOKENFORM);
    m_screens.setNameFormTokenField(askAccessCode);
    m_screens.setNameFormOkText(text(KEY_BUTTON_JOIN));
    m_nameOk = askAccessCode ? NameOk::NameAndCode : NameOk::NameOnly;
    m_nameBackAttached = true;
}

void JoinFlow::showNameAndTokenError(const QString &message)
{
    m_layouts.setLayout(JoinLayouts::LAYOUT_DISPLAYNAMEANDTOKENFORM);
    const QString shown = message.isEmpty() ? text(KEY_INVALID_DISPLAY_NAME) : message;
    m_screens.showNameFormError(shown);
    m_nameErrorShown = true;
    m_screens.setNameFormOkText(text(KEY_BUTTON_JOIN));
    setNameFormBlocked(false);
}

void JoinFlow::showRoomDetails(const QVariantMap &details)
{
    m_screens.fillRoomDetails(details);
}

void JoinFlow::setWallpaper(const QString &address)
{
    m_screens.setWallpaper(WebAddress::httpOrEmpty(address));
}

void JoinFlow::setNameFormBlocked(bool blocked)
{
    m_nameFormBlocked = blocked;
    m_screens.blockNameForm(blocked);
}

void JoinFlow::resetNameForm()
{
    m_nameFormBlocked = false;
    m_screens.resetNameForm();
}

// --- input -------------------------------------------------------------------

void JoinFlow::nameFormOk()
{
    if (m_nameOk == NameOk::None || m_nameFormBlocked)
        return;
    hideNameFormError();
    const QString name = m_screens.displayNameText();
    const bool withCode = m_nameOk == NameOk::NameAndCode;
    if (name.isEmpty()) {
        showNameAndTokenError(text(KEY_INVALID_DISPLAY_NAME));
    } else if (withCode && m_screens.accessCodeText().isEmpty()) {
        showNameAndTokenError(text(KEY_EMPTY_SECURITY_TOKEN));
    } else {
        setNameFormBlocked(true);
        m_screens.setNameFormOkText(text(KEY_BUTTON_JOINING));
        confirmJoinRoomParams(name, withCode ? m_screens.accessCodeText() : AppContext::Token);
    }
    m_screens.clearFocus();
}

void JoinFlow::nameFormCancel()
{
    if (!m_nameBackAttached || m_nameFormBlocked)
        return;
    back();
}

void JoinFlow::roomNotAvailableOk()
{
    if (!m_retryAttached || m_roomNotAvailableBlocked)
        return;
    m_roomNotAvailableBlocked = true;
    m_screens.blockRoomNotAvailable(true);
    m_screens.setRoomNotAvailableOkText(text(KEY_BUTTON_RETRYING));
    retry();
}

void JoinFlow::roomNotAvailableCancel()
{
    if (!m_roomNotAvailableBackAttached || m_roomNotAvailableBlocked)
        return;
    back();
}

void JoinFlow::back()
{
    resetNameForm();
    showConnectionUrlForm();
}

void JoinFlow::retry()
{
    // Asks again what built this screen: the typed link, or, after a launch
    // link, the event id with its token.
    const JoinRequest request = m_screenRequest;
    switch (request.kind()) {
    case JoinRequest::Kind::ByLink:
        showConnectingLook();
        validateJoinRoomURL(request.link());
        m_screens.clearFocus();
        break;
    case JoinRequest::Kind::ByEventId:
        setRoomParams(request.eventId(), request.participantCode());
        break;
    case JoinRequest::Kind::None:
        connectStep();
        break;
    }
}

// --- logo wait ---------------------------------------------------------------

void JoinFlow::setLogoAndWait(const QString &address)
{
    if (AppContext::LogoURL && address == *AppContext::LogoURL)
        return;
    if (!address.isEmpty()) {
        m_logoSubscribed = true;
        // Each wait has its own timer; a load cancels only the last one.
        m_logoWait = Timer::callLater(AppContext::LogoLoadingTimeout, this,
                                      [this] { m_layouts.showLastBuildedLayout(); });
    } else {
        m_screens.setCustomLogoLoaded(false);
        m_screens.switchEnterRoomLogo();
    }
    AppContext::LogoURL = address;
    m_screens.setLogo(address);
}

void JoinFlow::customLogoLoaded()
{
    if (!m_logoSubscribed)
        return;
    m_screens.setCustomLogoLoaded(true);
    m_screens.switchEnterRoomLogo();
    m_layouts.showLastBuildedLayout();
    Timer::cancel(m_logoWait);
    m_logoWait = 0;
}

} // namespace vz
