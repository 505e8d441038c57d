#pragma once

#include "deviceproperties.h"

namespace vz {

// The profile of a phone: relatively wider pop-ups and larger type.
class PhoneProperties : public DeviceProperties {
    Q_OBJECT
public:
    explicit PhoneProperties(QObject *parent = nullptr);
    ~PhoneProperties() override;
};

} // namespace vz
