#include "scriptedstream.h"

namespace vz::test {

ScriptedStream::~ScriptedStream() = default;

} // namespace vz::test
