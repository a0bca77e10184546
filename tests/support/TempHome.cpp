#include "support/TempHome.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <unistd.h>

namespace tamrel::test {
namespace {

// The tests never reach the keyring of a developer's desktop session: only the keyring
// tests, which start a Secret Service of their own, keep the bus they are given.
[[maybe_unused]] const bool g_desktopKeyringHidden = [] {
    if (!std::getenv("TAMREL_TEST_KEYRING"))
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
    return true;
}();

} // namespace

CTempHome::CTempHome(bool withCatalog) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tamrel-home-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
    if (const char* prev = std::getenv("TAMREL_HOME")) {
        m_hadPrevious = true;
        m_previous = prev;
    }
    setenv("TAMREL_HOME", m_path.c_str(), 1);
    if (withCatalog)
        std::filesystem::create_directory_symlink(std::filesystem::path(TAMREL_BIN_DIR) / "Config", m_path / "Config");
}

CTempHome::~CTempHome() {
    if (m_hadPrevious)
        setenv("TAMREL_HOME", m_previous.c_str(), 1);
    else
        unsetenv("TAMREL_HOME");
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

std::string ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace tamrel::test
