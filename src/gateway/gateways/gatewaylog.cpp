#include "gatewaylog.h"

namespace vz {

Q_LOGGING_CATEGORY(lcGateway, "vz.gateway")

} // namespace vz
