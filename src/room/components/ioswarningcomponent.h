#pragma once

#include "platform/ui/propertymacros.h"
#include "platform/ui/uiitem.h"

#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace vz {

// The iOS warning's content: a warning and a recording-on image, two paragraphs, and the
// do-not-show-again row. A tap on the row (the skin calls toggleDontShowAgain()) flips
// DontShowIosWarningAgainChecked and raises DontShowIosWarningAgainCheck with the new state on
// the content. The opener sets DontShowIosWarningAgainChecked from the stored preference.
//
// Named parts: iconContainer, warningIcon, recIcon, firstParagraph, secondParagraph,
// dontShowWarningAgainContainer, dontShowWarningAgainCheckbox, dontShowWarningAgainText.
class IosWarningComponent : public UiItem {
    Q_OBJECT
    QML_ELEMENT
    VZ_OBSERVABLE(bool, DontShowIosWarningAgainChecked, dontShowIosWarningAgainChecked, false)
    Q_PROPERTY(qreal scaleFactor READ scaleFactor CONSTANT)
    Q_PROPERTY(QUrl iconWarning READ iconWarning CONSTANT)
    Q_PROPERTY(QUrl iconRecording READ iconRecording CONSTANT)
    Q_PROPERTY(QUrl checkSourceOn READ checkSourceOn CONSTANT)
    Q_PROPERTY(QUrl checkSourceOff READ checkSourceOff CONSTANT)

public:
    explicit IosWarningComponent(QQuickItem *parent = nullptr);
    ~IosWarningComponent() override;

    // The row's tap.
    Q_INVOKABLE void toggleDontShowAgain();

    qreal scaleFactor() const { return m_scaleFactor; }
    static QUrl iconWarning();
    static QUrl iconRecording();
    static QUrl checkSourceOn();
    static QUrl checkSourceOff();

private:
    qreal m_scaleFactor;
};

} // namespace vz
