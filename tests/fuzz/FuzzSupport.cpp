#include "FuzzSupport.h"

#include "common/MessageService.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace tamrel::fuzz {
namespace {

class CSilentMessages : public IMessageService {
public:
    MsgAnswer Show(const Message& message) override { return message.defaultAnswer; }
};

std::filesystem::path MakeScratch() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tamrel-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    return pattern;
}

struct CScratch {
    std::filesystem::path path = MakeScratch();
    ~CScratch() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

} // namespace

const std::filesystem::path& ScratchDirectory() {
    static CScratch scratch;
    return scratch.path;
}

void UseScratchHome() {
    static CSilentMessages silent;
    setenv("TAMREL_HOME", ScratchDirectory().c_str(), 1);
    SetMessageService(&silent);
}

void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string_view> SplitInput(std::string_view data, std::string_view separator, size_t maxParts) {
    std::vector<std::string_view> parts;
    while (parts.size() + 1 < maxParts) {
        size_t at = data.find(separator);
        if (at == std::string_view::npos)
            break;
        parts.push_back(data.substr(0, at));
        data.remove_prefix(at + separator.size());
    }
    parts.push_back(data);
    return parts;
}

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

} // namespace tamrel::fuzz
