#pragma once

#include "room/windows/baselayoutwindow.h"

#include <QHash>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace vz {

class DocumentPagerComponent;
class Effect;
class StrokesEditorTopbar;

// The whiteboard column window. What the room frame uses: its page pager (part
// whiteboardPager), the stroke editor's top bar (part strokesEditorTopbar), the message each
// board shows while it is empty, and hideStrokesEditor().
class WhiteboardWindow : public BaseLayoutWindow {
    Q_OBJECT
    QML_ELEMENT

public:
    static inline const QString EVENT_HIDINGSTROKESEDITOR =
        QStringLiteral("hidingStrokesEditorEvent");
    static constexpr int StrokesEditorHideMs = 200;

    explicit WhiteboardWindow(QQuickItem *parent = nullptr);
    ~WhiteboardWindow() override;

    DocumentPagerComponent *whiteboardPager() const;
    StrokesEditorTopbar *strokesEditorTopbar() const;

    // Does nothing unless ShowStrokesEditor of RoomContext is set. Otherwise plays the stroke
    // editor's hide effect and raises "hidingStrokesEditorEvent"; when the effect ends the
    // window raises "goBackMenu" (bubbling).
    Q_INVOKABLE void hideStrokesEditor();
    bool isHidingStrokesEditor() const { return !m_hideEditor.isNull(); }

    // The message a board shows while it has no content ("" for none).
    Q_INVOKABLE QString boardMessage(const QString &boardId) const;
    void setBoardMessage(const QString &boardId, const QString &message);

Q_SIGNALS:
    void boardMessagesChanged();

private:
    QHash<QString, QString> m_boardMessages;
    QPointer<Effect> m_hideEditor;
};

} // namespace vz
