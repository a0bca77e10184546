// The tnsnames.ora reader on arbitrary bytes. The input is cut at lines "%%" into the top
// file and up to three more files of its folder (a.ora, b.ora, sub/c.ora), so an
// "IFILE = a.ora" in the input reads fuzzed bytes too.
#include "FuzzSupport.h"

#include "db/CTnsNames.h"

#include <filesystem>

namespace fs = std::filesystem;
using tamrel::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path dir = tamrel::fuzz::ScratchDirectory() / "tns";
    fs::remove_all(dir);
    fs::create_directories(dir / "sub");
    const fs::path files[] = {dir / "tnsnames.ora", dir / "a.ora", dir / "b.ora", dir / "sub" / "c.ora"};
    auto parts = tamrel::fuzz::SplitInput(std::string_view(reinterpret_cast<const char*>(data), size), "\n%%\n", 4);
    for (size_t i = 0; i < parts.size(); ++i)
        tamrel::fuzz::WriteBytes(files[i], parts[i]);

    CTnsNames names;
    Check(names.Read(files[0].string()), "the top file was not read");
    Check(names.m_nCount == static_cast<int>(names.m_entries.size()), "count and entries disagree");
    for (const CTnsEntry& entry : names.m_entries) {
        Check(!entry.m_strServiceName.empty(), "an entry without a name");
        Check(names.Find(entry.m_strServiceName) != nullptr, "a listed name is not found");
        Check(!entry.m_strDescription.empty(), "an entry without a value");
    }
    for (size_t i = 0; i < names.m_entries.size(); ++i)
        Check(names.Find(names.m_entries[i].m_strServiceName) == &names.m_entries[i], "a name listed twice");
    return 0;
}
