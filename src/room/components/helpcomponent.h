#pragma once

#include "platform/ui/propertymacros.h"
#include "platform/ui/uiitem.h"

#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace vz {

// The help pop-up's content: three hints (the main menu, the video menu, the swipe between
// the room's windows) and the show-on-start-up row. A tap on the row (the skin calls
// toggleShowOnStartup()) flips ShowOnStartupChecked and raises ShowOnStartupCheck with the new
// state on the content. The opener sets ShowOnStartupChecked from the stored preference.
//
// Named parts: helpMainMenu, helpVideoMenu, helpSwipe (the hint images), showHelpContainer,
// showHelpCheckbox, showHelpText.
class HelpComponent : public UiItem {
    Q_OBJECT
    QML_ELEMENT
    VZ_OBSERVABLE(bool, ShowOnStartupChecked, showOnStartupChecked, false)
    // The scale of the images, fixed when the content is made.
    Q_PROPERTY(qreal scaleFactor READ scaleFactor CONSTANT)
    Q_PROPERTY(QUrl iconHelpMainMenu READ iconHelpMainMenu CONSTANT)
    Q_PROPERTY(QUrl iconHelpVideoMenu READ iconHelpVideoMenu CONSTANT)
    Q_PROPERTY(QUrl iconHelpSwipe READ iconHelpSwipe CONSTANT)
    Q_PROPERTY(QUrl checkSourceOn READ checkSourceOn CONSTANT)
    Q_PROPERTY(QUrl checkSourceOff READ checkSourceOff CONSTANT)

public:
    explicit HelpComponent(QQuickItem *parent = nullptr);
    ~HelpComponent() override;

    // The row's tap.
    Q_INVOKABLE void toggleShowOnStartup();

    qreal scaleFactor() const { return m_scaleFactor; }
    static QUrl iconHelpMainMenu();
    static QUrl iconHelpVideoMenu();
    static QUrl iconHelpSwipe();
    static QUrl checkSourceOn();
    static QUrl checkSourceOff();
    // An image of this module's library.
    static QUrl image(const char *name);

private:
    qreal m_scaleFactor;
};

} // namespace vz
