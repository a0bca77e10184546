#pragma once
// Reading scrambled definition files. The files may have been written with CR LF line
// ends; the readers fold every CR LF pair into one LF themselves (the files are opened in
// binary mode), so a file gives exactly the same lines and bytes with either line end.
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace tamrel {

struct FileCloser {
    void operator()(std::FILE* file) const {
        if (file)
            std::fclose(file);
    }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Opens a definition file for the readers below (binary mode; null when it cannot be
// opened, with errno set).
FilePtr OpenDefinitionFile(const std::filesystem::path& path);

// Reads one line like fgets: at most size-1 bytes, stopping after the first LF (which
// stays), NUL-terminated, then unscrambles it in place. A CR LF pair arrives as one LF,
// also when the CR is the last byte that fits and its LF comes next; a lone CR stays.
// A line longer than size-1 bytes comes back in pieces of size-1 bytes.
// Returns buf, or null at end of file (nothing read), on a read error, when buf or file
// is null, or when size < 2 (no byte would fit).
char* ReadUnscrambledLine(char* buf, int size, std::FILE* file);

// Reads like fread at most `count` elements of `size` bytes (every caller passes size 1),
// folding CR LF pairs into LF, so fewer bytes than the file's size may come back; the
// buffer is filled as far as the file allows. Unscrambles every byte read, in place.
// Returns the number of whole elements read (0 on an empty file, a null argument or a
// zero size/count). Does not terminate the buffer.
std::size_t ReadUnscrambledBlock(char* buf, std::size_t size, std::size_t count, std::FILE* file);

} // namespace tamrel
