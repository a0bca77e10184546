// scramble / unscramble: whole files through the codec, byte for byte.
#include "Commands.h"

#include "deffile/ScrambleCodec.h"

#include <cerrno>
#include <climits>
#include <cstdio>

namespace odtool {
namespace {

bool ReadAll(const std::string& path, std::string& bytes, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = "cannot open '" + path + "': " + SystemText(errno);
        return false;
    }
    char chunk[65536];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.append(chunk, got);
    bool failed = std::ferror(file) != 0;
    int code = errno;
    std::fclose(file);
    if (failed)
        error = "cannot read '" + path + "': " + SystemText(code);
    return !failed;
}

bool WriteAll(const std::string& path, const std::string& bytes, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = "cannot create '" + path + "': " + SystemText(errno);
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    ok = (std::fclose(file) == 0) && ok;
    if (!ok)
        error = "cannot write '" + path + "': " + SystemText(errno);
    return ok;
}

int Transform(const Args& args, const char* name, int (*codec)(const char*, char*, int)) {
    std::vector<std::string> positional, options;
    std::string unknown;
    if (!SplitArgs(args, {}, positional, options, unknown))
        return Usage("unknown option '" + unknown + "'");
    if (positional.size() != 2)
        return Usage(std::string(name) + " needs IN and OUT");
    std::string bytes, error;
    if (!ReadAll(positional[0], bytes, error))
        return Fail(error);
    for (std::size_t done = 0; done < bytes.size();) {
        std::size_t slice = std::min<std::size_t>(bytes.size() - done, INT_MAX);
        codec(bytes.data() + done, bytes.data() + done, static_cast<int>(slice));
        done += slice;
    }
    if (!WriteAll(positional[1], bytes, error))
        return Fail(error);
    return 0;
}

} // namespace

int CmdScramble(const Args& args) {
    return Transform(args, "scramble", tamrel::ScrambleBuffer);
}

int CmdUnscramble(const Args& args) {
    return Transform(args, "unscramble", tamrel::UnscrambleBuffer);
}

} // namespace odtool
