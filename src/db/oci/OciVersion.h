#pragma once
// The server's release as major and minor numbers: from the packed release number
// of the client's release functions, or from the banner text when the client has none.
#include <string>

namespace tamrel::db::oci {

struct ReleaseNumbers {
    int major = 0;
    int minor = 0;
};

// Releases from 18 on pack the release update in the second field (19.22 -> 19, 22);
// older ones the release (8.1.7 -> 8, 1).
ReleaseNumbers DecodeRelease(unsigned packed);
// The first "N.N" of the banner ("... Release 9.2.0.8.0 - Production" -> 9, 2), or of its
// "Version" line from release 18 on; zeros when none.
ReleaseNumbers ParseBanner(const std::string& banner);

} // namespace tamrel::db::oci
