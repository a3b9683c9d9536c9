#pragma once
// The engine's one way to read the system registry: a text value by hive, key path and value
// name. Key paths use '\' between keys; keys and value names compare without regard to case.
//
// On this platform the registry is a registry export file (the "Windows Registry Editor
// Version 5.00" text format, UTF-8): the file named by the environment variable
// CORVANE_REGISTRY, or else "registry.reg" in the program's folder. Only quoted text values
// are read; other value kinds and other lines are ignored.
#include <optional>
#include <string>

namespace Corvane {

enum class RegistryHive {
    LocalMachine, // HKEY_LOCAL_MACHINE
    CurrentUser,  // HKEY_CURRENT_USER
};

// The value's text, or nothing when the file, the key or the value is missing, or when the
// text is longer than 259 UTF-16 units (the most a 520-byte read buffer holds with its NUL).
std::optional<std::u16string> ReadRegistryText(RegistryHive hive, const std::u16string& keyPath,
                                               const std::u16string& valueName);

} // namespace Corvane
