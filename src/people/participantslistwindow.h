#pragma once

#include "room/components/overlaybasecomponent.h"

#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace vz {

class Effect;

// The participant list overlay (the room view's participantsListWindow). What the room frame
// relies on: opening it in a mode, its close effect, its rows and its selection.
class ParticipantsListWindow : public OverlayBaseComponent {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString mode READ mode NOTIFY modeChanged)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectedIndexChanged)

public:
    static inline const QString MODE_GENERAL = QStringLiteral("general");
    static constexpr int CloseEffectMs = 200;

    explicit ParticipantsListWindow(QQuickItem *parent = nullptr);
    ~ParticipantsListWindow() override;

    QString mode() const { return m_mode; }
    QVariantList rows() const { return m_rows; }
    void setRows(const QVariantList &rows);
    int selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int index);
    void clearSelection() { setSelectedIndex(-1); }

    // Shows the list in `mode`.
    void open(const QString &mode);
    // Plays the close effect; `ended` runs when it has ended and the list is hidden.
    void playCloseEffect(std::function<void()> ended);
    bool isClosing() const { return !m_closeEffect.isNull(); }

Q_SIGNALS:
    void modeChanged();
    void rowsChanged();
    void selectedIndexChanged();

private:
    QString m_mode;
    QVariantList m_rows;
    int m_selectedIndex = -1;
    QPointer<Effect> m_closeEffect;
};

} // namespace vz
