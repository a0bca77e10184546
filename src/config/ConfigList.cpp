#include "config/ConfigList.h"

#include "common/HomeDirectory.h"
#include "common/MessageService.h"
#include "config/ConfigFileIo.h"
#include "config/ConfigKeyring.h"
#include "config/ConfigListLock.h"
#include "config/ConfigRecord.h"
#include "config/Keyring.h"
#include "deffile/ScrambleCodec.h"
#include "res/StringIds.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace tamrel {

namespace {

// Records written between two fault points of a removal: small enough that a crash test
// stops a large list half copied, large enough to keep the writes few.
constexpr size_t kRecordsPerWrite = 64;

std::string ListPath() {
    return HomePath(kConfigListFileName).string();
}

void SetError(std::string* error, std::string text) {
    if (error)
        *error = std::move(text);
}

// "cannot write PATH: No space left on device"
std::string Reason(const std::string& failed, const std::string& path, int err) {
    return failed + " " + path + ": " + std::strerror(err);
}

std::atomic<bool> g_permissionsReported{false};
std::atomic<bool> g_oversizeReported{false};

// A list is a few records per database; one this large is damaged (or not a list), and
// reading or copying all of it could exhaust memory.
void ReportOversizedList() {
    if (g_oversizeReported.exchange(true))
        return;
    ShowMessage("The list file " + ListPath() + " is larger than " + std::to_string(kMaxConfigListSize) +
                    " bytes and looks damaged: only its first " +
                    std::to_string(kMaxConfigListSize / kConfigRecordSize) +
                    " entries are read, and no entry is removed from it.",
                MsgButtons::Ok, MsgIcon::Exclamation);
}

// The list holds administrator passwords: a list that others may read or change is
// reported once per process, whichever operation opens it first.
void ReportOpenPermissions(int fd) {
    struct stat info;
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || (info.st_mode & (S_IRWXG | S_IRWXO)) == 0)
        return;
    if (g_permissionsReported.exchange(true))
        return;
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
    ShowMessage("The list file " + ListPath() + " can be read or changed by other users (mode " + mode +
                    "). It holds administrator passwords: make it private (chmod 600).",
                MsgButtons::Ok, MsgIcon::Exclamation);
}

