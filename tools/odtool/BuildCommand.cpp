// build: scrambles the readable catalog tree into a Config tree with the same relative
// paths. Only *.od files are taken; *.od files and empty folders in OUT_DIR that have no
// source any more are removed, so a rebuilt tree never keeps stale definitions. Other
// files in OUT_DIR are left alone.
#include "Commands.h"

#include "deffile/DefinitionDirectory.h"
#include "deffile/ScrambleCodec.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace odtool {
namespace {

struct SourceTree {
    std::set<fs::path> files; // relative paths of the *.od files
    std::set<fs::path> dirs;  // relative paths of every folder
};

bool IsDefinitionName(const fs::path& path) {
    return tamrel::MatchFileNamePattern("*.od", path.filename().string());
}

bool IsInside(const fs::path& inner, const fs::path& outer) {
    auto [o, i] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
    return o == outer.end();
}

bool ScanSource(const fs::path& src, SourceTree& tree, std::string& error) {
    std::error_code ec;
    fs::recursive_directory_iterator it(src, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        fs::path relative = it->path().lexically_relative(src);
        if (it->is_directory(ec))
            tree.dirs.insert(relative);
        else if (it->is_regular_file(ec) && IsDefinitionName(relative))
            tree.files.insert(relative);
    }
    if (ec)
        error = "cannot read '" + src.string() + "': " + ec.message();
    return !ec;
}

bool ScrambleFile(const fs::path& from, const fs::path& to, std::string& error) {
    std::ifstream in(from, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        error = "cannot read '" + from.string() + "'";
        return false;
    }
    for (std::size_t done = 0; done < bytes.size();) {
        std::size_t slice = std::min<std::size_t>(bytes.size() - done, INT_MAX);
        tamrel::ScrambleBuffer(bytes.data() + done, bytes.data() + done, static_cast<int>(slice));
        done += slice;
    }
    // Written beside and renamed over, so a reader never sees half a file.
    fs::path temp = to;
    temp += ".part";
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    std::error_code ec;
    if (out.fail() || (fs::rename(temp, to, ec), ec)) {
        fs::remove(temp, ec);
        error = "cannot write '" + to.string() + "'";
        return false;
    }
    return true;
}

// Removes *.od files without a source and then folders that are neither in the source
// tree nor hold anything, deepest first.
int RemoveStale(const fs::path& out, const SourceTree& tree) {
    int removed = 0;
    std::error_code ec;
    std::vector<fs::path> dirs;
    for (fs::recursive_directory_iterator it(out, ec), end; !ec && it != end; it.increment(ec)) {
        fs::path relative = it->path().lexically_relative(out);
        if (it->is_directory(ec)) {
            dirs.push_back(relative);
        } else if (IsDefinitionName(relative) && !tree.files.count(relative)) {
            if (fs::remove(it->path(), ec))
                ++removed;
        }
    }
    std::sort(dirs.rbegin(), dirs.rend());
    for (const auto& dir : dirs)
        if (!tree.dirs.count(dir) && fs::is_empty(out / dir, ec))
            fs::remove(out / dir, ec);
    return removed;
}

} // namespace

int CmdBuild(const Args& args) {
    std::vector<std::string> positional, options;
    std::string unknown, error;
    if (!SplitArgs(args, {}, positional, options, unknown))
        return Usage("unknown option '" + unknown + "'");
    if (positional.size() != 2)
        return Usage("build needs SRC_DIR and OUT_DIR");
    std::error_code ec;
    fs::path src = fs::canonical(positional[0], ec);
    if (ec || !fs::is_directory(src))
        return Fail("'" + positional[0] + "' is not a readable folder");
    fs::path out = fs::weakly_canonical(fs::absolute(positional[1]), ec);
    if (ec)
        return Fail("cannot use '" + positional[1] + "': " + ec.message());
    if (IsInside(out, src) || IsInside(src, out))
        return Fail("OUT_DIR and SRC_DIR must not contain each other ('" + out.string() + "', '" + src.string() + "')");
    SourceTree tree;
    if (!ScanSource(src, tree, error))
        return Fail(error);
    fs::create_directories(out, ec);
    for (const auto& dir : tree.dirs)
        if (fs::create_directories(out / dir, ec), ec)
            return Fail("cannot create '" + (out / dir).string() + "'");
    for (const auto& file : tree.files)
        if (!ScrambleFile(src / file, out / file, error))
            return Fail(error);
    int removed = RemoveStale(out, tree);
    std::printf("%s: %zu definition files scrambled into %s (%d stale removed)\n", ProgramName().c_str(),
                tree.files.size(), out.string().c_str(), removed);
    return 0;
}

} // namespace odtool
