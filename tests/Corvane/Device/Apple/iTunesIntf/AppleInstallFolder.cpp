/*
 * Writes the registry export that the AppleInstallFolder constructor points CORVANE_REGISTRY at.
 * The export names the three install folders, the documents folder below the root, and the iTunes
 * version when asked.
 */
#include "AppleInstallFolder.h"

#include <fstream>

namespace Corvane {

namespace {

// Puts a backslash before each backslash and each double quote, as registry export strings need.
// For example, the text a"b is written as a\"b.
std::string Escaped(const std::string& text)
{
    std::string escaped;
    for (char c : text) {
        if (c == '\\' || c == '"')
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

} // namespace

void AppleInstallFolder::WriteRegistry(const std::string& documents, bool withVersion) const
{
    std::ofstream out(Root() / "registry.reg");
    out << "Windows Registry Editor Version 5.00\r\n\r\n"
        << "[HKEY_LOCAL_MACHINE\\Software\\Apple Inc.\\Apple Mobile Device Support]\r\n"
        << "\"InstallDir\"=\"" << Escaped(MobileDeviceSupportDir()) << "\"\r\n"
        << "[HKEY_LOCAL_MACHINE\\Software\\Apple Inc.\\Apple Application Support]\r\n"
        << "\"InstallDir\"=\"" << Escaped(AppSupportDir()) << "\"\r\n"
        << "[HKEY_LOCAL_MACHINE\\Software\\Apple Computer, Inc.\\iTunes]\r\n"
        << "\"InstallDir\"=\"" << Escaped(ITunesDir()) << "\"\r\n";
    if (withVersion)
        out << "\"Version\"=\"12.9.5.7\"\r\n";
    out << "[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders]\r\n"
        << "\"Personal\"=\"" << Escaped((Root() / documents).string()) << "\"\r\n";
}

} // namespace Corvane
