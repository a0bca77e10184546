// names / statements / object: a definition file read exactly as the installer reads it.
#include "Commands.h"
#include "JsonString.h"

#include "deffile/DefinitionText.h"
#include "deffile/NameListReader.h"
#include "deffile/SingleObjectReader.h"
#include "deffile/StatementReader.h"
#include "deffile/UnscrambledRead.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

namespace odtool {
namespace {

// Parses "COMMAND FILE [option]"; returns 0 and the open file, or the exit code.
int OpenOne(const Args& args, const char* command, const std::vector<std::string>& known, tamrel::FilePtr& file,
            std::string& path, bool& option) {
    std::vector<std::string> positional, options;
    std::string unknown;
    if (!SplitArgs(args, known, positional, options, unknown))
        return Usage("unknown option '" + unknown + "'");
    if (positional.size() != 1)
        return Usage(std::string(command) + " needs exactly one FILE");
    path = positional[0];
    option = !options.empty();
    file = tamrel::OpenDefinitionFile(path);
    if (!file)
        return Fail("cannot open '" + path + "': " + SystemText(errno));
    return 0;
}

// A read that stopped on an error rather than at the end of the file.
int CheckRead(std::FILE* file, const std::string& path) {
    if (!std::ferror(file))
        return 0;
    return Fail("cannot read '" + path + "': " + SystemText(errno));
}

void PrintLine(const std::string& text) {
    std::string line = JsonString(text);
    line.push_back('\n');
    std::fwrite(line.data(), 1, line.size(), stdout);
}

} // namespace

int CmdNames(const Args& args) {
    tamrel::FilePtr file;
    std::string path;
    bool trimLeading = false;
    if (int rc = OpenOne(args, "names", {"--trim-leading"}, file, path, trimLeading))
        return rc;
    tamrel::CNameListReader reader(file.get(), trimLeading);
    std::string name;
    while (reader.Next(name))
        PrintLine(name);
    return CheckRead(file.get(), path);
}

int CmdStatements(const Args& args) {
    tamrel::FilePtr file;
    std::string path;
    bool unused = false;
    if (int rc = OpenOne(args, "statements", {}, file, path, unused))
        return rc;
    std::string statement;
    while (tamrel::ReadStatement(file.get(), statement))
        PrintLine(statement);
    return CheckRead(file.get(), path);
}

int CmdObject(const Args& args) {
    tamrel::FilePtr file;
    std::string path;
    bool keepSemicolons = false;
    if (int rc = OpenOne(args, "object", {"--keep-semicolons"}, file, path, keepSemicolons))
        return rc;
    struct stat info {};
    if (fstat(fileno(file.get()), &info) != 0)
        return Fail("cannot read '" + path + "': " + SystemText(errno));
    if (!S_ISREG(info.st_mode))
        return Fail("cannot read '" + path + "': not a regular file");
    tamrel::CSingleObjectBuffer buffer;
    if (!buffer.Allocate(static_cast<std::uint64_t>(info.st_size)))
        return Fail("cannot allocate memory for '" + path + "'");
    buffer.Read(file.get());
    if (int rc = CheckRead(file.get(), path))
        return rc;
    std::string text = buffer.Text();
    if (keepSemicolons)
        tamrel::ReplaceCrLfWithLf(text);
    tamrel::StripStatementTerminators(text, !keepSemicolons);
    PrintLine(text);
    return 0;
}

} // namespace odtool
