#pragma once
// A temporary folder of scrambled definition files for one test.
#include "deffile/ScrambleCodec.h"
#include "deffile/UnscrambledRead.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace tamrel::test {

inline std::string Scrambled(std::string text) {
    ScrambleBuffer(text.data(), text.data(), static_cast<int>(text.size()));
    return text;
}

// "\n" -> "\r\n" throughout.
inline std::string WithCrLf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out.push_back('\r');
        out.push_back(c);
    }
    return out;
}

class CScrambledFiles {
public:
    CScrambledFiles() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tamrel-deffile-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        m_dir = pattern;
    }
    ~CScrambledFiles() {
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    CScrambledFiles(const CScrambledFiles&) = delete;
    CScrambledFiles& operator=(const CScrambledFiles&) = delete;

    const std::filesystem::path& Dir() const { return m_dir; }

    // Writes `plain` scrambled to `name` (folders created) and returns its path.
    std::filesystem::path Write(const std::string& name, const std::string& plain) const {
        return WriteRaw(name, Scrambled(plain));
    }
    std::filesystem::path WriteRaw(const std::string& name, const std::string& bytes) const {
        std::filesystem::path path = m_dir / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    // Writes `plain` scrambled and opens it for the readers.
    FilePtr Open(const std::string& plain, const std::string& name = "file.od") const {
        return OpenDefinitionFile(Write(name, plain));
    }

private:
    std::filesystem::path m_dir;
};

} // namespace tamrel::test
