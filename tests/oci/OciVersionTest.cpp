// The server release as the installer reads it: major and minor from the client's
// packed number, or from the banner of a client without the release functions.
#include "db/oci/OciVersion.h"

#include <gtest/gtest.h>

using tamrel::db::oci::DecodeRelease;
using tamrel::db::oci::ParseBanner;

TEST(OciDriverVersion, PackedReleaseNumbersOfOldAndNewLayouts) {
    const struct {
        unsigned packed;
        int major, minor;
    } cases[] = {
        {0x07300400u, 7, 3},   // 7.3.4
        {0x08100700u, 8, 1},   // 8.1.7: release in bits 20-23
        {0x09200800u, 9, 2},   // 9.2.0.8
        {0x0A200400u, 10, 2},  // 10.2.0.4
        {0x0C200100u, 12, 2},  // 12.2.0.1
        {0x13160000u, 19, 22}, // 19.22: release update in bits 16-23
        {0x17040000u, 23, 4},
    };
    for (const auto& c : cases) {
        auto numbers = DecodeRelease(c.packed);
        EXPECT_EQ(numbers.major, c.major) << std::hex << c.packed;
        EXPECT_EQ(numbers.minor, c.minor) << std::hex << c.packed;
    }
}

TEST(OciDriverVersion, BannerTexts) {
    const struct {
        const char* banner;
        int major, minor;
    } cases[] = {
        {"Oracle7 Server Release 7.3.4.0.0 - Production", 7, 3},
        {"Oracle8i Enterprise Edition Release 8.1.7.0.0 - Production\nJServer Release 8.1.7.0.0", 8, 1},
        {"Oracle Database 10g Enterprise Edition Release 10.2.0.4.0 - 64bi", 10, 2},
        {"Oracle Database 19c Enterprise Edition Release 19.0.0.0.0 - Production\nVersion 19.22.0.0.0", 19, 22},
        {"Personal Oracle9i Release 9.2.0.1.0 - Production", 9, 2},
        {"no numbers at all", 0, 0},
        {"", 0, 0},
    };
    for (const auto& c : cases) {
        auto numbers = ParseBanner(c.banner);
        EXPECT_EQ(numbers.major, c.major) << c.banner;
        EXPECT_EQ(numbers.minor, c.minor) << c.banner;
    }
}
