#pragma once

#include "deviceproperties.h"

namespace vz {

// The profile of a tablet.
class TabletProperties : public DeviceProperties {
    Q_OBJECT
public:
    explicit TabletProperties(QObject *parent = nullptr);
    ~TabletProperties() override;
};

} // namespace vz