bool FileExists(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

// Reads whole records from the current position up to the first one named `name`.
bool FindRecord(std::FILE* file, const std::string& name, ConfigRecord& record) {
    while (std::fread(record, 1, kConfigRecordSize, file) == kConfigRecordSize)
        if (ConfigRecordNameMatches(record, name))
            return true;
    return false;
}

// Replaces the password field's text by its scrambled or plain form, in place.
void TransformPassword(ConfigEntry& entry, bool scramble) {
    int length = static_cast<int>(ConfigFieldText(entry.szPassword).size());
    if (scramble)
        ScrambleBuffer(entry.szPassword, entry.szPassword, length);
    else
        UnscrambleBuffer(entry.szPassword, entry.szPassword, length);
}

// Which record a save overwrites: the first of the entry's name, or the one at `index` (which
// must still hold the entry's service and user).
struct SaveTarget {
    bool byIndex = false;
    size_t index = 0;
};

// Positions `file` at the record `target` names; `replaced` receives the record found there
// (password scrambled). False with `error` when an indexed record is not the entry's.
bool PositionForSave(std::FILE* file, int fd, const ConfigEntry& entry, const SaveTarget& target,
                     std::optional<ConfigEntry>& replaced, std::string* error) {
    ConfigRecord record;
    if (target.byIndex) {
        const long offset = static_cast<long>(target.index * kConfigRecordSize);
        const bool same =
            std::fseek(file, offset, SEEK_SET) == 0 &&
            std::fread(record, 1, kConfigRecordSize, file) == kConfigRecordSize &&
            ConfigRecordNameMatches(record, ConfigFieldText(entry.szServiceName)) &&
            ConfigRecordNameMatches(record + offsetof(ConfigEntry, szUserName), ConfigFieldText(entry.szUserName));
        if (!same) {
            const std::string text = "the list file " + ListPath() + " changed while it was worked on: its record " +
                                     std::to_string(target.index + 1) + " is no longer " +
                                     ConfigFieldText(entry.szUserName) + "@" + ConfigFieldText(entry.szServiceName);
            ShowMessage(text, MsgButtons::Ok, MsgIcon::Stop);
            SetError(error, text);
            return false;
        }
        replaced = DecodeConfigRecord(record);
        return std::fseek(file, offset, SEEK_SET) == 0;
    }
    // Over the matching record, or at the last whole-record border: a trailing fragment
    // that readers ignore is overwritten rather than left in front of the new record.
    long offset;
    if (std::fseek(file, 0, SEEK_SET) == 0 && FindRecord(file, ConfigFieldText(entry.szServiceName), record)) {
        offset = std::ftell(file) - static_cast<long>(kConfigRecordSize);
        replaced = DecodeConfigRecord(record);
    } else {
        struct stat info;
        long length = ::fstat(fd, &info) == 0 ? static_cast<long>(info.st_size) : 0;
        offset = length - length % static_cast<long>(kConfigRecordSize);
    }
    return std::fseek(file, offset, SEEK_SET) == 0;
}

// Opens the list for a save: creates it (owner-only) when missing, with the service name
// upper-cased, or opens it for update and positions the file where the record belongs.
std::FILE* OpenForSave(ConfigEntry& entry, const SaveTarget& target, bool& created,
                       std::optional<ConfigEntry>& replaced, std::string* error) {
    const std::string path = ListPath();
    std::string reason;
    created = !FileExists(path);
    if (created && target.byIndex) {
        SetError(error, "the list file " + path + " is gone; nothing saved");
        ShowMessageId(str::kFileOpenError, MsgButtons::Ok, MsgIcon::Stop);
        return nullptr;
    }
    if (created) {
        int fd = OpenRegularFile(path, O_RDWR | O_CREAT | O_TRUNC, 0600, reason);
        std::FILE* file = fd >= 0 ? ::fdopen(fd, "w+b") : nullptr;
        if (!file) {
            SetError(error, fd >= 0 ? Reason("cannot create", path, errno) : reason);
            if (fd >= 0)
                ::close(fd);
            ShowMessageId(str::kFileCreationError, MsgButtons::Ok, MsgIcon::Stop);
            return nullptr;
        }
        UpperCaseConfigField(entry.szServiceName);
        return file;
    }
    int fd = OpenRegularFile(path, O_RDWR, 0, reason);
    std::FILE* file = fd >= 0 ? ::fdopen(fd, "r+b") : nullptr;
    if (!file) {
        SetError(error, fd >= 0 ? Reason("cannot open", path, errno) : reason);
        if (fd >= 0)
            ::close(fd);
        ShowMessageId(str::kFileOpenError, MsgButtons::Ok, MsgIcon::Stop);
        return nullptr;
    }
    ReportOpenPermissions(fd);
    if (!PositionForSave(file, fd, entry, target, replaced, error)) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}

// Writes the record at `offset` and makes it durable. A write that fails part-way (a full
// disk, a file size limit) must not leave part of a record behind: the record it was
// overwriting is put back, an append is cut off at the record border where it began.
// False with errno of the failure.
bool WriteRecordAt(int fd, off_t offset, const ConfigEntry& entry) {
    ConfigRecord record;
    EncodeConfigRecord(entry, record);
    ConfigRecord previous;
    const ssize_t had = ::pread(fd, previous, kConfigRecordSize, offset);
    ConfigFaultPoint("save.write");
    bool ok = ::lseek(fd, offset, SEEK_SET) == offset && WriteAllTo(fd, record, kConfigRecordSize);
    if (ok) {
        ConfigFaultPoint("save.sync");
        ok = ::fsync(fd) == 0;
    }
    if (ok)
        return true;
    const int failure = errno;
    const bool restored = had == static_cast<ssize_t>(kConfigRecordSize)
                              ? ::pwrite(fd, previous, kConfigRecordSize, offset) == had
                              : ::ftruncate(fd, offset) == 0;
    (void)restored; // nothing more to try: the save fails either way
    errno = failure;
    return false;
}

// The records of `bytes` without those named `name`; a trailing fragment is dropped.
std::string RecordsWithout(const std::string& bytes, const std::string& name) {
    std::string kept;
    kept.reserve(bytes.size());
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    for (size_t at = 0; at + kConfigRecordSize <= bytes.size(); at += kConfigRecordSize)
        if (!ConfigRecordNameMatches(data + at, name))
            kept.append(bytes, at, kConfigRecordSize);
    return kept;
}

bool WriteTempList(int fd, const std::string& records) {
    const size_t chunk = kRecordsPerWrite * kConfigRecordSize;
    for (size_t at = 0; at < records.size(); at += chunk) {
        ConfigFaultPoint("remove.write");
        if (!WriteAllTo(fd, records.data() + at, std::min(chunk, records.size() - at)))
            return false;
    }
    ConfigFaultPoint("remove.sync");
    return ::fsync(fd) == 0;
}

// Writes the new list completely to temp.conf and makes it durable; removes it on failure.
bool WriteTempListFile(const std::string& tempPath, const std::string& records, std::string* error) {
    if (std::string reason = NotRegularReason(tempPath); !reason.empty()) {
        SetError(error, reason); // not ours to delete
        return false;
    }
    ::unlink(tempPath.c_str()); // a leftover of a crash must not lend us its permissions
    int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        SetError(error, Reason("cannot create", tempPath, errno));
        return false;
    }
    bool ok = WriteTempList(fd, records);
    int failure = errno;
    if (::close(fd) != 0 && ok) {
        failure = errno;
        ok = false;
    }
    if (!ok) {
        SetError(error, Reason("cannot write", tempPath, failure));
        ::unlink(tempPath.c_str());
    }
    return ok;
}

} // namespace

