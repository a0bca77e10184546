#include "cli/DidYouMean.h"

#include <algorithm>
#include <cctype>

namespace tamrel::cli {
namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Edits that turn `a` into `b`: insertions, deletions, substitutions and swaps of neighbours.
size_t EditDistance(const std::string& a, const std::string& b) {
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (size_t j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (size_t i = 1; i <= a.size(); ++i)
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

} // namespace

std::string NearestName(const std::string& typed, const std::vector<std::string>& candidates) {
    const std::string word = Lower(typed);
    if (word.empty())
        return {};
    // A short name allows one slip, a longer one two: "lst" is list, "in" is nothing.
    const size_t allowed = word.size() <= 4 ? 1 : 2;
    std::string best;
    size_t bestDistance = allowed + 1;
    for (const std::string& candidate : candidates) {
        const size_t distance = EditDistance(word, Lower(candidate));
        if (distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    if (!best.empty())
        return best;
    // The start of exactly one longer name ("--temp" for --temporary-tablespace is two).
    if (word.size() < 3)
        return {};
    std::string prefixed;
    for (const std::string& candidate : candidates)
        if (Lower(candidate).rfind(word, 0) == 0) {
            if (!prefixed.empty())
                return {};
            prefixed = candidate;
        }
    return prefixed;
}

} // namespace tamrel::cli
