#pragma once

#include <QLoggingCategory>

// Connection life-cycle and protocol errors of the RTMP module. Never logs
// command arguments: they carry tokens and connect maps.
Q_DECLARE_LOGGING_CATEGORY(lcRtmp)
