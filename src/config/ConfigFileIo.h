#pragma once
// Small POSIX file helpers of the list file operations, and the points at which a test
// can stop the process to prove that a crash never costs the list.
#include <cstddef>
#include <string>
#include <sys/types.h>

namespace tamrel {

// Called at each named point of a save or a removal ("remove.write", "remove.rename", ...).
// Tests install a hook that ends the process at the n-th point; nullptr removes it.
using ConfigFaultHook = void (*)(const char* point);
void SetConfigFaultHook(ConfigFaultHook hook);
void ConfigFaultPoint(const char* point);

// A list file that other users may read, and one too large to be a list, are reported
// once per process each; tests start over.
void ResetConfigPermissionReport();

// Stands in for write(2) in every write of the list operations, so that a test can fail
// a write part-way as a full disk does; nullptr restores write(2).
using ConfigWriteFunction = ssize_t (*)(int fd, const void* data, size_t size);
void SetConfigWriteFunction(ConfigWriteFunction write);

// Opens `path` (open(2) flags and mode) without ever blocking on a FIFO or a device, and
// only when it is a regular file: anything else is refused before it is opened where
// that can be seen, and closed again otherwise. -1 on failure, with errno kept from the
// failed open (ENOENT for a missing file) and `reason` a line naming the path:
// "PATH is not a regular file (a FIFO)" or "cannot open PATH: strerror".
int OpenRegularFile(const std::string& path, int flags, mode_t mode, std::string& reason);
// "PATH is not a regular file (a FIFO)" when something other than a regular file (or a
// link to one) is at `path`; empty otherwise, also when nothing is there.
std::string NotRegularReason(const std::string& path);

// The whole content of an open file from its current position; false on a read error.
bool ReadAllFrom(int fd, std::string& bytes);
// Reads into `buffer` until it is full or the file ends; false on a read error, with
// `got` the bytes read before it.
bool ReadUpTo(int fd, void* buffer, size_t size, size_t& got);
// Writes every byte (retrying short writes); false with errno when the write fails.
bool WriteAllTo(int fd, const void* data, size_t size);
// Makes a rename or a creation in `directory` durable.
bool SyncDirectory(const std::string& directory);

} // namespace tamrel
