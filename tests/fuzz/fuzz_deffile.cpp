// Definition-file readers on arbitrary bytes. The first byte chooses the reader, the
// second whether the rest is stored as it is (read as scrambled bytes) or scrambled
// first (so the readers see the rest as plain text, structure and all).
#include "FuzzSupport.h"

#include "deffile/DefinitionDirectory.h"
#include "deffile/DefinitionText.h"
#include "deffile/NameListReader.h"
#include "deffile/ScrambleCodec.h"
#include "deffile/SingleObjectReader.h"
#include "deffile/StatementReader.h"
#include "deffile/UnscrambledRead.h"

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace tamrel;
using tamrel::fuzz::Check;

namespace {

void Statements(std::FILE* file, size_t size) {
    std::string statement;
    size_t count = 0;
    while (ReadStatement(file, statement)) {
        Check(!statement.empty(), "a statement came back empty");
        Check(++count <= size, "more statements than bytes");
    }
}

void Names(std::FILE* file, bool trimLeading) {
    CNameListReader names(file, trimLeading);
    int counted = names.Count();
    std::string name;
    int read = 0;
    while (names.Next(name)) {
        Check(!name.empty(), "an empty name");
        Check(name.size() < CNameListReader::kLineBufferSize, "a name longer than the line buffer");
        for (char c : name)
            Check(!(c >= 'a' && c <= 'z'), "a name not upper-cased");
        ++read;
    }
    Check(read == counted, "Count and Next disagree");
}

void SingleObject(std::FILE* file, size_t size) {
    CSingleObjectBuffer buffer;
    Check(buffer.Allocate(size), "no buffer for a small file");
    size_t got = buffer.Read(file);
    Check(got <= size, "more bytes than the file has");
    std::string text = buffer.Text();
    Check(text.size() <= got, "text longer than the bytes read");
    std::string plsql = text;
    ReplaceCrLfWithLf(plsql);
    StripStatementTerminators(plsql, false);
    StripStatementTerminators(text, true);
}

void Pattern(std::string_view rest) {
    auto parts = fuzz::SplitInput(rest, std::string_view("\0", 1), 2);
    std::string pattern(parts[0]);
    std::string name(parts.size() > 1 ? parts[1] : std::string_view());
    bool matched = MatchFileNamePattern(pattern, name);
    if (pattern == "*")
        Check(matched, "\"*\" must match every name");
    if (pattern.find_first_of("*?") == std::string::npos)
        Check(matched == (pattern == name), "a pattern without wildcards matches only itself");
    std::string object = ObjectNameFromFileName(name);
    Check(object.size() <= name.size() && object.find('.') == std::string::npos, "object name has a dot");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const int mode = data[0] % 5;
    const bool scramble = data[1] & 1;
    std::string content(reinterpret_cast<const char*>(data) + 2, size - 2);
    if (mode == 4) {
        Pattern(content);
        return 0;
    }
    if (scramble)
        ScrambleBuffer(content.data(), content.data(), static_cast<int>(content.size()));
    const auto path = fuzz::ScratchDirectory() / "input.od";
    fuzz::WriteBytes(path, content);
    FilePtr file = OpenDefinitionFile(path);
    Check(file != nullptr, "cannot open the written file");
    switch (mode) {
    case 0:
        Statements(file.get(), content.size());
        break;
    case 1:
    case 2:
        Names(file.get(), mode == 1);
        break;
    default:
        SingleObject(file.get(), content.size());
    }
    return 0;
}
