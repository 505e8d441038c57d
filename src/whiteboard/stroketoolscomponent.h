#pragma once

#include "platform/ui/uiitem.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace vz {

class Effect;

// The stroke editor's tools (the whiteboard window's part strokesTools): erase all strokes,
// which raises "clearStrokes" at once, without confirmation and without waiting for its
// bounce, and the freehand pencil. ChosenTool is the tool tapped last, for the look; drawing
// is always freehand.
class StrokeToolsComponent : public UiItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString ChosenTool READ ChosenTool NOTIFY ChosenToolChanged)
    Q_PROPERTY(QString chosenTool READ ChosenTool NOTIFY ChosenToolChanged)

public:
    static constexpr int BounceHalfMs = 100;

    explicit StrokeToolsComponent(QQuickItem *parent = nullptr);
    ~StrokeToolsComponent() override;

    QString ChosenTool() const { return m_chosenTool; }

    // From the skin.
    Q_INVOKABLE void eraseStrokesTapped();
    Q_INVOKABLE void freeDrawStrokeTapped();

Q_SIGNALS:
    void ChosenToolChanged();

private:
    void choose(const QString &tool, const QString &button);

    QString m_chosenTool;
    QPointer<Effect> m_bounce;
};

} // namespace vz
