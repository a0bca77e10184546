#pragma once
// Reading single-object files (one view or PL/SQL unit per file) into one buffer that
// serves every file of a step.
//
//   CSingleObjectBuffer buffer;
//   if (!buffer.Allocate(found.LargestSize())) { ...out-of-memory message...; return false; }
//   for (...each file...) {
//       FilePtr file = OpenDefinitionFile(entry.path);
//       if (!file) { ...the step's "does not exist" message...; return false; }
//       if (buffer.Read(file.get()) == 0) { ...the step's "cannot read" message...; return false; }
//       std::string statement = buffer.Text();
//       ...
//   }
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace tamrel {

class CSingleObjectBuffer {
public:
    // Makes room for a file of `largestSize` bytes plus the terminating NUL. False when
    // the memory cannot be had (or the size does not fit in memory at all).
    bool Allocate(std::uint64_t largestSize);

    // Reads the whole file (at most the allocated size) with ReadUnscrambledBlock: CR LF
    // pairs become LF, bytes are unscrambled, a NUL follows the bytes read. Returns the
    // number of bytes read; 0 when nothing could be read (empty file, error, no buffer).
    std::size_t Read(std::FILE* file);

    // The text read last, up to its first NUL byte (a NUL inside a file ends its text).
    std::string Text() const;
    // Bytes read by the last Read.
    std::size_t Length() const { return m_nLength; }
    std::size_t Capacity() const { return m_nCapacity; }

private:
    std::unique_ptr<char[]> m_pBuffer;
    std::size_t m_nCapacity = 0; // bytes of file content the buffer holds (without the NUL)
    std::size_t m_nLength = 0;
};

} // namespace tamrel
