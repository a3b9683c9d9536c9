#include "Corvane/Common/PlistTreeBounds.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "Corvane/Common/StrictUtf8.h"

namespace Corvane {

namespace {

using Kind = BinaryPlist::Kind;

// Each object is read once: what its subtree costs is kept for every later reference, and so is
// whether it serves as a key.
class TreeWalk {
public:
    explicit TreeWalk(const BinaryPlist& list)
        : list_(list), visits_(static_cast<std::size_t>(list.ObjectCount())),
          maxNodes_(kMaxPlistNodesPerByte * list.ByteCount()), maxText_(kMaxPlistTextPerByte * list.ByteCount())
    {
    }

    bool Check()
    {
        return Walk(list_.TopObject(), 0) != nullptr;
    }

private:
    enum class State : std::uint8_t { New, Open, Done };
    enum class KeyCheck : std::uint8_t { Unchecked, Fine, Refused };
    struct Cost {
        std::uint32_t levels = 0;  // objects on the longest path down from the object
        std::uint64_t nodes = 0;   // tree nodes it becomes
        std::uint64_t text = 0;    // bytes of text and data those nodes hold
    };
    struct Visit {
        Cost cost;
        State state = State::New;
        KeyCheck key = KeyCheck::Unchecked;
    };

    // The cost of the object's subtree, met at nesting level `depth`; null when it breaks a rule.
    // A reference back to an object still open is a cycle.
    const Cost* Walk(std::uint64_t index, std::uint32_t depth)
    {
        Visit& visit = visits_[static_cast<std::size_t>(index)];
        if (visit.state == State::Done)
            return depth + visit.cost.levels <= kMaxPlistNesting + 1 ? &visit.cost : nullptr;
        BinaryPlist::Object object;
        if (visit.state == State::Open || depth > kMaxPlistNesting || !list_.Read(index, object))
            return nullptr;
        visit.state = State::Open;
        Cost below{0, 1, TextBytes(object)};
        const bool fine = object.kind == Kind::AsciiString ? IsCFText(object)
                        : object.kind == Kind::Array       ? WalkItems(object, object.count, depth, below)
                        : object.kind == Kind::Dictionary  ? WalkEntries(object, depth, below)
                                                           : true;
        if (!fine)
            return nullptr;
        visit.cost = {below.levels + 1, below.nodes, below.text};
        visit.state = State::Done;
        return &visit.cost;
    }

    // References 0 to count - 1 of the container: an array's elements, a dictionary's keys and
    // then its values. Their costs are added to `sum`.
    bool WalkItems(const BinaryPlist::Object& object, std::uint64_t count, std::uint32_t depth, Cost& sum)
    {
        for (std::uint64_t position = 0; position < count; ++position) {
            std::uint64_t child = 0;
            if (!list_.Reference(object, position, child))
                return false;
            const Cost* cost = Walk(child, depth + 1);
            if (cost == nullptr)
                return false;
            sum.levels = std::max(sum.levels, cost->levels);
            sum.nodes += cost->nodes;
            sum.text += cost->text;
            if (sum.nodes > maxNodes_ || sum.text > maxText_)
                return false;
        }
        return true;
    }

    bool WalkEntries(const BinaryPlist::Object& object, std::uint32_t depth, Cost& sum)
    {
        for (std::uint64_t position = 0; position < object.count; ++position) {
            std::uint64_t key = 0;
            if (!list_.Reference(object, position, key) || !IsKey(key))
                return false;
        }
        return WalkItems(object, 2 * object.count, depth, sum);
    }

    // A key's text is read once, however many dictionaries use it.
    bool IsKey(std::uint64_t index)
    {
        KeyCheck& check = visits_[static_cast<std::size_t>(index)].key;
        if (check == KeyCheck::Unchecked) {
            BinaryPlist::Object key;
            check = list_.Read(index, key) && IsKeyText(key) ? KeyCheck::Fine : KeyCheck::Refused;
        }
        return check == KeyCheck::Fine;
    }

    bool IsKeyText(const BinaryPlist::Object& key)
    {
        if (key.kind != Kind::AsciiString && key.kind != Kind::Utf16String)
            return false;
        text_.clear();
        BinaryPlist::AppendText(key, text_);
        return text_.find('\0') == std::string::npos;
    }

    // What a tree node made of the object holds beside itself, as the list stores it.
    static std::uint64_t TextBytes(const BinaryPlist::Object& object)
    {
        switch (object.kind) {
        case Kind::AsciiString:
        case Kind::Data:
            return object.count;
        case Kind::Utf16String:
            return 2 * object.count;
        default:
            return 0;
        }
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
    const std::uint64_t maxText_;
    std::string text_;
};

} // namespace

bool IsBoundedPlistTree(const BinaryPlist& list)
{
    return TreeWalk(list).Check();
}

} // namespace Corvane
