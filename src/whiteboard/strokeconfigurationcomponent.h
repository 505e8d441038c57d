#pragma once

#include "platform/ui/uiitem.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace vz {

class Effect;

// The stroke editor's colour and width picker (the whiteboard window's part
// strokesConfiguration): its button bounces and brings the seven options out or takes them in
// again. A colour option sets CurrentStrokeColor, a width option CurrentStrokeLineWidth of
// RoomContext; a choice closes nothing and applies from the next pen-down, which closes the
// options.
class StrokeConfigurationComponent : public UiItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool ShowOptions READ ShowOptions NOTIFY ShowOptionsChanged)
    Q_PROPERTY(bool showOptions READ ShowOptions NOTIFY ShowOptionsChanged)
    Q_PROPERTY(QList<QColor> colors READ colors CONSTANT)
    Q_PROPERTY(QList<double> lineWidths READ lineWidths CONSTANT)

public:
    static constexpr int BounceHalfMs = 100;
    static constexpr int OptionsMs = 200;

    explicit StrokeConfigurationComponent(QQuickItem *parent = nullptr);
    ~StrokeConfigurationComponent() override;

    bool ShowOptions() const { return m_showOptions; }
    bool isAnimating() const { return !m_running.isNull(); }
    static QList<QColor> colors();
    static QList<double> lineWidths();

    // Takes the options in when they are out.
    Q_INVOKABLE void close();

    // From the skin: the button, and options 1 to 4 (colours) and 1 to 3 (widths).
    Q_INVOKABLE void configurationButtonTapped();
    Q_INVOKABLE void colorOptionChosen(int option);
    Q_INVOKABLE void lineWidthOptionChosen(int option);

Q_SIGNALS:
    void ShowOptionsChanged();

private:
    void run(bool out);
    Effect *options(bool out);
    void setShowOptions(bool shown);

    bool m_showOptions = false;
    bool m_goingOut = false;
    QPointer<Effect> m_running;
};

} // namespace vz
