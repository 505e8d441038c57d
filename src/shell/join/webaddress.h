#pragma once

#include <QString>

namespace vz {

// Checks on addresses that come from outside (the join web service, the
// server) before the client loads or opens them.
class WebAddress {
public:
    // A valid absolute http or https address with a host.
    static bool isHttp(const QString &address);
    // The address when isHttp(), else "" (nothing to load); a dropped address leaves a debug
    // line of category "vz.shell.address" that does not hold it.
    static QString httpOrEmpty(const QString &address);
};

} // namespace vz
