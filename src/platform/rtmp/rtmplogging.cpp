#include "rtmplogging.h"

Q_LOGGING_CATEGORY(lcRtmp, "vz.rtmp", QtInfoMsg)
