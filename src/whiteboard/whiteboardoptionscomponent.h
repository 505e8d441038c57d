#pragma once

#include "platform/ui/uiitem.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace vz {

class Effect;

// The board options menu (the room view's whiteboardOptions): a round button that unfolds four
// entries (choose a board, the document library, edit strokes, clear the board) and folds them
// away by itself TIMEOUT ms after they have appeared. The entries raise their events once the
// closing sequence has run; the clear entry never clears a board that shows a shared desktop.
//
// States: folded (ShowOptions false), opening (the button's bounce), open (entries shown, the
// automatic hide pending), closing (the bounce, then the entries' hide with ShowOptions still
// true), folded again. close() leads from any state to folded. Every fold cancels the pending
// automatic hide, and an effect that ends after the menu was folded another way does nothing.
//
// The menu is offered only to a participant with the right to write on the whiteboard
// (available), its board entry only while the room allows several boards.
class WhiteboardOptionsComponent : public UiItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool ShowOptions READ ShowOptions NOTIFY ShowOptionsChanged)
    Q_PROPERTY(bool showOptions READ ShowOptions NOTIFY ShowOptionsChanged)
    Q_PROPERTY(QString iconCurrentWhiteboard READ iconCurrentWhiteboard NOTIFY
                   iconCurrentWhiteboardChanged)
    Q_PROPERTY(bool available READ isAvailable NOTIFY availabilityChanged)
    Q_PROPERTY(bool boardsEntryAvailable READ isBoardsEntryAvailable NOTIFY availabilityChanged)

public:
    static constexpr int TIMEOUT = 3000;
    static constexpr int BounceHalfMs = 100;
    static constexpr int EntriesMs = 200;
    enum class MenuState { Folded, Opening, Open, Closing };

    explicit WhiteboardOptionsComponent(QQuickItem *parent = nullptr);
    ~WhiteboardOptionsComponent() override;

    bool ShowOptions() const { return m_showOptions; }
    MenuState menuState() const { return m_state; }
    bool isAutoHidePending() const { return m_autoHide != 0; }
    QString iconCurrentWhiteboard() const { return m_iconCurrentWhiteboard; }
    bool isAvailable() const;
    bool isBoardsEntryAvailable() const;

    // Folds the menu at once, without animation.
    Q_INVOKABLE void close();
    // The current board's icon from CurrentWhiteboardId; an unknown id leaves it.
    Q_INVOKABLE void setCurrentWhiteboardIcon();
    // The board icon of an id ("" for an unknown one).
    static QString boardIcon(const QString &whiteboardId);

    // From the skin: the menu button and the four entries.
    Q_INVOKABLE void menuButtonTapped();
    Q_INVOKABLE void boardSelectionChosen();
    Q_INVOKABLE void documentListChosen();
    Q_INVOKABLE void editStrokesChosen();
    Q_INVOKABLE void clearWhiteboardChosen();

Q_SIGNALS:
    void ShowOptionsChanged();
    void iconCurrentWhiteboardChanged();
    void availabilityChanged();

private:
    void openingSequence();
    void closingSequence(std::function<void()> then = {});
    Effect *bounce();
    Effect *entries(bool show);
    void play(Effect *effect, std::function<void()> atEnd);
    void stopRunning();
    void cancelAutoHide();
    void setShowOptions(bool shown);
    void followCurrentUser();

    bool m_showOptions = false;
    MenuState m_state = MenuState::Folded;
    QString m_iconCurrentWhiteboard = QStringLiteral("iconWhiteboardOne");
    QPointer<Effect> m_running;
    quint64 m_generation = 0;
    quint64 m_autoHide = 0;
    QMetaObject::Connection m_userRight;
};

} // namespace vz
