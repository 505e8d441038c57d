#pragma once

#include <QString>
#include <QUrl>

namespace vz {

// The address a shared video file is played from. Works on the address's parts: when its path
// ends in ".mp3", or else its last query value does, that ".mp3" becomes ".flv" (the server
// delivers an audio file as an audio-only FLV) and everything else is kept; any other address
// gets the query item "from=mobile". Only absolute http and https addresses are played: for
// anything else the result is an empty QUrl.
QUrl playableVideoAddress(const QString &address);

// A time in seconds as HH:MM:SS (whole seconds; the hours may take more than two digits). A
// missing (NaN) or negative time counts as 0.
QString formatTimeHHMMSS(double seconds);

} // namespace vz
