#include "mainmenuwindow.h"

#include "menubadge.h"
#include "platform/i18n/texts.h"
#include "platform/time/timer.h"
#include "platform/ui/effect.h"
#include "platform/ui/effectevent.h"
#include "platform/ui/viewfactory.h"
#include "room/context/roomcontext.h"
#include "streaming/microphone.h"
#include "streaming/streamingdevicesmanager.h"
#include "tooltipcontrol.h"

#include <QLoggingCategory>
#include <QQmlEngine>

Q_LOGGING_CATEGORY(lcMainMenu, "vz.room.mainmenu")

namespace vz {

MainMenuWindow::MainMenuWindow(QQuickItem *parent) : BaseLayoutWindow(parent)
{
    setVisible(false);
    RoomContext &context = RoomContext::Instance();
    connect(&context, &RoomContext::IsRecordingChanged, this, &MainMenuWindow::roomStateChanged);
    connect(&context, &RoomContext::IsPendingRecordingChanged, this,
            &MainMenuWindow::roomStateChanged);
    connect(&context, &RoomContext::HandRaisedChanged, this, &MainMenuWindow::roomStateChanged);
    connect(&context, &RoomContext::BreakoutRoomNameChanged, this,
            &MainMenuWindow::roomStateChanged);
}

bool MainMenuWindow::isRecording()
{
    return RoomContext::IsRecording();
}

bool MainMenuWindow::isPendingRecording()
{
    return RoomContext::IsPendingRecording();
}

bool MainMenuWindow::handRaised()
{
    return RoomContext::HandRaised();
}

QString MainMenuWindow::breakoutRoomName()
{
    return RoomContext::BreakoutRoomName();
}

MainMenuWindow::~MainMenuWindow()
{
    stopMicFeedback();
}

QUrl MainMenuWindow::icon(const char *name)
{
    return QUrl(QStringLiteral("qrc:/Vantrelzym/Room/Ui/images/%1.png").arg(QLatin1String(name)));
}

void MainMenuWindow::initializeMenu(qreal screenHeight)
{
    setVisible(true);
    setY(closedY(screenHeight));
    hideAudioFeedback();
    if (!m_audioSubscribersShown)
        hideAudioSubscribersFromMenu();
    RoomContext::setIsMainMenuVisible(false);
}

qreal MainMenuWindow::closedY(qreal screenHeight) const
{
    const QQuickItem *titleRow = partItem(QStringLiteral("titleRow"));
    return screenHeight - (titleRow ? titleRow->height() : 0);
}

void MainMenuWindow::setLogo(const QString &address)
{
    const QUrl url(address);
    if (m_logoSource == url)
        return;
    m_logoSource = url;
    Q_EMIT logoSourceChanged();
}

// Microphone meter

bool MainMenuWindow::isMicFeedbackRunning() const
{
    return m_micFeedbackTimer && m_micFeedbackTimer->isActive();
}

void MainMenuWindow::showAudioFeedback()
{
    setAudioFeedbackShown(true);
    Microphone *mic = StreamingDevicesManager::Instance()->DefaultMic();
    if (!mic)
        return;
    stopMicFeedback();
    m_meterMic = mic;
    // The meter keeps the microphone open while it runs, and only then.
    mic->hold(this);
    m_micFeedbackTimer = new Timer(MicFeedbackIntervalMs, true, this);
    connect(m_micFeedbackTimer, &Timer::timeout, this, [this]() {
        QObject *meter = part(QStringLiteral("audioFeedbackControl"));
        if (meter && m_meterMic)
            meter->setProperty("activity", m_meterMic->activityLevel());
    });
    m_micFeedbackTimer->start();
}

void MainMenuWindow::hideAudioFeedback()
{
    setAudioFeedbackShown(false);
    stopMicFeedback();
}

void MainMenuWindow::stopMicFeedback()
{
    if (!m_micFeedbackTimer)
        return;
    m_micFeedbackTimer->stop();
    m_micFeedbackTimer->deleteLater();
    m_micFeedbackTimer = nullptr;
    if (m_meterMic)
        m_meterMic->release(this);
    m_meterMic = nullptr;
}

void MainMenuWindow::setAudioFeedbackShown(bool shown)
{
    if (m_audioFeedbackShown == shown)
        return;
    m_audioFeedbackShown = shown;
    Q_EMIT audioFeedbackShownChanged();
}

// Audio-participants entry

void MainMenuWindow::addAudioSubscribersToMenu()
{
    setAudioSubscribersShown(true);
    m_audioSubscribersPressHandler = true;
    // One tooltip at a time: a second call replaces the first instead of leaving it behind.
    dropTooltip();
    const QString text =
        Texts::Instance()->textOr(textKey("message.audio.audioSubscribers"), QString());
    m_audioSubscribersTooltip =
        makeTooltip(partItem(QStringLiteral("audioSubscribersContainer")), text);
}

void MainMenuWindow::hideAudioSubscribersFromMenu()
{
    dropTooltip();
    setAudioSubscribersShown(false);
}

bool MainMenuWindow::audioSubscribersPressed()
{
    if (!m_audioSubscribersPressHandler)
        return false;
    dispatchEvent(EVENT_SHOWAUDIOSUBSCRIBERSWINDOW);
    return true;
}

void MainMenuWindow::setAudioSubscribersShown(bool shown)
{
    if (m_audioSubscribersShown == shown)
        return;
    m_audioSubscribersShown = shown;
    Q_EMIT audioSubscribersShownChanged();
}

TooltipControl *MainMenuWindow::makeTooltip(QQuickItem *target, const QString &text)
{
    QQuickItem *self = this;
    if (QQmlEngine *engine = qmlEngine(this)) {
        const QVariantMap initial{
            {QStringLiteral("container"), QVariant::fromValue(self)},
            {QStringLiteral("target"), QVariant::fromValue(target)},
            {QStringLiteral("text"), text},
            {QStringLiteral("verticalAligment"), QStringLiteral("top")},
            {QStringLiteral("showOnStart"), true},
            {QStringLiteral("showOnMouseOver"), false},
        };
        auto *made = ViewFactory::forEngine(engine)->create<TooltipControl>(
            SKINS_URI, QStringLiteral("TooltipControl"), initial, this);
        if (made)
            return made;
        qCWarning(lcMainMenu) << "tooltip skin missing:"
                              << ViewFactory::forEngine(engine)->errorString();
    }
    auto *tip = new TooltipControl(this);
    tip->setContainer(this);
    tip->setTarget(target);
    tip->setText(text);
    tip->setVerticalAligment(QStringLiteral("top"));
    tip->setShowOnStart(true);
    tip->setShowOnMouseOver(false);
    tip->completeBare();
    return tip;
}

void MainMenuWindow::dropTooltip()
{
    if (!m_audioSubscribersTooltip)
        return;
    TooltipControl *tip = m_audioSubscribersTooltip;
    m_audioSubscribersTooltip = nullptr;
    tip->setParentItem(nullptr);
    tip->deleteLater();
}

// Badges

void MainMenuWindow::showNewChatMessageAnimation()
{
    showBadge(m_chat, iconChat());
}

void MainMenuWindow::hideNewChatMessageAnimation()
{
    hideBadge(m_chat);
}

void MainMenuWindow::showNewDocumentAnimation()
{
    showBadge(m_document, iconDocument());
}

void MainMenuWindow::hideNewDocumentAnimation()
{
    hideBadge(m_document);
}

MenuBadge *MainMenuWindow::makeBadge(const QUrl &image, QQuickItem *row)
{
    if (QQmlEngine *engine = qmlEngine(this)) {
        auto *made = ViewFactory::forEngine(engine)->create<MenuBadge>(
            SKINS_URI, QStringLiteral("MenuBadge"), {{QStringLiteral("source"), image}}, row);
        if (made)
            return made;
        qCWarning(lcMainMenu) << "badge skin missing:"
                              << ViewFactory::forEngine(engine)->errorString();
    }
    auto *badge = new MenuBadge(row);
    badge->setSource(image);
    badge->setSize(MenuBadge::sizeInRow(row->size()));
    badge->completeBare();
    return badge;
}

void MainMenuWindow::showBadge(Badge &slot, const QUrl &image)
{
    if (slot.badge) {
        qCDebug(lcMainMenu) << "badge already shown";
        return;
    }
    QQuickItem *row = partItem(QStringLiteral("notifications"));
    if (!row)
        row = this;
    MenuBadge *badge = makeBadge(image, row);
    slot.badge = badge;
    slot.hiding = false;
    badge->setOpacity(0);
    Effect *show = Effect::fade(badge, 1, m_badgeShowDuration);
    show->setObjectName(QStringLiteral("showElementAnimation"));
    show->playOnce();
}

void MainMenuWindow::hideBadge(Badge &slot)
{
    if (!slot.badge || slot.hiding)
        return;
    slot.hiding = true;
    QPointer<MenuBadge> badge = slot.badge;
    Effect *hide = Effect::fade(badge, 0, m_badgeHideDuration);
    hide->setObjectName(QStringLiteral("hideElementAnimation"));
    Badge *which = &slot;
    hide->addEventListener(EffectEvent::EVENT_EFFECTEND, [which, badge](Event &) {
        if (!badge)
            return;
        badge->setParentItem(nullptr);
        badge->deleteLater();
        if (which->badge == badge) {
            which->badge = nullptr;
            which->hiding = false;
        }
    });
    hide->playOnce();
}

// Recording dot

void MainMenuWindow::showRecordingNotification()
{
    if (m_showRecordingNotificacion)
        return;
    m_showRecordingNotificacion = true;
    Q_EMIT showRecordingNotificacionChanged();
}

void MainMenuWindow::hideRecordingNotification()
{
    if (!m_showRecordingNotificacion)
        return;
    m_showRecordingNotificacion = false;
    Q_EMIT showRecordingNotificacionChanged();
}

} // namespace vz
