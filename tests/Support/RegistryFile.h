#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

// The values of a registry export file ("Windows Registry Editor Version 5.00"): sections
// "[KEY PATH]" followed by "name"="value" lines, with \\ and \" escapes in the quoted texts.
class RegistryFile {
public:
    explicit RegistryFile(const std::filesystem::path& file);

    bool HasHeader() const { return header; }
    std::optional<std::string> Value(const std::string& key, const std::string& name) const;

private:
    bool header = false;
    std::map<std::pair<std::string, std::string>, std::string> values;
};
