#include "db/sandbox/Dictionary.h"

#include <cstdlib>

namespace tamrel::sandbox {
namespace {

std::optional<ObjectRef> FromRow(const std::vector<Row>& rows) {
    if (rows.empty())
        return std::nullopt;
    const Row& r = rows.front();
    ObjectRef ref;
    ref.id = std::atoll(r[0].value_or("0").c_str());
    ref.owner = r[1].value_or("");
    ref.name = r[2].value_or("");
    ref.type = r[3].value_or("");
    ref.status = r[4].value_or("");
    ref.text = r[5].value_or("");
    ref.writtenName = ref.name;
    return ref;
}

const char* const kSelect = "SELECT object_id, owner, object_name, object_type, status, text FROM objects ";

} // namespace

std::optional<ObjectRef> FindObject(CStore& store, const std::string& owner, const std::string& name, int ns) {
    return FromRow(store.Query(std::string(kSelect) + "WHERE owner = ? AND object_name = ? AND namespace = ?",
                               {owner, name, std::to_string(ns)}));
}

std::optional<ObjectRef> FindObjectOfType(CStore& store, const std::string& owner, const std::string& name,
                                          const std::string& type) {
    return FromRow(store.Query(std::string(kSelect) + "WHERE owner = ? AND object_name = ? AND object_type = ?",
                               {owner, name, type}));
}

std::optional<ObjectRef> ResolveObject(CStore& store, const std::string& owner, const std::string& name,
                                       const std::string& schema) {
    std::optional<ObjectRef> found;
    if (!owner.empty()) {
        found = FindObject(store, owner, name);
        // SYS.V$X names the fixed view behind the public synonym V$X.
        if (!found && owner == "SYS" && (name.rfind("V$", 0) == 0 || name.rfind("GV$", 0) == 0)) {
            std::string base = name.rfind("V$", 0) == 0 ? "V_$" + name.substr(2) : "GV_$" + name.substr(3);
            found = FindObject(store, "SYS", base);
            if (found)
                found->writtenName = name;
        }
    } else {
        found = FindObject(store, schema, name);
        if (!found)
            found = FindObject(store, "PUBLIC", name);
    }
    for (int hops = 0; found && found->type == "SYNONYM" && hops < 8; ++hops) {
        auto target = store.Query("SELECT target_owner, target_name FROM objects WHERE object_id = ?",
                                  {std::to_string(found->id)});
        if (target.empty())
            return std::nullopt;
        std::string written = found->writtenName;
        found = FindObject(store, target[0][0].value_or(""), target[0][1].value_or(""));
        if (found) {
            found->viaSynonym = true;
            found->writtenName = written;
        }
    }
    return found;
}

bool UserExists(CStore& store, const std::string& name) {
    return store.Scalar("SELECT 1 FROM users WHERE username = ?", {name}).has_value();
}

bool RoleExists(CStore& store, const std::string& name) {
    return store.Scalar("SELECT 1 FROM roles WHERE role = ?", {name}).has_value();
}

std::optional<std::string> TablespaceContents(CStore& store, const std::string& name) {
    return store.Scalar("SELECT contents FROM tablespaces WHERE tablespace_name = ?", {name});
}

long long NextObjectId(CStore& store) {
    return std::atoll(store.Scalar("SELECT coalesce(max(object_id), 0) + 1 FROM objects").value_or("1").c_str());
}

} // namespace tamrel::sandbox
