/*
 * Parses a registry export line by line into a map keyed by section and name. A line in brackets
 * sets the current section. Any other line counts only when it starts with a quoted name followed
 * directly by '=' and a quoted value. Lines in any other form, such as a value without quotes or a
 * space before '=', are skipped. A repeated name in a section keeps its last value.
 */
#include "tests/Support/RegistryFile.h"

#include <fstream>

namespace {

// The text of a quoted registry string starting at position, escapes undone; position ends
// after the closing quote.
std::optional<std::string> Unquote(const std::string& line, size_t& position)
{
    // A backslash takes the next character literally, so "a\"b" gives a"b; a string with no
    // closing quote gives nullopt.
    if (position >= line.size() || line[position] != '"')
        return std::nullopt;
    std::string text;
    for (++position; position < line.size(); ++position) {
        const char c = line[position];
        if (c == '"') {
            ++position;
            return text;
        }
        if (c == '\\' && position + 1 < line.size())
            ++position;
        text += line[position];
    }
    return std::nullopt;
}

}  // namespace

RegistryFile::RegistryFile(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::string line;
    // HasHeader is true only when the first line is exactly this text.
    header = std::getline(in, line) && line == "Windows Registry Editor Version 5.00";
    std::string section;
    while (std::getline(in, line)) {
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
            continue;
        }
        size_t position = 0;
        const auto name = Unquote(line, position);
        if (!name || position >= line.size() || line[position] != '=')
            continue;
        ++position;
        if (const auto value = Unquote(line, position))
            values[{section, *name}] = *value;
    }
}

std::optional<std::string> RegistryFile::Value(const std::string& key, const std::string& name) const
{
    // Both the section and the name must match exactly, letter case included.
    const auto found = values.find({key, name});
    return found != values.end() ? std::optional(found->second) : std::nullopt;
}
