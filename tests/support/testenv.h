#pragma once

#include <QString>

namespace vz::test {

// Where a test may write files it wants a person to look at (images, journals).
QString artifactsDir();
// A path inside the source tree (fixtures).
QString sourcePath(const QString &relative);

} // namespace vz::test
