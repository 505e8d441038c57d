#pragma once

#include "platform/ui/propertymacros.h"
#include "platform/ui/uiitem.h"

#include <QtQml/qqmlregistration.h>

namespace vz {

// The title bar of the pop-up, of the privacy-policy window and of two streaming windows: a
// background and the title label lblTitle, 100 % wide. The skin binds the label to the five
// properties below.
class WindowTitleControl : public UiItem {
    Q_OBJECT
    QML_ELEMENT

    VZ_OBSERVABLE(QString, Title, title, QStringLiteral(""))
    // Most lines the title shows; 0 sets no limit.
    VZ_OBSERVABLE(int, MaxDisplayedLines, maxDisplayedLines, 0)
    // Widest the title label may grow.
    VZ_OBSERVABLE(qreal, MaxWidth, maxWidth, 10000)
    // SmallFontSize of the common styles at the moment the control is made.
    VZ_OBSERVABLE(qreal, FontSize, fontSize, 0)
    // "left", "center" or "right".
    VZ_OBSERVABLE(QString, TextAlignment, textAlignment, QStringLiteral("center"))

public:
    explicit WindowTitleControl(QQuickItem *parent = nullptr);
    ~WindowTitleControl() override;
};

} // namespace vz
