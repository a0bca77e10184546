#include "db/sandbox/OraError.h"

#include "db/sandbox/DictionaryFacts.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

namespace tamrel::sandbox {
namespace {

// %s stands for the argument.
const std::map<int, const char*>& Texts() {
    static const std::map<int, const char*> texts = {
        {1, "unique constraint (%s) violated"},
        {28, "your session has been killed"},
        {54, "resource busy and acquire with NOWAIT specified"},
        {900, "invalid SQL statement"},
        {901, "invalid CREATE command"},
        {902, "invalid datatype"},
        {903, "invalid table name"},
        {905, "missing keyword"},
        {906, "missing left parenthesis"},
        {907, "missing right parenthesis"},
        {911, "invalid character"},
        {913, "too many values"},
        {917, "missing comma"},
        {918, "column ambiguously defined"},
        {921, "unexpected end of SQL command"},
        {922, "missing or invalid option"},
        {923, "FROM keyword not found where expected"},
        {933, "SQL command not properly ended"},
        {936, "missing expression"},
        {937, "not a single-group group function"},
        {908, "missing NULL keyword"},
        {938, "not enough arguments for function"},
        {942, "table or view does not exist"},
        {1012, "not logged on"},
        {947, "not enough values"},
        {950, "invalid DROP option"},
        {955, "name is already used by an existing object"},
        {957, "duplicate column name"},
        {959, "tablespace '%s' does not exist"},
        {988, "missing or invalid password(s)"},
        {990, "missing or invalid privilege"},
        {1008, "not all variables bound"},
        {1017, "invalid username/password; logon denied"},
        {1031, "insufficient privileges"},
        {1036, "illegal variable name/number"},
        {1109, "database not open"},
        {1045, "user %s lacks CREATE SESSION privilege; logon denied"},
        {1400, "cannot insert NULL into (%s)"},
        {1403, "no data found"},
        {1408, "such column list already indexed"},
        {1418, "specified index does not exist"},
        {1435, "user does not exist"},
        {1537, "cannot add file '%s' - file already part of database"},
        {1543, "tablespace '%s' already exists"},
        {1541, "system tablespace cannot be brought offline; shut down if necessary"},
        {1476, "divisor is equal to zero"},
        {1722, "invalid number"},
        {1741, "illegal zero-length identifier"},
        {1785, "ORDER BY item must be the number of a SELECT-list expression"},
        {1789, "query block has incorrect number of result columns"},
        {1917, "user or role '%s' does not exist"},
        {1918, "user '%s' does not exist"},
        {1919, "role '%s' does not exist"},
        {1920, "user name '%s' conflicts with another user or role name"},
        {1921, "role name '%s' conflicts with another user or role name"},
        {1922, "CASCADE must be specified to drop '%s'"},
        {1924, "role '%s' not granted or does not exist"},
        {1927, "cannot REVOKE privileges you did not grant"},
        {1931, "cannot grant UNLIMITED TABLESPACE to a role"},
        {1934, "circular role grant detected"},
        {1935, "missing user or role name"},
        {1938, "IDENTIFIED BY must be specified for CREATE USER"},
        {1940, "cannot drop a user that is currently connected"},
        {1950, "no privileges on tablespace '%s'"},
        {1951, "ROLE '%s' not granted to '%s'"},
        {1952, "system privileges not granted to '%s'"},
        {2065, "illegal option for ALTER SYSTEM"},
        {2187, "invalid quota specification"},
        {2380, "profile %s does not exist"},
        {12910, "cannot specify temporary tablespace as default tablespace"},
        {12911, "permanent tablespace cannot be temporary tablespace"},
        {1926, "cannot GRANT to a role WITH GRANT OPTION"},
        {2205, "only SELECT and ALTER privileges are valid for sequences"},
        {2224, "EXECUTE privilege not allowed for tables"},
        {2225, "only EXECUTE and DEBUG privileges are valid for procedures"},
        {4042, "procedure, function, package, or package body does not exist"},
        {969, "missing ON keyword"},
        {1432, "public synonym to be dropped does not exist"},
        {1434, "private synonym to be dropped does not exist"},
        {1780, "string literal required"},
        {2195, "Attempt to create PERMANENT object in a TEMPORARY tablespace"},
        {928, "missing SELECT keyword"},
        {1119, "error in creating database file '%s'"},
        {1549, "tablespace not empty, use INCLUDING CONTENTS option"},
        {1550, "cannot drop system tablespace"},
        {12906, "cannot drop default temporary tablespace"},
        {12919, "Can not drop the default permanent tablespace"},
        {13501, "Cannot drop SYSAUX tablespace"},
        {2180, "invalid option for CREATE TABLESPACE"},
        {2142, "missing or invalid ALTER TABLESPACE option"},
        {3217, "invalid option for alter of TEMPORARY TABLESPACE"},
        {2216, "tablespace name expected"},
        {2236, "invalid file name"},
        {25139, "invalid option for CREATE TEMPORARY TABLESPACE"},
        {925, "missing INTO keyword"},
        {926, "missing VALUES keyword"},
        {927, "missing equal sign"},
        {971, "missing SET keyword"},
        {1401, "inserted value too large for column"},
        {1732, "data manipulation operation not legal on this view"},
        {1756, "quoted string not properly terminated"},
        {2003, "invalid USERENV parameter"},
        {2030, "can only select from fixed tables/views"},
        {2248, "invalid option for ALTER SESSION"},
        {2289, "sequence does not exist"},
        {4043, "object %s does not exist"},
        {12154, "TNS:could not resolve the connect identifier specified"},
        // A listener that does not know the service, and an address where none listens:
        // https://docs.oracle.com/cd/E82638_01/netag/toc.htm (16.3.5, 16.3.11),
        // https://docs.oracle.com/en/error-help/db/tns-12224
        {12514, "TNS:listener does not currently know of service requested in connect descriptor"},
        {12541, "TNS:no listener"},
        {24344, "success with compilation error"},
        {28000, "the account is locked"},
        {65011, "Pluggable database %s does not exist."},
        {65017, "seed pluggable database may not be dropped or altered"},
        {65019, "pluggable database %s already open"},
        {65020, "pluggable database %s already closed"},
        {65040, "operation not allowed from within a pluggable database"},
        {65090, "operation only allowed in a container database"},
        {65094, "invalid local user or role name"},
        {65096, "invalid common user or role name"},
    };
    return texts;
}

// Separates the parts of an argument that names more than one thing.
constexpr char kPartSeparator = '\x1f';

std::string Part(const std::string& arg, size_t index) {
    size_t from = 0;
    for (size_t i = 0; i < index; ++i) {
        from = arg.find(kPartSeparator, from);
        if (from == std::string::npos)
            return {};
        ++from;
    }
    return arg.substr(from, arg.find(kPartSeparator, from) - from);
}

// The placeholders of a message as the error reference writes them, and what each takes:
// a part of the argument, or a fixed value (the default common user prefix).
struct Placeholder {
    const char* word;
    int part; // -1: `fixed`
    const char* fixed;
};
struct MessageShape {
    int code;
    std::vector<Placeholder> placeholders;
};
const std::vector<MessageShape>& Shapes() {
    static const std::vector<MessageShape> shapes = {
        {942, {{"object_name", 0, ""}}},
        {1950, {{"user_name", 1, ""}, {"tablespace_name", 0, ""}}},
        {65096, {{"common_user_prefix", -1, "C##"}}},
        {1924, {{"role_name", 0, ""}}},
        {65040, {}},
        {1219, {}},
    };
    return shapes;
}

// The newest release the facts know of a major version: 12 is 12.2, 9 is 9.2.
int NewestCodeOfMajor(int major) {
    int found = major * 10;
    for (int code : KnownReleaseCodes())
        if (code / 10 == major)
            found = code;
    return found;
}

// The message fact of the release of `major`, read from the error's help page; a release
// older than every page read takes the oldest text read.
const DictionaryFact* MessageFact(int code, int major) {
    char object[16];
    std::snprintf(object, sizeof object, "ORA-%05d", code);
    const int release = NewestCodeOfMajor(major);
    const DictionaryFact* oldest = nullptr;
    for (const auto& f : DictionaryFacts()) {
        if (f.kind != "message" || f.object != object || f.type.empty())
            continue;
        if (f.HoldsOn(release))
            return &f;
        if (f.first > release && (!oldest || f.first < oldest->first))
            oldest = &f;
    }
    return oldest;
}

// The text the table of facts gives for the release, its placeholders filled; empty when
// the table has none for it (the older texts below are then the release's).
std::string FactText(int code, const std::string& arg, int major) {
    if (major < 23)
        return {};
    const MessageShape* shape = nullptr;
    for (const auto& s : Shapes())
        if (s.code == code)
            shape = &s;
    const DictionaryFact* fact = shape ? MessageFact(code, major) : nullptr;
    if (!fact || !fact->Verified() || !fact->HoldsOn(NewestCodeOfMajor(major)))
        return {};
    std::string text = fact->type;
    for (const auto& p : shape->placeholders) {
        size_t at = text.find(p.word);
        if (at == std::string::npos)
            continue;
        text.replace(at, std::strlen(p.word), p.part < 0 ? std::string(p.fixed) : Part(arg, p.part));
    }
    // A name left blank leaves no double blank.
    for (size_t at = text.find("  "); at != std::string::npos; at = text.find("  "))
        text.erase(at, 1);
    return text;
}

std::string Format(const char* pattern, const std::string& arg) {
    std::string out;
    for (const char* p = pattern; *p; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            out += Part(arg, 0);
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

// "string" stands for the argument in the texts of the error pages.
std::string WithArgument(const std::string& text, const std::string& arg) {
    const std::string placeholder = "string";
    size_t at = text.find(placeholder);
    auto isWordChar = [&text](size_t i) { return std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_'; };
    while (at != std::string::npos && ((at > 0 && isWordChar(at - 1)) ||
                                       (at + placeholder.size() < text.size() && isWordChar(at + placeholder.size()))))
        at = text.find(placeholder, at + 1);
    return at == std::string::npos ? text : text.substr(0, at) + arg + text.substr(at + placeholder.size());
}

// For the errors the sandbox has no text of its own: the help page's text.
std::string PageText(int code, const std::string& arg, int major) {
    const DictionaryFact* fact = MessageFact(code, major);
    return fact ? WithArgument(fact->type, Part(arg, 0)) : std::string();
}

std::string ReleaseText(int code, const std::string& arg, int major) {
    if (std::string text = FactText(code, arg, major); !text.empty())
        return text;
    switch (code) {
    case 54:
        return major >= 11 ? "resource busy and acquire with NOWAIT specified or timeout expired"
                           : "resource busy and acquire with NOWAIT specified";
    case 1017:
        return major >= 23 ? "invalid credential or not authorized; logon denied"
                           : "invalid username/password; logon denied";
    case 904:
        return major >= 9 ? "\"" + arg + "\": invalid identifier" : "invalid column name";
    case 28009:
        return major >= 10 ? "connection as SYS should be as SYSDBA or SYSOPER"
                           : "connection to sys should be as sysdba or sysoper";
    default:
        break;
    }
    auto it = Texts().find(code);
    if (it != Texts().end())
        return Format(it->second, arg);
    if (std::string text = PageText(code, arg, major); !text.empty())
        return text;
    return arg.empty() ? "error signalled by the sandbox" : arg;
}

} // namespace

void ThrowOra(int code, const std::string& arg) {
    throw COraError{code, arg, {}};
}

void ThrowOra(int code, const std::string& first, const std::string& second) {
    throw COraError{code, first + kPartSeparator + second, {}};
}

std::string MissingObjectName(const std::string& owner, const std::string& name, const std::string& schema) {
    return (owner.empty() ? schema : owner) + "." + name;
}

std::string OraMessage(int code, const std::string& arg, int serverMajor) {
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "ORA-%05d: ", code);
    return prefix + ReleaseText(code, arg, serverMajor);
}

} // namespace tamrel::sandbox
