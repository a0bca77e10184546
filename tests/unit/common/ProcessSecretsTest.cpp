// A process holding passwords: no core file of it, and a password variable taken out of
// its environment, its characters overwritten where the block stays mapped.
#include "common/ProcessSecrets.h"
#include "common/SecretFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tamrel::test {
namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

TEST(ProcessSecrets, AProcessHoldingSecretsIsNotDumpable) {
    if (kSanitized)
        GTEST_SKIP() << "sanitizer builds stay dumpable: the leak check attaches with ptrace";
    // In a child: the test process itself stays as it is.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        MakeProcessUndumpable();
        _exit(prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) == 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(ProcessSecrets, ASecretVariableIsTakenAndItsTextOverwritten) {
    ASSERT_EQ(setenv("TAMREL_TEST_SECRET", "s3cret-value", 1), 0);
    char* block = std::getenv("TAMREL_TEST_SECRET");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(TakeSecretVariable("TAMREL_TEST_SECRET"), "s3cret-value");
    EXPECT_EQ(std::getenv("TAMREL_TEST_SECRET"), nullptr);
    EXPECT_NE(std::strncmp(block, "s3cret", 6), 0);
    EXPECT_EQ(block[0], '\0');
    EXPECT_EQ(TakeSecretVariable("TAMREL_TEST_SECRET"), "");
}

// The first line of a secret file; what a file others may read looks like.
TEST(SecretFile, FirstLineModeAndFailures) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tamrel-secret-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    struct Case {
        const char* name;
        const char* content;
        mode_t mode;
        bool ok;
        const char* secret;
        const char* looseMode;
    };
    const Case cases[] = {{"private", "PW_ONE\nsecond line\n", 0600, true, "PW_ONE", ""},
                          {"crlf", "PW_TWO\r\n", 0400, true, "PW_TWO", ""},
                          {"shared", "PW_THREE", 0644, true, "PW_THREE", "0644"},
                          {"blank", "\nPW_FOUR\n", 0600, false, "", ""}};
    for (const Case& c : cases) {
        const std::filesystem::path path = dir / c.name;
        std::ofstream(path, std::ios::binary) << c.content;
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        std::string secret;
        SecretFileRead read = ReadSecretFile(path.string(), secret);
        EXPECT_EQ(read.ok, c.ok) << c.name << ": " << read.error;
        EXPECT_EQ(secret, c.secret) << c.name;
        EXPECT_EQ(read.looseMode, c.looseMode) << c.name;
    }
    std::string secret;
    EXPECT_EQ(ReadSecretFile((dir / "missing").string(), secret).failure, SecretFileRead::Failure::Open);
    EXPECT_EQ(ReadSecretFile(dir.string(), secret).failure, SecretFileRead::Failure::NotRegular);
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace tamrel::test
