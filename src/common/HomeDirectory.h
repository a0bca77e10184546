#pragma once
// The home directory: where the list file, the seed file, Config/ and Sandbox/ live.
// It is the program's own directory, or TAMREL_HOME when that is set.
#include <filesystem>
#include <string>

namespace tamrel {

std::filesystem::path HomeDirectory();
// `relative` resolved against the home directory ("./Config/mr.od" -> <home>/Config/mr.od).
std::filesystem::path HomePath(const std::string& relative);
// Directory of the running executable.
std::filesystem::path ProgramDirectory();

} // namespace tamrel
