#pragma once
// Small POSIX file helpers of the list file operations, and the points at which a test
// can stop the process to prove that a crash never costs the list.
#include <cstddef>
#include <string>

namespace tamrel {

// Called at each named point of a save or a removal ("remove.write", "remove.rename", ...).
// Tests install a hook that ends the process at the n-th point; nullptr removes it.
using ConfigFaultHook = void (*)(const char* point);
void SetConfigFaultHook(ConfigFaultHook hook);
void ConfigFaultPoint(const char* point);

// A list file that other users may read, and one too large to be a list, are reported
// once per process each; tests start over.
void ResetConfigPermissionReport();

// The whole content of an open file from its current position; false on a read error.
bool ReadAllFrom(int fd, std::string& bytes);
// Reads into `buffer` until it is full or the file ends; false on a read error, with
// `got` the bytes read before it.
bool ReadUpTo(int fd, void* buffer, size_t size, size_t& got);
// Writes every byte (retrying short writes); false when the write fails.
bool WriteAllTo(int fd, const void* data, size_t size);
// Makes a rename or a creation in `directory` durable.
bool SyncDirectory(const std::string& directory);

} // namespace tamrel
