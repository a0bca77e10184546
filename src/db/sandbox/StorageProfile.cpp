#include "db/sandbox/StorageProfile.h"

#include "db/sandbox/SqlLexer.h"

namespace tamrel::sandbox {
namespace {

// The 23ai container lives on a Linux host, as the Free release does; its first PDB was
// created with CREATE_FILE_DEST (Oracle-managed files only there), its second with a
// PATH_PREFIX.
constexpr const char* kFreeBase = "/opt/oracle/oradata";

} // namespace

StorageProfile StorageFor(const std::string& service, const ReleaseProfile& release) {
    const std::string name = ToUpper(service);
    StorageProfile storage;
    storage.dataDir = "C:\\ORACLE\\ORADATA\\" + name + "\\";
    if (std::string(release.service) == "ORA23AI") {
        storage.dataDir = std::string(kFreeBase) + "/FREE/" + (name == release.service ? "" : name + "/");
        if (name == "ORA23AI_PDB1") {
            storage.createFileDest = kFreeBase;
            storage.confinedToCreateFileDest = true;
        } else if (name == "ORA23AI_PDB2") {
            storage.pathPrefix = storage.dataDir;
        }
    }
    // The 19c database runs beside an ASM instance with the usual two disk groups.
    if (name == "ORA19C")
        storage.diskGroups = {"DATA", "RECO"};
    return storage;
}

} // namespace tamrel::sandbox
