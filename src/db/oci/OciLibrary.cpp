#include "db/oci/OciLibrary.h"

#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#include <link.h>
#endif

namespace tamrel::db::oci {
namespace {

#ifdef _WIN32
const char* const kNames[] = {"oci.dll"};
const char* const kHomeSubdir = "\\bin\\";

void* OpenLibrary(const std::string& name, std::string& error) {
    HMODULE module = LoadLibraryA(name.c_str());
    if (!module)
        error = name + ": Windows error " + std::to_string(GetLastError());
    return reinterpret_cast<void*>(module);
}
void* FindSymbol(void* handle, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
}
void CloseLibrary(void* handle) {
    FreeLibrary(static_cast<HMODULE>(handle));
}
std::string LoadedPath(void* handle, const std::string& name) {
    char buf[MAX_PATH];
    DWORD n = GetModuleFileNameA(static_cast<HMODULE>(handle), buf, sizeof buf);
    return n ? std::string(buf, n) : name;
}
#else
// The unversioned link first, then the versioned files of the releases in use
// (older Instant Client packages shipped without the link).
const char* const kNames[] = {"libclntsh.so",      "libclntsh.so.23.1", "libclntsh.so.21.1", "libclntsh.so.19.1",
                              "libclntsh.so.18.1", "libclntsh.so.12.1", "libclntsh.so.11.1"};
const char* const kHomeSubdir = "/lib/";

void* OpenLibrary(const std::string& name, std::string& error) {
    // Bind everything now: an incomplete client fails here, not at a later call.
    void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* text = dlerror();
        error = text ? text : name + ": cannot be loaded";
    }
    return handle;
}
void* FindSymbol(void* handle, const char* name) {
    return dlsym(handle, name);
}
void CloseLibrary(void* handle) {
    dlclose(handle);
}
std::string LoadedPath(void* handle, const std::string& name) {
    link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name && *map->l_name)
        return map->l_name;
    return name;
}
#endif

template <typename Fn> void Assign(Fn& slot, void* address) {
    slot = reinterpret_cast<Fn>(address);
}

// A loader text that names another file than the one tried (a missing dependency
// such as libaio) says more than "no such file" for the client itself.
bool IsPlainNotFound(const std::string& candidate, const std::string& error) {
    return error.rfind(candidate + ":", 0) == 0 && error.find("No such file") != std::string::npos;
}

std::string JoinNames() {
    std::string list;
    for (const char* name : kNames)
        list += (list.empty() ? "" : ", ") + std::string(name);
    return list;
}

std::string OracleHomeText() {
    const char* home = std::getenv("ORACLE_HOME");
    if (!home || !*home)
        return "ORACLE_HOME is not set";
    return std::string("ORACLE_HOME is ") + home;
}

} // namespace

const char* ClientLibraryName() {
    return kNames[0];
}

const char* LibraryPathVariable() {
#ifdef _WIN32
    return "PATH";
#else
    return "LD_LIBRARY_PATH";
#endif
}

std::vector<std::string> COciLibrary::CandidateNames() {
    std::vector<std::string> names(std::begin(kNames), std::end(kNames));
    if (const char* home = std::getenv("ORACLE_HOME"); home && *home)
        for (const char* name : kNames)
            names.push_back(std::string(home) + kHomeSubdir + name);
    return names;
}

std::string COciLibrary::ClientVersionText() const {
    if (!m_api.ClientVersion)
        return {};
    int major = 0, minor = 0, update = 0, patch = 0, port = 0;
    m_api.ClientVersion(&major, &minor, &update, &patch, &port);
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(update) + "." +
           std::to_string(patch) + "." + std::to_string(port);
}

bool COciLibrary::CheckClientRelease(const std::string& path) {
    int major = 0, minor = 0, update = 0, patch = 0, port = 0;
    if (m_api.ClientVersion)
        m_api.ClientVersion(&major, &minor, &update, &patch, &port);
    if (major > kMinimumClientMajor || (major == kMinimumClientMajor && minor >= kMinimumClientMinor))
        return true;
    const std::string found = m_api.ClientVersion ? "release " + std::to_string(major) + "." + std::to_string(minor)
                                                  : "a release before 10.2";
    m_strError = "The Oracle client library " + path + " is " + found + "; release " +
                 std::to_string(kMinimumClientMajor) + "." + std::to_string(kMinimumClientMinor) +
                 " or later is needed. Install a current Oracle Instant Client and put its directory first in " +
                 LibraryPathVariable() + " (or set ORACLE_HOME to a newer Oracle home).";
    return false;
}

