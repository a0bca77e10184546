#pragma once
// The nearest of the names a command knows, for "did you mean ...?" after a mistyped
// command or option: a slip of a key or two, a swapped pair, or the start of a longer name.
#include <string>
#include <vector>

namespace tamrel::cli {

// The candidate `typed` most likely meant; empty when none is close enough to offer.
std::string NearestName(const std::string& typed, const std::vector<std::string>& candidates);

} // namespace tamrel::cli
