#pragma once
// Oracle's error numbers and texts as the sandbox reports them. Inside the engine an
// error travels as COraError; the session turns it into the driver's DbError.
#include <string>

namespace tamrel::sandbox {

struct COraError {
    int code = 0;
    std::string arg;  // the name or value the text names, if any
    std::string text; // a ready-made text, used instead of the table's when not empty
};

[[noreturn]] void ThrowOra(int code, const std::string& arg = {});
// An error that names more than one thing: the first is what older texts name.
[[noreturn]] void ThrowOra(int code, const std::string& first, const std::string& second);
// The name ORA-00942 gives from 23ai: SCHEMA.NAME, the session's schema when none is written.
std::string MissingObjectName(const std::string& owner, const std::string& name, const std::string& schema);

// "ORA-00942: table or view does not exist"; some texts differ by server release.
std::string OraMessage(int code, const std::string& arg, int serverMajor);

} // namespace tamrel::sandbox
