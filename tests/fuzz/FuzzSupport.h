#pragma once
// Helpers shared by the fuzz targets: a private scratch folder per process, files written
// from the input, and a message service that shows nothing (fuzzing makes many boxes).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tamrel::fuzz {

// A folder of this process, created on first use and removed at exit.
const std::filesystem::path& ScratchDirectory();
// Points TAMREL_HOME at the scratch folder and installs the silent message service.
void UseScratchHome();
void WriteBytes(const std::filesystem::path& path, std::string_view bytes);
// Splits `data` at every occurrence of `separator` (at most `maxParts` parts; the last
// part keeps the rest).
std::vector<std::string_view> SplitInput(std::string_view data, std::string_view separator, size_t maxParts);
// A property every input must keep: when it does not, says which and aborts (a finding).
void Check(bool condition, const char* what);

} // namespace tamrel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
