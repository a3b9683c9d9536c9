#include "Corvane/Common/Platform/RegistryText.h"

#include "Corvane/Common/LocalFolders.h"
#include "Corvane/Common/TextConvert.h"
#include "Corvane/Common/TextHelpers.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>

namespace Corvane {

namespace {

constexpr std::size_t kMaxValueUnits = 259;

std::string RegistryFilePath()
{
    if (const char* named = std::getenv("CORVANE_REGISTRY"); named && *named)
        return named;
    return ToSystemPath(GetExeDir() + u"registry.reg");
}

const char* HiveName(RegistryHive hive)
{
    return hive == RegistryHive::LocalMachine ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER";
}

bool SameNoCase(const std::string& utf8, const std::u16string& wide)
{
    return ToLowerW(Utf8ToWide(utf8)) == ToLowerW(wide);
}

// Reads a quoted text at `pos` (on its opening quote) with the export's two escapes, \\ and \",
// and leaves `pos` after the closing quote. Nothing when there is no closed quoted text.
std::optional<std::string> ReadQuoted(std::string_view line, std::size_t& pos)
{
    if (pos >= line.size() || line[pos] != '"')
        return std::nullopt;
    std::string text;
    for (++pos; pos < line.size(); ++pos) {
        char c = line[pos];
        if (c == '"') {
            ++pos;
            return text;
        }
        if (c == '\\' && pos + 1 < line.size())
            c = line[++pos];
        text += c;
    }
    return std::nullopt;
}

// A "name"="text" line; nothing for any other line (other value kinds included).
std::optional<std::pair<std::string, std::string>> ParseTextValue(std::string_view line)
{
    std::size_t pos = 0;
    std::optional<std::string> name = ReadQuoted(line, pos);
    if (!name || pos >= line.size() || line[pos] != '=')
        return std::nullopt;
    ++pos;
    std::optional<std::string> text = ReadQuoted(line, pos);
    if (!text)
        return std::nullopt;
    return std::make_pair(std::move(*name), std::move(*text));
}

// True when a "[hive\key]" line names the wanted key.
bool IsWantedKey(const std::string& section, RegistryHive hive, const std::u16string& keyPath)
{
    const std::string inner = section.substr(1, section.size() - 2);
    const std::size_t slash = inner.find('\\');
    if (slash == std::string::npos)
        return false;
    return SameNoCase(inner.substr(0, slash), Utf8ToWide(HiveName(hive))) &&
           SameNoCase(inner.substr(slash + 1), keyPath);
}

} // namespace

std::optional<std::u16string> ReadRegistryText(RegistryHive hive, const std::u16string& keyPath,
                                               const std::u16string& valueName)
{
    std::ifstream file(RegistryFilePath(), std::ios::binary);
    if (!file)
        return std::nullopt;
    std::stringstream whole;
    whole << file.rdbuf();

    std::optional<std::string> found;
    bool inWantedKey = false;
    std::string line;
    for (std::istringstream lines(whole.str()); std::getline(lines, line);) {
        line = TrimA(line);
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            inWantedKey = IsWantedKey(line, hive, keyPath);
            continue;
        }
        if (!inWantedKey)
            continue;
        // A later line for the same value wins, as when the export is imported.
        auto value = ParseTextValue(line);
        if (value && SameNoCase(value->first, valueName))
            found = std::move(value->second);
    }
    if (!found)
        return std::nullopt;
    std::u16string text = Utf8ToWide(*found);
    if (text.size() > kMaxValueUnits)
        return std::nullopt;
    return text;
}

} // namespace Corvane
