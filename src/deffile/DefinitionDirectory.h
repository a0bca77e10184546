#pragma once
// Finding the definition files of one directory (the table, view and PL/SQL steps).
//
//   DefinitionSearch found = FindDefinitionFiles(HomePath("./Config/View/9i/"), "*.9i.od");
//   if (!found.ok) { ShowLastSystemError(); return false; }   // errno is set
//   ...progress range found.files.size(); buffer found.LargestSize() + 1...
//   for (const DefinitionFileEntry& f : found.files) ...f.name, f.path...
//
// The result is a snapshot: the steps' second "search" is a second call (or the same
// list again, when the step does not need to see files that appeared meanwhile).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tamrel {

struct DefinitionFileEntry {
    std::string name;           // file name without directory ("emp_v.9i.od")
    std::filesystem::path path; // directory / name, ready to open
    std::uint64_t size = 0;     // bytes on disk (CR LF pairs included)
};

struct DefinitionSearch {
    bool ok = false;
    int errorCode = 0;     // errno value when !ok: ENOENT when nothing matches or the directory is missing
    std::string errorText; // the system's text for errorCode
    std::vector<DefinitionFileEntry> files; // sorted by name in byte order

    // The largest size among `files` (0 when there are none).
    std::uint64_t LargestSize() const;
};

// Matches a file name against a pattern in which "*" matches any run of bytes (also an
// empty one, also a leading dot) and "?" exactly one byte; every other byte matches
// itself, case-sensitive.
bool MatchFileNamePattern(const std::string& pattern, const std::string& name);

// The regular files (symbolic links followed) of `directory` whose names match `pattern`,
// sorted by name. Directories and other non-regular entries are skipped. Fails when the
// directory cannot be read or no regular file matches; errno is then set to errorCode, so
// ShowLastSystemError shows the reason.
DefinitionSearch FindDefinitionFiles(const std::filesystem::path& directory, const std::string& pattern);

} // namespace tamrel