void ResetConfigPermissionReport() {
    g_permissionsReported = false;
    g_oversizeReported = false;
}

std::vector<ConfigEntry> ReadConfigList() {
    std::vector<ConfigEntry> entries;
    ReadConfigList(entries, nullptr);
    return entries;
}

bool ReadConfigList(std::vector<ConfigEntry>& entries, std::string* error) {
    SetError(error, {});
    entries.clear();
    CConfigListLock lock(CConfigListLock::Mode::Shared);
    const std::string path = ListPath();
    std::string reason;
    int fd = OpenRegularFile(path, O_RDONLY, 0, reason);
    if (fd < 0) {
        if (errno == ENOENT)
            return true; // no list yet: no entries
        SetError(error, reason);
        return false;
    }
    ReportOpenPermissions(fd);
    struct stat info;
    size_t length = ::fstat(fd, &info) == 0 ? static_cast<size_t>(info.st_size) : 0;
    if (length > kMaxConfigListSize) {
        ReportOversizedList();
        length = kMaxConfigListSize;
    }
    // Records are read straight into the result and decoded in place: one buffer for a
    // large list rather than a copy of the file beside it.
    entries.resize(length / kConfigRecordSize);
    size_t got = 0;
    // after a read error, what came before
    const bool read = ReadUpTo(fd, entries.data(), entries.size() * kConfigRecordSize, got);
    const int failure = errno;
    ::close(fd);
    entries.resize(got / kConfigRecordSize);
    for (auto& entry : entries) {
        ConfigRecord record;
        std::memcpy(record, &entry, kConfigRecordSize);
        entry = DecodeConfigRecord(record);
    }
    if (!read)
        SetError(error, Reason("cannot read", path, failure));
    return read;
}

bool FindConfigEntry(const std::string& name, std::FILE* file) {
    if (std::fseek(file, 0, SEEK_SET) != 0)
        return false;
    ConfigRecord record;
    return FindRecord(file, name, record);
}

