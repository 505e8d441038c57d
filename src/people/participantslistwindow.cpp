#include "participantslistwindow.h"

#include "platform/ui/effect.h"
#include "platform/ui/effectevent.h"

namespace vz {

ParticipantsListWindow::ParticipantsListWindow(QQuickItem *parent) : OverlayBaseComponent(parent) {}

ParticipantsListWindow::~ParticipantsListWindow() = default;

void ParticipantsListWindow::setRows(const QVariantList &rows)
{
    m_rows = rows;
    Q_EMIT rowsChanged();
}

void ParticipantsListWindow::setSelectedIndex(int index)
{
    if (m_selectedIndex == index)
        return;
    m_selectedIndex = index;
    Q_EMIT selectedIndexChanged();
}

void ParticipantsListWindow::open(const QString &mode)
{
    if (m_closeEffect)
        m_closeEffect->stop();
    m_closeEffect = nullptr;
    if (m_mode != mode) {
        m_mode = mode;
        Q_EMIT modeChanged();
    }
    setOpacity(1);
    setVisible(true);
}

void ParticipantsListWindow::playCloseEffect(std::function<void()> ended)
{
    if (m_closeEffect)
        m_closeEffect->stop();
    m_closeEffect = Effect::fade(this, 0, CloseEffectMs);
    QPointer<Effect> run = m_closeEffect;
    m_closeEffect->addEventListener(EffectEvent::EVENT_EFFECTEND,
                                    [this, run, ended = std::move(ended)](Event &) {
                                        if (run != m_closeEffect)
                                            return;
                                        m_closeEffect = nullptr;
                                        setVisible(false);
                                        if (ended)
                                            ended();
                                    });
    m_closeEffect->playOnce();
}

} // namespace vz
