#pragma once

#include <QtGlobal>

namespace vz::amf {

// Caps applied to every decoded input. Input beyond them is a decode error.
inline constexpr int kDefaultMaxDepth = 64;                   // nesting of composite values
inline constexpr qsizetype kDefaultMaxItems = 1 << 20;        // items or members of one composite
inline constexpr qsizetype kDefaultMaxStringBytes = 16 << 20; // one string or XML text
inline constexpr qsizetype kDefaultMaxByteArrayBytes = 16 << 20; // one AMF 3 byte array
// Values produced by one reader, where every use of a reference counts the whole
// referenced value again: a few bytes of references cannot expand into a tree that
// makes later walks (comparison, printing, re-encoding) explode.
inline constexpr qsizetype kDefaultMaxNodes = 1 << 22;
// Bytes of text (strings, keys, class names) and byte-array data in one reader's
// values, counted the same way: what writing the values out in full would cost.
inline constexpr qsizetype kDefaultMaxExpandedBytes = qsizetype(64) << 20;

// Writers refuse (and report) values nested deeper than this; values built in
// memory are never that deep in practice, and the recursion must stay bounded.
inline constexpr int kMaxWriteDepth = 512;

struct Limits {
    int maxDepth = kDefaultMaxDepth;
    qsizetype maxItems = kDefaultMaxItems;
    qsizetype maxStringBytes = kDefaultMaxStringBytes;
    qsizetype maxByteArrayBytes = kDefaultMaxByteArrayBytes;
    qsizetype maxNodes = kDefaultMaxNodes;
    qsizetype maxExpandedBytes = kDefaultMaxExpandedBytes;
};

} // namespace vz::amf