bool ReadConfigEntry(const std::string& name, ConfigEntry& entry, std::string* error) {
    SetError(error, {});
    CConfigListLock lock(CConfigListLock::Mode::Shared);
    const std::string path = ListPath();
    std::string reason;
    int fd = OpenRegularFile(path, O_RDONLY, 0, reason);
    std::FILE* file = fd >= 0 ? ::fdopen(fd, "rb") : nullptr;
    if (!file) {
        SetError(error, fd >= 0 ? Reason("cannot open", path, errno) : reason);
        if (fd >= 0)
            ::close(fd);
        ShowMessageId(str::kFileOpenError, MsgButtons::Ok, MsgIcon::Stop);
        return false;
    }
    ReportOpenPermissions(fd);
    ConfigRecord record;
    bool found = FindRecord(file, name, record);
    if (!found && std::ferror(file))
        SetError(error, Reason("cannot read", path, errno));
    std::fclose(file);
    if (!found)
        return false;
    entry = DecodeConfigRecord(record);
    TransformPassword(entry, false);
    return true;
}

namespace {

// The keyring item of the record a save overwrote leaves the keyring when the new record
// does not use it and no other record of the list does.
void ForgetReplacedKeyringItem(int fd, const std::optional<ConfigEntry>& replaced, const ConfigEntry& written) {
    if (!replaced)
        return;
    ConfigEntry before = PlainConfigEntry(*replaced), after = PlainConfigEntry(written);
    std::string records;
    if (EntryPasswordStorage(before) == PasswordStorage::Keyring && !SameKeyringItem(before, after) &&
        ::lseek(fd, 0, SEEK_SET) == 0 && ReadAllFrom(fd, records))
        ForgetKeyringItemUnlessUsed(before, records);
    std::fill(std::begin(before.szPassword), std::end(before.szPassword), '\0');
    std::fill(std::begin(after.szPassword), std::end(after.szPassword), '\0');
}

bool SaveRecord(const ConfigEntry& entry, const SaveTarget& target, std::string* error) {
    SetError(error, {});
    if (const char* field = FirstUnterminatedConfigField(entry)) {
        ShowConfigValueTooLong(field);
        SetError(error, std::string("the ") + field + " is longer than 39 bytes");
        return false;
    }
    CConfigListLock lock(CConfigListLock::Mode::Exclusive);
    ConfigEntry stored = entry;
    bool created = false;
    std::optional<ConfigEntry> replaced;
    std::FILE* file = OpenForSave(stored, target, created, replaced, error);
    if (!file)
        return false;
    TransformPassword(stored, true);
    const long offset = std::ftell(file);
    bool written = offset >= 0 && WriteRecordAt(::fileno(file), offset, stored);
    int failure = errno;
    if (written)
        ForgetReplacedKeyringItem(::fileno(file), replaced, stored);
    if (replaced)
        std::fill(std::begin(replaced->szPassword), std::end(replaced->szPassword), '\0');
    if (std::fclose(file) != 0 && written) {
        failure = errno;
        written = false;
    }
    const std::string path = ListPath();
    if (!written) {
        if (created)
            ::unlink(path.c_str()); // as before the save: no list rather than an empty one
        SetError(error, Reason("cannot write", path, failure));
        ShowMessageId(str::kFileWriteError, MsgButtons::Ok, MsgIcon::Stop);
        return false;
    }
    if (created)
        SyncDirectory(HomeDirectory().string()); // best effort: the record itself is on disk
    return true;
}

} // namespace

bool SaveConfigEntry(const ConfigEntry& entry, std::string* error) {
    return SaveRecord(entry, SaveTarget{}, error);
}

namespace {

// The removed entries' passwords leave the keyring with them (best effort: the list is
// already without them, and a keyring that cannot be reached keeps an orphan, no more).
void ForgetKeyringPasswords(const std::string& bytes, const std::string& name, const std::string& kept) {
    for (size_t at = 0; at + kConfigRecordSize <= bytes.size(); at += kConfigRecordSize) {
        const auto* record = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        if (!ConfigRecordNameMatches(record, name))
            continue;
        ConfigEntry entry = DecodeConfigRecord(record);
        TransformPassword(entry, false);
        ForgetKeyringItemUnlessUsed(entry, kept);
        std::fill(std::begin(entry.szPassword), std::end(entry.szPassword), '\0');
    }
}

} // namespace

