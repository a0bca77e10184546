#pragma once
// Look-ups in the simulated data dictionary: objects and name resolution, users,
// roles, tablespaces.
#include "db/sandbox/SandboxStore.h"

#include <optional>
#include <string>

namespace tamrel::sandbox {

struct ObjectRef {
    long long id = 0;
    std::string owner;
    std::string name;
    std::string type;
    std::string status;
    std::string text;
    std::string writtenName; // the name as the statement wrote it (a synonym's name, for example)
    bool viaSynonym = false;
};

std::optional<ObjectRef> FindObject(CStore& store, const std::string& owner, const std::string& name, int ns = 1);
std::optional<ObjectRef> FindObjectOfType(CStore& store, const std::string& owner, const std::string& name,
                                          const std::string& type);
// Resolves `[owner.]name` as a statement of `schema` would: own objects first, then
// public synonyms; synonyms are followed to their target.
std::optional<ObjectRef> ResolveObject(CStore& store, const std::string& owner, const std::string& name,
                                       const std::string& schema);

bool UserExists(CStore& store, const std::string& name);
bool RoleExists(CStore& store, const std::string& name);
// CONTENTS of the tablespace, or nullopt when it does not exist.
std::optional<std::string> TablespaceContents(CStore& store, const std::string& name);
long long NextObjectId(CStore& store);

} // namespace tamrel::sandbox
