#include "db/oci/OciVersion.h"

#include <cctype>

namespace tamrel::db::oci {

ReleaseNumbers DecodeRelease(unsigned packed) {
    ReleaseNumbers numbers;
    numbers.major = static_cast<int>((packed >> 24) & 0xFF);
    if (numbers.major >= 18)
        numbers.minor = static_cast<int>((packed >> 16) & 0xFF);
    else
        numbers.minor = static_cast<int>((packed >> 20) & 0xF);
    return numbers;
}

namespace {

ReleaseNumbers FirstNumberPair(const std::string& banner) {
    auto digit = [&](size_t i) { return i < banner.size() && std::isdigit(static_cast<unsigned char>(banner[i])); };
    for (size_t i = 0; i < banner.size(); ++i) {
        if (!digit(i) || (i > 0 && digit(i - 1)))
            continue;
        size_t j = i;
        while (digit(j))
            ++j;
        if (j >= banner.size() || banner[j] != '.' || !digit(j + 1))
            continue;
        size_t k = j + 1;
        while (digit(k))
            ++k;
        if (j - i > 3 || k - j - 1 > 3)
            continue;
        return {std::stoi(banner.substr(i, j - i)), std::stoi(banner.substr(j + 1, k - j - 1))};
    }
    return {};
}

} // namespace

ReleaseNumbers ParseBanner(const std::string& banner) {
    // From 18 on the first line says "Release 19.0.0.0.0" and a later one
    // "Version 19.22.0.0.0": the release update is only in the latter.
    if (size_t at = banner.find("\nVersion "); at != std::string::npos) {
        ReleaseNumbers numbers = FirstNumberPair(banner.substr(at + 9));
        if (numbers.major >= 18)
            return numbers;
    }
    return FirstNumberPair(banner);
}

} // namespace tamrel::db::oci
