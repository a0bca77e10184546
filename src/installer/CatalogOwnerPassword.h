#pragma once
// The password of the catalog owner TAMREL: one setting for the whole program, read from
// TAMREL_CATALOG_OWNER_PASSWORD with a built-in default. It enters SQL unquoted, so its
// form is checked before every use, and it is kept out of everything shown or logged.
#include <string>

namespace tamrel {

inline constexpr const char* kCatalogOwnerPasswordVariable = "TAMREL_CATALOG_OWNER_PASSWORD";
inline constexpr const char* kDefaultCatalogOwnerPassword = "TMRL_CAT_3151_PW";
inline constexpr size_t kCatalogOwnerPasswordLength = 16;

// The setting as it stands (the variable when set and not empty, else the default).
std::string CatalogOwnerPasswordSetting();
// Exactly 16 characters of A-Z, 0-9 and "_".
bool IsValidCatalogOwnerPassword(const std::string& password);
// The password when its form is right; otherwise shows why (error icon) and returns false.
bool GetCatalogOwnerPassword(std::string& password);
// `text` with every occurrence of the catalog owner password replaced by asterisks, for
// error texts that echo the statement that failed.
std::string ScrubCatalogOwnerPassword(const std::string& text);

} // namespace tamrel
