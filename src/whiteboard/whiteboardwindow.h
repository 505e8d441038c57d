#pragma once

#include "room/windows/baselayoutwindow.h"

#include <QHash>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace vz {

class BoardGestureArea;
class DocumentPagerComponent;
class Effect;
class PinchRecognizer;
class StrokesEditorTopbar;
class TapRecognizer;

// The whiteboard column window: the four boards (parts named board id + suffix), the page pager
// (whiteboardPager) and the stroke editor's parts over them. It turns touches on the board area
// (whiteboardContainers, through its gesture surface whiteboardGestures) into
// "WhiteboardSingleClickEvent" 300 ms after a lone tap's release and "WhiteboardDoubleClickEvent"
// at a second release within that time, puts up the still copy of the current page that stands
// in for the board during a pinch, and hides the stroke editor. Every operation addresses the
// board named by CurrentWhiteboardId of RoomContext at the moment of the call.
class WhiteboardWindow : public BaseLayoutWindow {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        bool tapDetectionAttached READ isTapDetectionAttached NOTIFY tapDetectionAttachedChanged)
    // The board shown: CurrentWhiteboardId of RoomContext.
    Q_PROPERTY(
        QString currentWhiteboardId READ currentWhiteboardId NOTIFY currentWhiteboardIdChanged)

public:
    static inline const QString EVENT_WHITEBOARDSINGLECLICK =
        QStringLiteral("WhiteboardSingleClickEvent");
    static inline const QString EVENT_WHITEBOARDDOUBLECLICK =
        QStringLiteral("WhiteboardDoubleClickEvent");
    static constexpr int StrokesEditorHideMs = 200;

    explicit WhiteboardWindow(QQuickItem *parent = nullptr);
    ~WhiteboardWindow() override;

    DocumentPagerComponent *whiteboardPager() const;
    StrokesEditorTopbar *strokesEditorTopbar() const;
    // The board area's pinch, for the board manager; nullptr without a gesture surface.
    PinchRecognizer *pinchRecognizer() const;
    TapRecognizer *tapRecognizer() const;
    // The part of the current board (or of `boardId`) with that suffix ("" for the board view).
    QQuickItem *boardPart(const QString &suffix, const QString &boardId = {}) const;

    // The still copy of the current page in place of its content; nothing unless the
    // content's first element is a page image. The copy is a second view of the same cached
    // image source, so the pixels are shared.
    Q_INVOKABLE void captureImageForZoom();
    Q_INVOKABLE void removeCaptureImageForZoom();
    bool isShowingZoomCapture() const;

    // Does nothing unless ShowStrokesEditor of RoomContext is set. Otherwise plays the stroke
    // editor's hide effect (hideStrokesEditorEffect), raises "hidingStrokesEditorEvent" and
    // puts tap detection back at once; when the effect ends the window raises "goBackMenu"
    // (bubbling).
    Q_INVOKABLE void hideStrokesEditor();
    bool isHidingStrokesEditor() const { return !m_hideEditor.isNull(); }
    // The room's clean-up: the editor's parts down at once, no animation and no event.
    void takeDownStrokesEditor();

    QString currentWhiteboardId() const;
    bool isTapDetectionAttached() const;
    void setTapDetectionAttached(bool attached);

    // The message a board shows while it has no content ("" for none).
    Q_INVOKABLE QString boardMessage(const QString &boardId) const;
    void setBoardMessage(const QString &boardId, const QString &message);

Q_SIGNALS:
    void boardMessagesChanged();
    void tapDetectionAttachedChanged();
    void currentWhiteboardIdChanged();

protected:
    void partsReady() override;

private:
    QList<QQuickItem *> editorParts() const;

    QHash<QString, QString> m_boardMessages;
    QPointer<Effect> m_hideEditor;
    QPointer<BoardGestureArea> m_gestures;
};

} // namespace vz
