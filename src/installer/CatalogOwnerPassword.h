#pragma once
// The password of the catalog owner TAMREL: one setting for the whole program, with a
// built-in default. It is read, first found first, from TAMREL_CATALOG_OWNER_PASSWORD,
// from the file TAMREL_CATALOG_OWNER_PASSWORD_FILE names, or from the systemd credential
// "catalog-owner-password" ($CREDENTIALS_DIRECTORY). It enters SQL unquoted, so its form
// is checked before every use, and it is kept out of everything shown or logged.
#include <string>

namespace tamrel {

inline constexpr const char* kCatalogOwnerPasswordVariable = "TAMREL_CATALOG_OWNER_PASSWORD";
inline constexpr const char* kCatalogOwnerPasswordFileVariable = "TAMREL_CATALOG_OWNER_PASSWORD_FILE";
inline constexpr const char* kCatalogOwnerPasswordCredential = "catalog-owner-password";
inline constexpr const char* kDefaultCatalogOwnerPassword = "TMRL_CAT_3151_PW";
inline constexpr size_t kCatalogOwnerPasswordLength = 16;

enum class OwnerPasswordSource { BuiltIn, Variable, File, Credential };

struct OwnerPasswordSetting {
    std::string value; // empty when the named file could not be read
    OwnerPasswordSource source = OwnerPasswordSource::BuiltIn;
    std::string origin;    // the variable or the file it came from
    std::string error;     // why the file could not be read
    std::string looseMode; // the file's mode when others may read or change it ("0644")
};

// The setting as it stands. A file that is named but cannot be read is an error, never the
// built-in default. The file is read again only when the variables change.
OwnerPasswordSetting ReadOwnerPasswordSetting();
// The setting's value (the built-in default when nothing is set; empty after an error).
std::string CatalogOwnerPasswordSetting();
// Exactly 16 characters of A-Z, 0-9 and "_".
bool IsValidCatalogOwnerPassword(const std::string& password);
// The password when it could be read and its form is right; otherwise shows why (error
// icon) and returns false.
bool GetCatalogOwnerPassword(std::string& password);
// `text` with every occurrence of the catalog owner password replaced by asterisks, for
// error texts that echo the statement that failed.
std::string ScrubCatalogOwnerPassword(const std::string& text);
// On a real server (not the sandbox) with the built-in default in force: one line saying
// so and how to set another; empty otherwise.
std::string BuiltInOwnerPasswordNote();

} // namespace tamrel
