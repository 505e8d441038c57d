#pragma once

#include "platform/device/keepawake.h"

#include <QString>

namespace vz::test {

// The keep-awake backend of tests: the machine running them is never switched.
//
//     KeepAwake::Instance().setBackend(std::make_unique<test::QuietKeepAwake>());
class QuietKeepAwake : public KeepAwake::Backend {
public:
    void inhibit(const QString &) override {}
    void release() override {}
};

} // namespace vz::test
