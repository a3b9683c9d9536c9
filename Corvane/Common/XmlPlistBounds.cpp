#include "Corvane/Common/XmlPlistBounds.h"

#include <vector>

namespace Corvane {

namespace {

constexpr std::string_view kBlanks = " \t\r\n";

enum class Element { Plist, Array, Dictionary, Text };

struct Open {
    Element element;
    std::string_view name;
    std::size_t keys = 0;
};

// The markup from a '<' to its '>'. Empty when the tag holds another '<', a '>' inside quotes
// (a reader that ends the tag at its first '>' and one that honours quotes would then see other
// elements), or has no end.
std::string_view TagAt(std::string_view xml, std::size_t start)
{
    char quote = 0;
    for (std::size_t at = start + 1; at < xml.size(); ++at) {
        const char c = xml[at];
        if (c == '<')
            return {};
        if (quote != 0) {
            if (c == quote)
                quote = 0;
            else if (c == '>')
                return {};
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return xml.substr(start, at + 1 - start);
        }
    }
    return {};
}

class XmlWalk {
public:
    explicit XmlWalk(std::string_view xml) : xml_(xml) { open_.reserve(kMaxPlistNesting + 3); }

    bool Check()
    {
        const std::size_t first = xml_.find_first_not_of(kBlanks);
        if (xml_.size() > kMaxXmlPlistBytes || first == std::string_view::npos || xml_[first] != '<')
            return false;
        // libplist ends a tag's name at a zero byte, so "<key\0>" is a key to it and an element
        // of no account to this walk.
        if (xml_.find('\0') != std::string_view::npos)
            return false;
        for (std::size_t at = xml_.find('<', first); at != std::string_view::npos; at = xml_.find('<', at)) {
            const std::string_view tag = TagAt(xml_, at);
            if (tag.empty() || !Take(tag))
                return false;
            at += tag.size();
        }
        return true;
    }

private:
    bool Take(std::string_view tag)
    {
        if (tag.starts_with("<?"))
            return !begun_ && tag.ends_with("?>");
        if (tag.starts_with("<!"))
            return !begun_ && tag.starts_with("<!DOCTYPE") && tag.find('[') == std::string_view::npos;
        begun_ = true;
        if (tag.starts_with("</"))
            return Close(NameOf(tag.substr(2)));
        const bool empty = tag.ends_with("/>");
        return Start(NameOf(tag.substr(1, tag.size() - (empty ? 3 : 2))), empty);
    }

    static std::string_view NameOf(std::string_view markup)
    {
        return markup.substr(0, markup.find_first_of(" \t\r\n/>"));
    }

    bool Start(std::string_view name, bool empty)
    {
        if (!open_.empty() && open_.back().element == Element::Text)
            return false;
        if (name == "plist") {
            if (!open_.empty())
                return false;
            if (!empty)
                open_.push_back({Element::Plist, name});
            return true;
        }
        if (containers_ > static_cast<std::size_t>(kMaxPlistNesting))
            return false;
        if (name == "key" && !open_.empty() && open_.back().element == Element::Dictionary &&
            ++open_.back().keys > kMaxXmlPlistKeysPerDictionary)
            return false;
        if (empty)
            return true;
        const Element element = name == "array" ? Element::Array
                              : name == "dict"  ? Element::Dictionary
                                                : Element::Text;
        if (element != Element::Text)
            ++containers_;
        open_.push_back({element, name});
        return true;
    }

    bool Close(std::string_view name)
    {
        if (open_.empty() || open_.back().name != name)
            return false;
        if (open_.back().element == Element::Array || open_.back().element == Element::Dictionary)
            --containers_;
        open_.pop_back();
        return true;
    }

    const std::string_view xml_;
    // The elements open at this point, the outermost first; at most the plist element, the
    // containers the nesting bound allows and one text element.
    std::vector<Open> open_;
    std::size_t containers_ = 0;
    bool begun_ = false;
};

} // namespace

bool IsBoundedXmlPlist(std::string_view xml)
{
    return XmlWalk(xml).Check();
}

} // namespace Corvane
