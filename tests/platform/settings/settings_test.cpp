// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/settings/settings.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

#include "tests/support/permission_checks.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::PermissionChecks;

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each test gets its own XDG_CONFIG_HOME, so nothing touches the real store, and a fresh
// one, so a run of the same tests from another build or checkout never shares it.
class Settings : public testing::Test {
  protected:
    void SetUp() override {
        dir = fs::path(scratch.path()) / "config";
        fs::create_directories(dir);
        const char* old = std::getenv("XDG_CONFIG_HOME");
        saved = old ? std::optional<std::string>(old) : std::nullopt;
        setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    }
    void TearDown() override {
        if (saved)
            setenv("XDG_CONFIG_HOME", saved->c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
    }
    testsupport::ScratchDir scratch{"orb-settings-"};
    fs::path dir;
    std::optional<std::string> saved;
};

TEST_F(Settings, MissingKeyReadsEmptyOrTheDefault) {
    EXPECT_EQ(settings::GetSetting("KEL", "loc", "view"), "");
    EXPECT_EQ(settings::GetSetting("KEL", "loc", "view", "fallback"), "fallback");
    EXPECT_FALSE(fs::exists(dir / "orb" / "settings.ini")); // reading writes nothing
}

TEST_F(Settings, SavedValuesReadBackPerApplicationSectionAndKey) {
    ASSERT_TRUE(settings::SaveSetting("KEL", "loc", "view", "/usr/bin/viewer"));
    ASSERT_TRUE(settings::SaveSetting("KEL", "loc", "tmp", "/tmp/orb/"));
    ASSERT_TRUE(settings::SaveSetting("ORB", "loc", "view", "other"));
    EXPECT_EQ(settings::GetSetting("KEL", "loc", "view"), "/usr/bin/viewer");
    EXPECT_EQ(settings::GetSetting("KEL", "loc", "tmp"), "/tmp/orb/");
    EXPECT_EQ(settings::GetSetting("ORB", "loc", "view"), "other");
    EXPECT_EQ(settings::GetSetting("KEL", "other", "view"), "");
    ASSERT_TRUE(settings::SaveSetting("KEL", "loc", "view", ""));
    EXPECT_EQ(settings::GetSetting("KEL", "loc", "view", "x"), "");
}

TEST_F(Settings, NamesIgnoreCaseAndValuesKeepThemAndTheirBytes) {
    const std::string path = "/home/J\xc3\xb6rg/My Programs;x=1,\"q\"/pdf reader";
    ASSERT_TRUE(settings::SaveSetting("KEL", "Loc", "PDF", path));
    EXPECT_EQ(settings::GetSetting("kel", "LOC", "pdf"), path);
    ASSERT_TRUE(settings::SaveSetting("a/b", "c\\d", "e", "v"));
    EXPECT_EQ(settings::GetSetting("a/b", "c\\d", "e"), "v");
    EXPECT_EQ(settings::GetSetting("a", "b", "e"), ""); // a '/' in a name opens no other group
}

TEST_F(Settings, OneIniFileUnderTheXdgConfigDirectory) {
    ASSERT_TRUE(settings::SaveSetting("KEL", "loc", "zip", "/usr/bin/unzip"));
    EXPECT_EQ(settings::SettingsFile(), (dir / "orb" / "settings.ini").string());
    std::ifstream in(dir / "orb" / "settings.ini");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("/usr/bin/unzip"), std::string::npos) << text;
}

TEST_F(Settings, UnwritableStoreReportsFailure) {
    fs::create_directories(dir / "orb" / "settings.ini"); // a directory where the file goes
    EXPECT_FALSE(settings::SaveSetting("KEL", "loc", "view", "x"));
    EXPECT_EQ(settings::GetSetting("KEL", "loc", "view"), "");
}

// A store that cannot be written says why, in the system's words, and keeps what it had: the
// new text goes beside the old file and replaces it only when it is all there.
TEST_F(Settings, AFailedWriteGivesTheSystemsReasonAndKeepsTheOldFile) {
    ASSERT_EQ(settings::SaveSettings({{"KEL", "loc", "view", "/usr/bin/old"}}), "");
    const fs::path file = dir / "orb" / "settings.ini";
    const std::string before = readAll(file);
    const std::vector<services::SettingValue> batch = {
        {"KEL", "loc", "view", "/usr/bin/new"},
        {"ORB", "loc", "tmp", "/home/reader/" + std::string(200, 'x')},
    };
    struct Case {
        const char* name;
        std::function<void()> fail, restore;
        const char* reason;
    };
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const Case cases[] = {
        // As a full disk does: the write stops part way.
        {"file_size_limit",
         [&] {
             ::signal(SIGXFSZ, SIG_IGN);
             struct rlimit small = saved;
             small.rlim_cur = 100;
             ::setrlimit(RLIMIT_FSIZE, &small);
         },
         [&] { ::setrlimit(RLIMIT_FSIZE, &saved); }, "File too large"},
        {"read_only_folder", [&] { ::chmod((dir / "orb").c_str(), 0555); },
         [&] { ::chmod((dir / "orb").c_str(), 0755); }, "Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string reason;
        {
            PermissionChecks checks; // root, too, is held to the folder's bits
            c.fail();
            reason = settings::SaveSettings(batch);
            c.restore();
        }
        EXPECT_EQ(reason, c.reason);
        EXPECT_EQ(readAll(file), before);
        EXPECT_EQ(std::distance(fs::directory_iterator(dir / "orb"), {}), 1); // nothing left over
        EXPECT_EQ(settings::GetSetting("KEL", "loc", "view"), "/usr/bin/old");
    }
    // Written whole once it can be.
    ASSERT_EQ(settings::SaveSettings(batch), "");
    EXPECT_EQ(settings::GetSetting("KEL", "loc", "view"), "/usr/bin/new");
    EXPECT_EQ(settings::GetSetting("ORB", "loc", "tmp"), batch[1].value);
}

} // namespace
