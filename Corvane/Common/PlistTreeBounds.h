#pragma once
// What a property list may cost before it is built into a tree. A binary list stores an object
// once however often it is referred to, and a tree holds it once per reference: a few hundred
// bytes of arrays that share their elements would expand to gigabytes, and so would a long text
// that many references share.
#include <cstdint>

#include "Corvane/Common/BinaryPlist.h"

namespace Corvane {

// Levels of nesting below the top object.
inline constexpr int kMaxPlistNesting = 512;
// Tree nodes per byte of the list: a list whose objects are not shared has at most one node per
// reference, and each reference takes at least one byte.
inline constexpr std::uint64_t kMaxPlistNodesPerByte = 4;
// Bytes of text and data in the tree per byte of the list: a list whose objects are not shared
// holds each text once; keys that a keyed archive shares among its objects stay well below this.
inline constexpr std::uint64_t kMaxPlistTextPerByte = 16;

// Whether the tree of the list, from its top object, is taken whole by libplist and by
// CoreFoundation, within the bounds above: every object in it is readable, none contains itself,
// dictionary keys are strings without a zero character, ASCII text is valid UTF-8 up to its first
// zero (UTF-16 text always is, once libplist has converted it), nesting stays within
// kMaxPlistNesting, the tree within kMaxPlistNodesPerByte nodes and kMaxPlistTextPerByte bytes of
// text and data (as the list stores them) per byte. Reads each object once, however many
// references it has, so it takes time and memory in proportion to the bytes.
bool IsBoundedPlistTree(const BinaryPlist& list);

} // namespace Corvane
