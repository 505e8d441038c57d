#include "platform/rtmp/loopbacklisten.h"

#include <QTcpServer>

namespace vz::rtmp {

bool listenOnLoopback(QTcpServer &server, const QHostAddress &address, quint16 port, QString &error)
{
    if (!address.isLoopback()) {
        error = QStringLiteral("only loopback addresses are served");
        return false;
    }
    if (!server.listen(address, port)) {
        error = server.errorString();
        return false;
    }
    error.clear();
    return true;
}

} // namespace vz::rtmp
