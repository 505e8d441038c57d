#include "basecontroller.h"

#include "shell/app/main.h"

namespace vz::shell {

BaseController::BaseController(Main *main) : QObject(main), main(main) {}

BaseController::~BaseController() = default;

} // namespace vz::shell
