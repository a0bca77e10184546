#pragma once
// Helpers shared by the DDL executors: privileges to create, tablespaces of segments,
// writing and removing dictionary rows.
#include "db/sandbox/Dictionary.h"
#include "db/sandbox/ExecContext.h"
#include "db/sandbox/TableData.h"

#include <string>
#include <vector>

namespace tamrel::sandbox {

// `kind`: TABLE, VIEW, SEQUENCE, SYNONYM, PROCEDURE, TRIGGER, TYPE, INDEX. Throws ORA-01031.
void CheckCreatePrivilege(CExecContext& ctx, const std::string& owner, const std::string& kind);
std::string UserDefaultTablespace(CExecContext& ctx, const std::string& user);
// The tablespace exists, is not temporary, and `owner` may use space in it.
void CheckSegmentTablespace(CExecContext& ctx, const std::string& owner, const std::string& tablespace);
long long InsertObject(CExecContext& ctx, const std::string& owner, const std::string& name, const std::string& type,
                       const std::string& status, const Value& text, const Value& tablespace,
                       const Value& targetOwner = std::nullopt, const Value& targetName = std::nullopt);
void SaveColumns(CExecContext& ctx, long long objectId, const std::vector<ColumnDef>& columns);
// Removes an object with its rows, columns, grants, comments and errors.
void RemoveObject(CExecContext& ctx, const ObjectRef& obj);
// `segmentCreation`, when given, receives "IMMEDIATE" or "DEFERRED" from a SEGMENT CREATION clause.
void ParsePhysicalClauses(CSqlCursor& cur, std::string* tablespace, std::string* segmentCreation = nullptr);

} // namespace tamrel::sandbox
