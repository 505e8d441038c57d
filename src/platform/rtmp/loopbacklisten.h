#pragma once

#include <QHostAddress>
#include <QString>

class QTcpServer;

namespace vz::rtmp {

// Starts `server` on `address`:`port` if the address is a loopback one: the
// servers here are test peers and never face the network. On failure `error`
// says why; on success it is cleared.
bool listenOnLoopback(QTcpServer &server, const QHostAddress &address, quint16 port,
                      QString &error);

} // namespace vz::rtmp
