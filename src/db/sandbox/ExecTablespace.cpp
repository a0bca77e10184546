// CREATE [TEMPORARY | UNDO] TABLESPACE, ALTER TABLESPACE (its status only) and DROP TABLESPACE.
#include "db/sandbox/DataFileNames.h"
#include "db/sandbox/ExecContext.h"
#include "db/sandbox/OraError.h"
#include "db/sandbox/Privileges.h"
#include "db/sandbox/SchemaObjects.h"

#include <charconv>
#include <cstdlib>
#include <limits>

namespace tamrel::sandbox {
namespace {

struct FileSpec {
    std::string name;
    long long bytes = 0;
};

long long ParseSize(CSqlCursor& cur) {
    if (cur.Peek().kind != TokKind::Number)
        ThrowOra(2180);
    const Token& number = cur.Next();
    // A size that does not fit in 64 bits, before or after its unit, is refused rather
    // than wrapped around.
    long long value = 0;
    const char* end = number.text.data() + number.text.size();
    auto [stop, ec] = std::from_chars(number.text.data(), end, value);
    if (ec != std::errc() || stop != end)
        ThrowOra(2180);
    const Token& unit = cur.Peek();
    if (unit.kind == TokKind::Ident && unit.begin == number.end && unit.text.size() == 1) {
        static const std::string kUnits = "KMGT";
        size_t power = kUnits.find(unit.text[0]);
        if (power == std::string::npos)
            ThrowOra(2180);
        cur.Next();
        for (size_t i = 0; i <= power; ++i) {
            if (value > std::numeric_limits<long long>::max() / 1024)
                ThrowOra(2180);
            value *= 1024;
        }
    }
    return value;
}

// AUTOEXTEND ON [NEXT n] [MAXSIZE n|UNLIMITED] | OFF
void SkipAutoextend(CSqlCursor& cur) {
    if (cur.Accept("OFF"))
        return;
    cur.Expect("ON", 922);
    if (cur.Accept("NEXT"))
        ParseSize(cur);
    if (cur.Accept("MAXSIZE") && !cur.Accept("UNLIMITED"))
        ParseSize(cur);
}

// A file the database names itself: none written (Oracle-managed files), or only a disk group.
bool NamedByDatabase(const std::string& name) {
    return name.empty() || (name[0] == '+' && name.find_first_of("/\\") == std::string::npos);
}

// The file name may be left out (the database then makes one under DB_CREATE_FILE_DEST,
// or fails), and with it the size: such a file, like one in a disk group, gets 100M.
std::vector<FileSpec> ParseFiles(CSqlCursor& cur) {
    constexpr long long kDefaultManagedSize = 100LL * 1024 * 1024;
    std::vector<FileSpec> files;
    do {
        FileSpec f;
        if (cur.Peek().kind == TokKind::String) {
            if (cur.Peek().text.empty())
                ThrowOra(2236);
            f.name = cur.Next().text;
        } else if (!cur.Peek().Is("SIZE") && !cur.Peek().Is("AUTOEXTEND")) {
            ThrowOra(2236);
        }
        bool reuse = false, sized = false;
        for (;;) {
            if (cur.Accept("SIZE"))
                f.bytes = ParseSize(cur), sized = true;
            else if (cur.Accept("REUSE"))
                reuse = true;
            else if (cur.Accept("AUTOEXTEND"))
                SkipAutoextend(cur);
            else
                break;
        }
        if (!sized && !reuse && NamedByDatabase(f.name))
            f.bytes = kDefaultManagedSize;
        else if (!sized && !reuse)
            throw COraError{1119, f.name, "ORA-01119: error in creating database file '" + f.name + "'"};
        files.push_back(f);
    } while (cur.AcceptOp(","));
    return files;
}

void SkipTablespaceOptions(CSqlCursor& cur, std::string& contents) {
    while (!cur.AtEnd() && !cur.Peek().IsOp(";")) {
        if (cur.Accept("TEMPORARY"))
            contents = "TEMPORARY";
        else if (cur.Accept("PERMANENT"))
            contents = "PERMANENT";
        else if (cur.Accept("EXTENT")) {
            cur.Expect("MANAGEMENT", 922);
            if (!cur.Accept("DICTIONARY")) {
                cur.Expect("LOCAL", 922);
                if (cur.Accept("UNIFORM")) {
                    if (cur.Accept("SIZE"))
                        ParseSize(cur);
                } else {
                    cur.Accept("AUTOALLOCATE");
                }
            }
        } else if (cur.Accept("DEFAULT")) {
            if (cur.Accept("STORAGE") || cur.Peek().IsOp("("))
                cur.SkipGroup();
        } else if (cur.Accept("MINIMUM")) {
            cur.Expect("EXTENT", 922);
            ParseSize(cur);
        } else if (cur.Accept("SEGMENT")) {
            cur.Expect("SPACE", 922), cur.Expect("MANAGEMENT", 922);
            if (!cur.Accept("AUTO"))
                cur.Expect("MANUAL", 922);
        } else if (cur.Accept("BLOCKSIZE")) {
            ParseSize(cur);
        } else if (cur.Accept("RETENTION")) {
            if (!cur.Accept("GUARANTEE"))
                cur.Expect("NOGUARANTEE", 922);
        } else if (!(cur.Accept("LOGGING") || cur.Accept("NOLOGGING") || cur.Accept("ONLINE") ||
                     cur.Accept("OFFLINE") || cur.Accept("PERMANENT"))) {
            ThrowOra(2180);
        }
    }
}

} // namespace

void ExecCreateTablespace(CExecContext& ctx, const std::string& kind) {
    CSqlCursor& cur = ctx.cur;
    std::string name = cur.Name(2216);
    bool tempfile = false;
    if (cur.Accept("TEMPFILE")) {
        if (kind != "TEMPORARY")
            ThrowOra(2180);
        tempfile = true;
    } else if (cur.Accept("DATAFILE")) {
        if (kind == "TEMPORARY")
            ThrowOra(25139);
    } else {
        ThrowOra(kind == "TEMPORARY" ? 25139 : 2180);
    }
    std::vector<FileSpec> files = ParseFiles(cur);
    std::string contents = kind;
    SkipTablespaceOptions(cur, contents);
    cur.ExpectEnd();
    ctx.ImplicitCommit();
    if (!HasSysPriv(ctx.db, ctx.session, "CREATE TABLESPACE"))
        ThrowOra(1031);
    if (TablespaceContents(ctx.store, name))
        ThrowOra(1543, name);
    const FilePlacement placement = ReadFilePlacement(ctx.db);
    long long sequence = std::atoll(ctx.store.Scalar("SELECT count(*) + 1 FROM datafiles").value_or("1").c_str());
    for (auto& f : files)
        f.name = NewDataFileName(placement, f.name, name, tempfile, sequence++);
    for (const auto& f : files) {
        if (ctx.store.Scalar("SELECT 1 FROM datafiles WHERE file_name = ?", {f.name}))
            ThrowOra(1537, f.name);
    }
    long long order = std::atoll(ctx.store.Scalar("SELECT max(ts_order) + 1 FROM tablespaces").value_or("1").c_str());
    ctx.store.Exec("INSERT INTO tablespaces VALUES(?, ?, 'ONLINE', ?, ?)",
                   {name, contents, ctx.Code() >= 90 || tempfile ? "LOCAL" : "DICTIONARY", std::to_string(order)});
    for (const auto& f : files) {
        long long id = std::atoll(
            ctx.store
                .Scalar("SELECT coalesce(max(file_id), 0) + 1 FROM datafiles WHERE is_temp = ?", {tempfile ? "1" : "0"})
                .value_or("1")
                .c_str());
        ctx.store.Exec("INSERT INTO datafiles VALUES(?, ?, ?, ?, ?)",
                       {f.name, std::to_string(id), name, std::to_string(f.bytes), tempfile ? "1" : "0"});
    }
}

void ExecDropTablespace(CExecContext& ctx) {
    CSqlCursor& cur = ctx.cur;
    std::string name = cur.Name(2216);
    bool contents = false;
    if (cur.Accept("INCLUDING")) {
        cur.Expect("CONTENTS", 905);
        contents = true;
        // AND / KEEP DATAFILES came with 9i; before it the statement ends after CONTENTS.
        if (ctx.Code() >= 90 && (cur.Accept("AND") || cur.Accept("KEEP")))
            cur.Expect("DATAFILES", 905);
    }
    if (cur.Accept("CASCADE"))
        cur.Expect("CONSTRAINTS", 905);
    cur.ExpectEnd();
    ctx.ImplicitCommit();
    if (!HasSysPriv(ctx.db, ctx.session, "DROP TABLESPACE"))
        ThrowOra(1031);
    if (!TablespaceContents(ctx.store, name))
        ThrowOra(959, name);
    if (name == "SYSTEM")
        ThrowOra(1550);
    if (name == "SYSAUX" && ctx.Code() >= 101)
        ThrowOra(13501);
    // The database's default tablespaces (DATABASE_PROPERTIES) stay while they are the default.
    if (ctx.Code() >= 90 && name == ctx.db.Release().userTempTs)
        ThrowOra(12906);
    if (ctx.Code() >= 101 && name == ctx.db.Release().userDefaultTs)
        ThrowOra(12919);
    bool used = ctx.store.Scalar("SELECT 1 FROM objects WHERE tablespace_name = ?", {name}).has_value();
    if (used && !contents)
        ThrowOra(1549);
    if (used) {
        auto objs = ctx.store.Query("SELECT owner, object_name, object_type FROM objects WHERE tablespace_name = ? AND "
                                    "object_type = 'TABLE'",
                                    {name});
        for (auto& o : objs)
            if (auto ref = FindObjectOfType(ctx.store, o[0].value_or(""), o[1].value_or(""), "TABLE"))
                RemoveObject(ctx, *ref);
        ctx.store.Exec("DELETE FROM objects WHERE tablespace_name = ?", {name});
    }
    ctx.store.Exec("DELETE FROM datafiles WHERE tablespace_name = ?", {name});
    ctx.store.Exec("DELETE FROM quotas WHERE tablespace_name = ?", {name});
    ctx.store.Exec("DELETE FROM tablespaces WHERE tablespace_name = ?", {name});
}

// ALTER TABLESPACE name {ONLINE | OFFLINE [NORMAL | TEMPORARY | IMMEDIATE] | READ {ONLY | WRITE}}:
// enough to rehearse a tablespace the catalog cannot use.
void ExecAlterTablespace(CExecContext& ctx) {
    CSqlCursor& cur = ctx.cur;
    std::string name = cur.Name(2216);
    std::string status;
    if (cur.Accept("ONLINE")) {
        status = "ONLINE";
    } else if (cur.Accept("OFFLINE")) {
        status = "OFFLINE";
        if (!cur.Accept("NORMAL") && !cur.Accept("TEMPORARY"))
            cur.Accept("IMMEDIATE");
    } else if (cur.Accept("READ")) {
        status = cur.Accept("ONLY") ? "READ ONLY" : (cur.Expect("WRITE", 2142), "ONLINE");
    } else {
        ThrowOra(2142);
    }
    cur.ExpectEnd();
    ctx.ImplicitCommit();
    if (!HasSysPriv(ctx.db, ctx.session, "ALTER TABLESPACE") && !HasSysPriv(ctx.db, ctx.session, "MANAGE TABLESPACE"))
        ThrowOra(1031);
    auto contents = TablespaceContents(ctx.store, name);
    if (!contents)
        ThrowOra(959, name);
    if (name == "SYSTEM" && status != "ONLINE")
        ThrowOra(1541);
    if (*contents == "TEMPORARY" && status == "READ ONLY")
        ThrowOra(3217);
    ctx.store.Exec("UPDATE tablespaces SET status = ? WHERE tablespace_name = ?", {status, name});
}

} // namespace tamrel::sandbox