bool COciLibrary::Load(const std::vector<std::string>& candidates) {
    std::string reason;
    bool reasonIsPlain = true;
    for (const auto& candidate : candidates) {
        std::string error;
        void* handle = OpenLibrary(candidate, error);
        if (!handle) {
            if (reason.empty() || (reasonIsPlain && !IsPlainNotFound(candidate, error))) {
                reason = error;
                reasonIsPlain = IsPlainNotFound(candidate, error);
            }
            continue;
        }
        std::string path = LoadedPath(handle, candidate);
        if (ResolveSymbols(handle, path) && CheckClientRelease(path)) {
            m_strPath = path;
            return true;
        }
        CloseLibrary(handle);
        return false; // a client without the entry points: say so rather than try an older one
    }
    m_strError = std::string("Cannot load the Oracle client library ") + ClientLibraryName() + " (" + reason +
                 "). Tried " + JoinNames() + " through " + LibraryPathVariable() +
                 " and the system library path, then under ORACLE_HOME (" + OracleHomeText() +
                 "). Install Oracle Instant Client and add its directory to " + LibraryPathVariable() +
                 ", or set ORACLE_HOME to an Oracle home.";
    return false;
}

bool COciLibrary::ResolveSymbols(void* handle, const std::string& path) {
    struct Entry {
        const char* name;
        bool required;
        void (*assign)(COciApi&, void*);
    };
#define TAMREL_OCI_ENTRY(fn, req)                                                                                      \
    {                                                                                                                  \
        "OCI" #fn, req, [](COciApi& api, void* p) { Assign(api.fn, p); }                                               \
    }
    static const Entry kEntries[] = {
        TAMREL_OCI_ENTRY(EnvNlsCreate, true),    TAMREL_OCI_ENTRY(HandleAlloc, true),
        TAMREL_OCI_ENTRY(HandleFree, true),      TAMREL_OCI_ENTRY(DescriptorFree, true),
        TAMREL_OCI_ENTRY(AttrSet, true),         TAMREL_OCI_ENTRY(AttrGet, true),
        TAMREL_OCI_ENTRY(ServerAttach, true),    TAMREL_OCI_ENTRY(ServerDetach, true),
        TAMREL_OCI_ENTRY(SessionBegin, true),    TAMREL_OCI_ENTRY(SessionEnd, true),
        TAMREL_OCI_ENTRY(ServerVersion, true),   TAMREL_OCI_ENTRY(ServerRelease, false),
        TAMREL_OCI_ENTRY(ServerRelease2, false), TAMREL_OCI_ENTRY(StmtPrepare2, true),
        TAMREL_OCI_ENTRY(StmtRelease, true),     TAMREL_OCI_ENTRY(StmtExecute, true),
        TAMREL_OCI_ENTRY(StmtFetch2, true),      TAMREL_OCI_ENTRY(ParamGet, true),
        TAMREL_OCI_ENTRY(DefineByPos, true),     TAMREL_OCI_ENTRY(BindByName, true),
        TAMREL_OCI_ENTRY(TransCommit, true),     TAMREL_OCI_ENTRY(TransRollback, true),
        TAMREL_OCI_ENTRY(ErrorGet, true),        TAMREL_OCI_ENTRY(ClientVersion, false),
    };
#undef TAMREL_OCI_ENTRY
    COciApi api;
    for (const auto& entry : kEntries) {
        void* address = FindSymbol(handle, entry.name);
        if (!address && entry.required) {
            m_strError = std::string("The Oracle client library ") + path + " lacks the function " + entry.name +
                         ": it is not an Oracle client, or its release is too old (" +
                         std::to_string(kMinimumClientMajor) + "." + std::to_string(kMinimumClientMinor) +
                         " or later is needed). Check " + LibraryPathVariable() +
                         " and ORACLE_HOME, which locate the library.";
            return false;
        }
        entry.assign(api, address);
    }
    m_api = api;
    return true;
}

} // namespace tamrel::db::oci
