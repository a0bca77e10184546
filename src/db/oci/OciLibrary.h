#pragma once
// The Oracle client library, loaded at run time. It is searched the way the
// platform's loader finds libraries (LD_LIBRARY_PATH, the cache; PATH on Windows)
// under its plain and versioned names, then under ORACLE_HOME. It is never
// unloaded: the client keeps threads and state of its own for the whole process.
#include "db/oci/OciApi.h"

#include <string>
#include <vector>

namespace tamrel::db::oci {

// The oldest client release the program works with (the README says the same).
inline constexpr int kMinimumClientMajor = 11;
inline constexpr int kMinimumClientMinor = 2;

class COciLibrary {
public:
    // The names and paths tried, in order, for the current environment.
    static std::vector<std::string> CandidateNames();

    // Loads the first candidate that opens and resolves the entry points. False with
    // ErrorText() naming the library and the variables that locate it.
    bool Load(const std::vector<std::string>& candidates);
    bool Load() { return Load(CandidateNames()); }

    const COciApi& Api() const { return m_api; }
    const std::string& Path() const { return m_strPath; }
    const std::string& ErrorText() const { return m_strError; }
    // "19.3.0.0.0"; empty for a client without OCIClientVersion (before 10g).
    std::string ClientVersionText() const;

private:
    bool ResolveSymbols(void* handle, const std::string& path);
    // False, with the reason, for a client older than the minimum (or too old to say).
    bool CheckClientRelease(const std::string& path);

    COciApi m_api;
    std::string m_strPath;
    std::string m_strError;
};

// The library name as the messages call it ("libclntsh.so" or "oci.dll").
const char* ClientLibraryName();
// The variables that locate the library, for messages ("LD_LIBRARY_PATH" / "PATH").
const char* LibraryPathVariable();

} // namespace tamrel::db::oci
