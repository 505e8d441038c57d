#pragma once

namespace vz {

// The participant status values.
struct UserStatusEnum {
    static constexpr int Undefined = 1;
    static constexpr int Ok = 2;
    static constexpr int Warning = 3;
    static constexpr int Error = 4;
};

} // namespace vz
