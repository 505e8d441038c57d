#pragma once

#include "joinanswer.h"

#include <QByteArray>
#include <QString>

namespace vz {

// Reads a join web service answer: one XML document whose root's direct
// children, in the root's own namespace (whatever it is, or none), carry the
// texts. Children in another namespace and deeper elements are ignored.
//
// An answer that is empty, not well-formed, too large, too deep, or names one
// of the known elements twice is refused: it is a failed request, not an
// answer about the room.
class JoinAnswerReader {
public:
    static constexpr qsizetype MAX_ANSWER_BYTES = 256 * 1024;
    static constexpr qsizetype MAX_TEXT_CHARS = 16 * 1024;
    static constexpr int MAX_DEPTH = 32;

    struct Result {
        bool ok = false;
        JoinAnswer answer;
        // Why the answer was refused (for the log).
        QString error;
    };

    static Result read(const QByteArray &xml);
};

} // namespace vz