bool RemoveConfigEntries(const std::string& name, std::string* error) {
    SetError(error, {});
    CConfigListLock lock(CConfigListLock::Mode::Exclusive);
    const std::string listPath = ListPath();
    std::string reason;
    int listFd = OpenRegularFile(listPath, O_RDONLY, 0, reason);
    if (listFd < 0) {
        SetError(error, reason);
        return false;
    }
    ReportOpenPermissions(listFd);
    struct stat info {};
    if (::fstat(listFd, &info) != 0 || static_cast<std::uint64_t>(info.st_size) > kMaxConfigListSize) {
        const int failure = errno;
        ::close(listFd);
        if (info.st_size > 0) {
            ReportOversizedList(); // rewriting only the part read would lose the rest
            SetError(error, listPath + " is larger than " + std::to_string(kMaxConfigListSize) +
                                " bytes and looks damaged; nothing is removed from it");
        } else {
            SetError(error, Reason("cannot read", listPath, failure));
        }
        return false;
    }
    std::string bytes;
    bool read = ReadAllFrom(listFd, bytes);
    const int failure = errno;
    ::close(listFd);
    if (!read) {
        SetError(error, Reason("cannot read", listPath, failure));
        return false;
    }
    const std::string tempPath = HomePath(kTempListFileName).string();
    const std::string kept = RecordsWithout(bytes, name);
    if (!WriteTempListFile(tempPath, kept, error))
        return false;
    // The new list is complete and on disk; renaming it over the old one replaces the
    // list in one step, so a crash leaves either list in place, never none.
    ConfigFaultPoint("remove.rename");
    if (std::rename(tempPath.c_str(), listPath.c_str()) != 0) {
        SetError(error, Reason("cannot rename " + tempPath + " to", listPath, errno));
        ::unlink(tempPath.c_str());
        return false;
    }
    ConfigFaultPoint("remove.dirsync");
    SyncDirectory(HomeDirectory().string());
    ForgetKeyringPasswords(bytes, name, kept);
    return true;
}

bool AdoptSeedFile(std::string* error) {
    SetError(error, {});
    CConfigListLock lock(CConfigListLock::Mode::Exclusive);
    const std::string listPath = ListPath();
    const std::string seedPath = HomePath(kSeedFileName).string();
    if (FileExists(listPath) || !FileExists(seedPath))
        return true;
    // Adopted, a FIFO or a device would be the list that every later operation refuses.
    if (std::string reason = NotRegularReason(seedPath); !reason.empty()) {
        SetError(error, reason + "; not adopted as the list");
        return false;
    }
    if (std::rename(seedPath.c_str(), listPath.c_str()) != 0) {
        SetError(error, Reason("cannot rename " + seedPath + " to", listPath, errno));
        return false;
    }
    // The adopted seed becomes the list, which holds passwords: owner-only like a list we create.
    ::chmod(listPath.c_str(), 0600);
    return true;
}

ConfigEntry PlainConfigEntry(const ConfigEntry& listed) {
    ConfigEntry plain = listed;
    TransformPassword(plain, false);
    return plain;
}

namespace {

bool SaveRecordWithPassword(ConfigEntry entry, PasswordStorage storage, const SaveTarget& target, std::string* error) {
    auto wipe = [&] { std::fill(std::begin(entry.szPassword), std::end(entry.szPassword), '\0'); };
    if (storage == PasswordStorage::External || ConfigFieldText(entry.szUserName) == kExternalUserName) {
        wipe();
    } else if (storage == PasswordStorage::Keyring) {
        const KeyringResult stored = StoreKeyringPassword(EntryKeyringKey(entry), ConfigFieldText(entry.szPassword));
        wipe();
        if (!stored.Ok()) {
            if (error)
                *error = stored.error;
            return false;
        }
        SetConfigField(entry.szPassword, kKeyringPasswordMarker);
    }
    const bool saved = SaveRecord(entry, target, error);
    wipe();
    return saved;
}

} // namespace

bool SaveConfigEntryWithPassword(ConfigEntry entry, PasswordStorage storage, std::string* error) {
    return SaveRecordWithPassword(entry, storage, SaveTarget{}, error);
}

bool SaveConfigEntryWithPasswordAt(size_t index, ConfigEntry entry, PasswordStorage storage, std::string* error) {
    return SaveRecordWithPassword(entry, storage, SaveTarget{true, index}, error);
}

} // namespace tamrel
