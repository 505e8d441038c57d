#pragma once

#include "platform/ui/propertymacros.h"
#include "shell/commons/basewindowcontrol.h"

#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace vz {

// The warning message box: one row of the warning icon warningIcon and the label lblText showing
// WarningText, drawn like the common window. Once complete its skin is in the state "warning"
// for good. Showing and hiding belong to the application object.
class WarningWindowControl : public BaseWindowControl {
    Q_OBJECT
    QML_ELEMENT
    VZ_OBSERVABLE(QString, WarningText, warningText, QString())
    Q_PROPERTY(QUrl iconWarning READ iconWarning CONSTANT)

public:
    explicit WarningWindowControl(QQuickItem *parent = nullptr);
    ~WarningWindowControl() override;

    static QUrl iconWarning();

protected:
    void partsReady() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
};

} // namespace vz
