#pragma once
// A fresh home directory for one test: TAMREL_HOME points at it while the object
// lives, and it is deleted afterwards. With `withCatalog`, Config/ links to the
// build's scrambled catalog.
#include <filesystem>
#include <string>

namespace tamrel::test {

class CTempHome {
public:
    explicit CTempHome(bool withCatalog = false);
    ~CTempHome();
    CTempHome(const CTempHome&) = delete;
    CTempHome& operator=(const CTempHome&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path File(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
    std::string m_previous;
    bool m_hadPrevious = false;
};

// Reads a whole file as bytes; empty when missing.
std::string ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes);

} // namespace tamrel::test
