#include "deffile/StatementReader.h"

#include "deffile/UnscrambledRead.h"

#include <cstring>

namespace tamrel {
namespace {

// Length of the line without its trailing white space.
std::size_t TrimmedLength(const char* line) {
    std::size_t n = std::strlen(line);
    while (n > 0) {
        char c = line[n - 1];
        if (c != ' ' && c != '\t' && c != '\n' && c != '\v' && c != '\f' && c != '\r')
            break;
        --n;
    }
    return n;
}

} // namespace

bool ReadStatement(std::FILE* file, std::string& statement) {
    statement.clear();
    char line[kStatementLineBufferSize];
    while (ReadUnscrambledLine(line, sizeof line, file)) {
        std::size_t n = TrimmedLength(line);
        if (n == 0)
            continue;
        if (n >= 3 && std::memcmp(line, "--@", 3) == 0) {
            statement.assign(line, n);
            break;
        }
        if (n >= 2 && line[0] == '-' && line[1] == '-')
            continue;
        if (n == 1 && line[0] == '/') {
            // A "/" with nothing gathered (a doubled "/") is no end of the script: going
            // on keeps the statements after it from being dropped silently.
            if (statement.empty())
                continue;
            break;
        }
        statement.append(line, n);
        statement.push_back('\n');
    }
    return !statement.empty();
}

} // namespace tamrel
