#pragma once
// Passwords are kept as salted SHA-256 digests, never as text.
#include <string>

namespace tamrel::sandbox {

std::string Sha256Hex(const std::string& data);
// Digest of `password` for `user`; releases before 11g ignore the letter case of passwords.
std::string PasswordDigest(const std::string& user, const std::string& password, int releaseCode);

} // namespace tamrel::sandbox
