#include "Corvane/Common/PlistTreeBounds.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "Corvane/Common/StrictUtf8.h"

namespace Corvane {

namespace {

using Kind = BinaryPlist::Kind;

// Each object is visited once: what its subtree costs is kept for every later reference.
class TreeWalk {
public:
    explicit TreeWalk(const BinaryPlist& list)
        : list_(list), visits_(static_cast<std::size_t>(list.ObjectCount())),
          maxNodes_(kMaxPlistNodesPerByte * list.ByteCount())
    {
    }

    bool Check()
    {
        return Walk(list_.TopObject(), 0) != nullptr;
    }

private:
    enum class State : std::uint8_t { New, Open, Done };
    struct Visit {
        State state = State::New;
        std::uint32_t levels = 0;  // objects on the longest path down from this one
        std::uint64_t nodes = 0;   // tree nodes this object becomes
    };

    // The cost of the object's subtree, met at nesting level `depth`; null when it breaks a rule.
    // A reference back to an object still open is a cycle.
    const Visit* Walk(std::uint64_t index, std::uint32_t depth)
    {
        Visit& visit = visits_[static_cast<std::size_t>(index)];
        if (visit.state == State::Done)
            return depth + visit.levels <= kMaxPlistNesting + 1 ? &visit : nullptr;
        BinaryPlist::Object object;
        if (visit.state == State::Open || depth > kMaxPlistNesting || !list_.Read(index, object))
            return nullptr;
        visit.state = State::Open;
        std::uint64_t nodes = 1;
        std::uint32_t childLevels = 0;
        const bool fine = object.kind == Kind::AsciiString ? IsCFText(object)
                        : object.kind == Kind::Array       ? WalkItems(object, object.count, depth, nodes, childLevels)
                        : object.kind == Kind::Dictionary  ? WalkEntries(object, depth, nodes, childLevels)
                                                           : true;
        if (!fine)
            return nullptr;
        visit = {State::Done, childLevels + 1, nodes};
        return &visit;
    }

    // References 0 to count - 1 of the container: an array's elements, a dictionary's keys and
    // then its values.
    bool WalkItems(const BinaryPlist::Object& object, std::uint64_t count, std::uint32_t depth, std::uint64_t& nodes,
                   std::uint32_t& levels)
    {
        for (std::uint64_t position = 0; position < count; ++position) {
            std::uint64_t child = 0;
            if (!list_.Reference(object, position, child))
                return false;
            const Visit* visit = Walk(child, depth + 1);
            if (visit == nullptr)
                return false;
            nodes += visit->nodes;
            levels = std::max(levels, visit->levels);
            if (nodes > maxNodes_)
                return false;
        }
        return true;
    }

    bool WalkEntries(const BinaryPlist::Object& object, std::uint32_t depth, std::uint64_t& nodes,
                     std::uint32_t& levels)
    {
        for (std::uint64_t position = 0; position < object.count; ++position) {
            std::uint64_t key = 0;
            BinaryPlist::Object keyObject;
            if (!list_.Reference(object, position, key) || !list_.Read(key, keyObject) || !IsKey(keyObject))
                return false;
        }
        return WalkItems(object, 2 * object.count, depth, nodes, levels);
    }

    bool IsKey(const BinaryPlist::Object& key)
    {
        if (key.kind != Kind::AsciiString && key.kind != Kind::Utf16String)
            return false;
        text_.clear();
        BinaryPlist::AppendText(key, text_);
        return text_.find('\0') == std::string::npos;
    }

    // CoreFoundation takes text up to its first zero, and only valid UTF-8.
    static bool IsCFText(const BinaryPlist::Object& object)
    {
        const auto* bytes = reinterpret_cast<const char*>(object.content);
        const std::string_view text(bytes, static_cast<std::size_t>(object.count));
        return ForEachUtf16Unit(text.substr(0, text.find('\0')), [](std::uint16_t) {});
    }

    const BinaryPlist& list_;
    std::vector<Visit> visits_;
    const std::uint64_t maxNodes_;
    std::string text_;
};

} // namespace

bool IsBoundedPlistTree(const BinaryPlist& list)
{
    return TreeWalk(list).Check();
}

} // namespace Corvane
