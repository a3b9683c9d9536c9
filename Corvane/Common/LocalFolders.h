#pragma once
// The program's folder and the local folders derived from it. Paths are UTF-16; '\' and '/'
// are both read as separators. Nothing here throws or logs; what was done before a failure
// stays done.
#include <atomic>
#include <string>
#include <vector>

namespace Corvane {

// The path as the system's file calls take it: UTF-8, every '\' turned into '/'.
std::string ToSystemPath(const std::u16string& path);

// True when an entry of any kind stands at `path`; a symbolic link counts as itself, whether
// its target exists or not.
bool EntryExists(const std::u16string& path);

// The folder of the running program, with '/' separators and a trailing '/'; empty only when
// the system cannot tell the program's path.
std::u16string GetExeDir();

// Makes every folder of `path`; the part after the last separator is a file name and is not
// made, so a folder path ending with a separator is made whole. A leading '/' is the root,
// which exists. An entry of any kind that exists counts as a folder made. Returns false when a
// folder cannot be made (the folders made so far stay); true for a path without separator.
bool CreateDirs(const std::u16string& path);

// Deletes the files of `folder` and, when `recursive`, its subfolders, then the folder itself.
// Returns true when the folder was removed, or when it cannot be listed at all (missing, not a
// folder, a symbolic link, or unreadable). Returns false, stopping at the first entry that
// cannot be deleted, when a subfolder was left because `recursive` is false, or when the folder
// holds an entry whose name begins with '.' (such entries are always kept). Symbolic links are
// removed as entries; their targets are never touched. An empty or relative path, or the root,
// deletes nothing and returns false. Once `stop` (when given) is set, the deletion ends before
// the next entry and returns false; what was deleted so far stays deleted.
bool DeleteDirTree(const std::u16string& folder, bool recursive, const std::atomic<bool>* stop = nullptr);

// Appends folder + name of every entry of `folder` that is not a folder (hidden files
// included), in listing order. `folder` ends with a separator. A folder that cannot be listed
// appends nothing.
void ListFiles(const std::u16string& folder, std::vector<std::u16string>& files);

} // namespace Corvane
