#pragma once

#include <QString>

namespace vz::amf {

// Why decoding stopped: a text for the log and the input offset where it happened.
struct DecodeError {
    QString message;
    qsizetype offset = 0;
};

} // namespace vz::amf
