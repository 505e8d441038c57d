#pragma once

#include "platform/ui/propertymacros.h"
#include "shell/commons/basewindowcontrol.h"

#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace vz {

// The error message box: one row of the error icon errorIcon and the label lblText showing
// ErrorText, drawn like the common window. Once complete its skin is in the state "error"
// for good. Showing and hiding belong to the application object.
class ErrorWindowControl : public BaseWindowControl {
    Q_OBJECT
    QML_ELEMENT
    VZ_OBSERVABLE(QString, ErrorText, errorText, QString())
    Q_PROPERTY(QUrl iconError READ iconError CONSTANT)

public:
    explicit ErrorWindowControl(QQuickItem *parent = nullptr);
    ~ErrorWindowControl() override;

    static QUrl iconError();

protected:
    void partsReady() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
};

} // namespace vz
