#pragma once
// The fixture of the keyring cases: a home of its own with a sandbox, the built tamrel-config
// run in it (every run checked for printed passwords), and the keyring's items as the
// program's own keyring code reads them for this home's list.
#include "CliRunner.h"
#include "OutputForms.h"

#include "config/ConfigKeyring.h"
#include "db/sandbox/SandboxApi.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

namespace tamrel::test {

inline const std::string kSysPassword = "change_on_install";
inline const std::string kRotated = "Rotated_Secret_83";
using Env = std::vector<std::pair<std::string, std::string>>;

class CliKeyringTest : public ::testing::Test {
protected:
    CliKeyringTest() : m_home(true) {
        std::string error;
        EXPECT_TRUE(sandbox::EnsureSandbox(&error)) << error;
    }
    void SetUp() override {
        std::string why;
        ASSERT_TRUE(KeyringAvailable(&why)) << "the harness's keyring does not answer: " << why;
    }
    // Every run is checked for the secrets it must never print.
    CliResult Run(std::vector<std::string> args, Env env = {}) {
        CliResult r = RunCli(std::move(args), std::move(env));
        for (const std::string& secret : {kSysPassword, kRotated})
            EXPECT_EQ(r.All().find(secret), std::string::npos) << "a password in the output:\n" << r.All();
        return r;
    }
    CliResult Install(const std::string& service, std::vector<std::string> extra = {}, Env env = {}) {
        std::vector<std::string> args = {"install", "--yes",
                                         "--quiet", "--service",
                                         service,   "--default-tablespace",
                                         "USERS",   "--temporary-tablespace",
                                         "TEMP"};
        args.insert(args.end(), extra.begin(), extra.end());
        if (env.empty())
            env = {{"TAMREL_DBA_PASSWORD", kSysPassword}};
        return Run(args, std::move(env));
    }
    std::string StorageOf(const std::string& service) {
        OrderedJson list = ParseJsonOutput(Run({"list", "--json"}).out);
        for (const auto& database : list["databases"])
            if (database["service"] == service)
                return database["passwordStorage"];
        return "not listed";
    }
    std::string StateOf(const std::string& service, Env env = {}) {
        CliResult r = Run({"status", service, "--json"}, std::move(env));
        OrderedJson status = ParseJsonOutput(r.out);
        if (status.is_discarded() || status["databases"].empty())
            return "no status: " + r.All();
        const auto& database = status["databases"][0];
        return database["state"].get<std::string>() + "|" +
               (database["reason"].is_string() ? database["reason"].get<std::string>() : std::string());
    }
    static std::string KeyringPassword(const std::string& service, const std::string& user) {
        std::string password;
        return LookupKeyringPassword(ConfigKeyringKey(service, user), password).Ok() ? password : "<none>";
    }

    CTempHome m_home;
};

} // namespace tamrel::test
