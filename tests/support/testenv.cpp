#include "testenv.h"

#include <QDir>

namespace vz::test {

QString artifactsDir()
{
    const QString dir = QStringLiteral(VZ_BINARY_DIR "/artifacts");
    QDir().mkpath(dir);
    return dir;
}

QString sourcePath(const QString &relative)
{
    return QStringLiteral(VZ_SOURCE_DIR "/") + relative;
}

} // namespace vz::test
