#include "deffile/UnscrambledRead.h"

#include "deffile/ScrambleCodec.h"

#include <climits>
#include <cstring>

namespace tamrel {
namespace {

// UnscrambleBuffer takes an int count; larger blocks go in slices.
void UnscrambleInPlace(char* buf, std::size_t len) {
    while (len > 0) {
        std::size_t slice = len < static_cast<std::size_t>(INT_MAX) ? len : static_cast<std::size_t>(INT_MAX);
        UnscrambleBuffer(buf, buf, static_cast<int>(slice));
        buf += slice;
        len -= slice;
    }
}

// When the last byte read is a CR and the file's next byte is LF, the pair becomes one LF.
bool JoinCrWithNextLf(std::FILE* file) {
    int next = std::getc(file);
    if (next == '\n')
        return true;
    if (next != EOF)
        std::ungetc(next, file);
    return false;
}

// Folds CR LF pairs inside buf[from, end) and returns the new end.
std::size_t FoldCrLf(char* buf, std::size_t from, std::size_t end) {
    const char* cr = static_cast<const char*>(std::memchr(buf + from, '\r', end - from));
    if (!cr)
        return end;
    std::size_t out = static_cast<std::size_t>(cr - buf);
    for (std::size_t in = out; in < end; ++in) {
        if (buf[in] == '\r' && in + 1 < end && buf[in + 1] == '\n')
            continue;
        buf[out++] = buf[in];
    }
    return out;
}

} // namespace

FilePtr OpenDefinitionFile(const std::filesystem::path& path) {
    return FilePtr(std::fopen(path.c_str(), "rb"));
}

char* ReadUnscrambledLine(char* buf, int size, std::FILE* file) {
    if (!buf || !file || size < 2)
        return nullptr;
    if (!std::fgets(buf, size, file))
        return nullptr;
    std::size_t n = std::strlen(buf);
    if (n >= 2 && buf[n - 2] == '\r' && buf[n - 1] == '\n') {
        buf[n - 2] = '\n';
        buf[--n] = '\0';
    } else if (n == static_cast<std::size_t>(size - 1) && buf[n - 1] == '\r' && JoinCrWithNextLf(file)) {
        buf[n - 1] = '\n';
    }
    UnscrambleInPlace(buf, n);
    return buf;
}

std::size_t ReadUnscrambledBlock(char* buf, std::size_t size, std::size_t count, std::FILE* file) {
    if (!buf || !file || size == 0 || count == 0)
        return 0;
    if (count > SIZE_MAX / size)
        count = SIZE_MAX / size;
    const std::size_t total = size * count;
    std::size_t filled = 0;
    while (filled < total) {
        std::size_t got = std::fread(buf + filled, 1, total - filled, file);
        if (got == 0)
            break;
        std::size_t end = FoldCrLf(buf, filled, filled + got);
        if (buf[end - 1] == '\r' && JoinCrWithNextLf(file))
            buf[end - 1] = '\n';
        filled = end;
    }
    UnscrambleInPlace(buf, filled);
    return filled / size;
}

} // namespace tamrel
