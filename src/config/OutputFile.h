#pragma once
// Files written on an administrator's request (a fix script, run logs): never one of the
// home's own files (the list file and its companions, Sandbox/, the catalog folder), never
// through a symbolic link, only a regular file, and created private (mode 0600): they can
// hold what the databases told about themselves.
#include <string>

namespace tamrel {

// Whether `path` names the list file, its lock, temporary or seed file, or lies in the
// home's Sandbox/ or the catalog folder.
bool IsHomeOwnFile(const std::string& path);

// Opens `path` for writing from its start; with `exclusive` it must not exist yet. The
// descriptor, or -1 with `error` ("... is a symbolic link: not followed"). An existing file
// is emptied only after it passed the checks.
int OpenOutputFile(const std::string& path, bool exclusive, std::string& error);

// The whole of `text` into `path`, as OpenOutputFile allows.
bool WriteOutputFile(const std::string& path, const std::string& text, std::string& error);

} // namespace tamrel
