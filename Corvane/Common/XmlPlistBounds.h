#pragma once
// What an XML property list may cost before a parser builds it into a tree. XML cannot share an
// object among references, so its tree never holds more nodes or text than its bytes (a node
// takes at least four bytes of markup, and an entity or character reference is longer than the
// text it stands for). What it can do is nest deeper than a recursive reader's stack (freeing a
// tree is recursive too), put more keys in one dictionary than libplist can take, as it looks
// every new key up among those before it, and be long enough that the trees made of it on the
// road through CoreFoundation (some eighteen bytes of memory per byte of XML) outgrow memory.
#include <cstddef>
#include <string_view>

#include "Corvane/Common/PlistTreeBounds.h"

namespace Corvane {

// Keys of one dictionary: keeps libplist's key look-ups to this many per key, so that reading a
// list costs time in proportion to its bytes. An archived file record holds a dozen.
inline constexpr std::size_t kMaxXmlPlistKeysPerDictionary = 1024;
// Bytes of one XML list. An archived file record as XML takes a few kilobytes.
inline constexpr std::size_t kMaxXmlPlistBytes = std::size_t{256} << 10;

// Whether the XML text may be handed to a parser: at most kMaxXmlPlistBytes, markup from its
// first byte (after blanks), nesting within kMaxPlistNesting levels below the top object and
// dictionaries within kMaxXmlPlistKeysPerDictionary keys. So that every reader sees the same
// elements that were counted, the text must be plain: no zero byte anywhere, an XML declaration
// and a DOCTYPE without an internal subset only before the first element, no comment, CDATA
// section or processing instruction after it, no '<' inside a tag and no '>' inside a quoted
// attribute value, no tag inside a text element, and every end tag closing the element open at
// that point. A look for a zero byte, then one pass over the markup, keeping one entry per open
// element.
bool IsBoundedXmlPlist(std::string_view xml);

} // namespace Corvane
