#include "clean/removal_rule.h"

#include <gtest/gtest.h>

#include <span>

#include "memory_file_system.h"

namespace {

struct Verdict {
  const char* path;
  const char* extension;
  bool removed;
};

// Paths as the sweep builds them on Windows, where both separators end an element.
const Verdict kWindowsVerdicts[] = {
    {"C:\\game\\engine.log", ".log", true},
    {"C:\\game\\cache\\a.dcache", ".dcache", true},
    {"/game/shaders/x.psolib", ".psolib", true},
    {"C:\\game\\data.bin", ".bin", true},
    {"C:\\game\\stats.csv", ".csv", true},
    {"C:\\game\\save.dat", ".dat", true},
    {"C:\\game\\pack.xpak", ".xpak", true},
    {"C:\\game\\pack.xpakdata", ".xpakdata", true},
    {"C:\\game\\data.BIN", ".BIN", false},
    {"C:\\game\\Game.LOG", ".LOG", false},
    {"C:\\game\\x.Xpak", ".Xpak", false},
    {"C:\\game\\LICENSE", "", true},
    {"C:\\game\\README", "", true},
    {"C:\\game\\a.", ".", false},
    {"C:\\game\\a.log.bak", ".bak", false},
    {"C:\\game\\a.tar.log", ".log", true},
    {"C:\\game\\.log", ".log", true},
    {"C:\\game\\a .log", ".log", true},
    {"C:\\game\\a.xpa", ".xpa", false},
    {"C:\\game\\a.xpakdat", ".xpakdat", false},
    {"C:\\game\\cache.v2\\index", "", true},
    {"/game/cache.v2/index", "", true},
    {"C:\\game\\cache.v2/index", "", true},
    {"C:\\game\\tarnSweep.exe", ".exe", false},
    {"C:\\game\\logs", "", true},
    {"C:\\game\\old.log", ".log", true},
    {"C:index", "", true},  // a colon separates nothing
    {"C:a.log", ".log", true},
    {"", "", true},
    {"C:\\game\\a.txt\\b", "", true},
    {"C:\\game/x\\y", "", true},
};

// Paths on Linux, where a backslash is part of a name.
const Verdict kLinuxVerdicts[] = {
    {"/game/a.txt\\b", ".txt\\b", false},
    {"/game/a\\b.log", ".log", true},
    {"/game/x\\y", "", true},
    {"/game/saves\\slot1.sav", ".sav", false},
    {"/game/saves\\slot1.dat", ".dat", true},
    {"/game/a.log\\", ".log\\", false},
    {"/game/cache.v2/index", "", true},
    {"/game/cache.v2\\index", ".v2\\index", false},
    {"/game/engine.log", ".log", true},
    {"/game/Game.LOG", ".LOG", false},
    {"/game/LICENSE", "", true},
    {"/game/a.", ".", false},
    {"a.txt\\b", ".txt\\b", false},
    {"x\\y", "", true},
    {"", "", true},
};

void checkVerdicts(std::span<const Verdict> verdicts, std::string_view separators) {
  for (const Verdict& v : verdicts) {
    SCOPED_TRACE(v.path);
    EXPECT_EQ(clean::extensionOf(v.path, separators), v.extension);
    EXPECT_EQ(clean::isSelected(v.path, separators), v.removed);
  }
}

TEST(RemovalRule, ExtensionAndVerdictForEachWindowsPath) { checkVerdicts(kWindowsVerdicts, platform::kWindowsPathSeparators); }

TEST(RemovalRule, ExtensionAndVerdictForEachLinuxPath) { checkVerdicts(kLinuxVerdicts, platform::kLinuxPathSeparators); }

TEST(RemovalRule, SelectedFileIsQueriedThenRemovedOthersUntouched) {
  testing_fs::MemoryFileSystem fs;
  fs.addFile("/g/a.log");
  fs.addFile("/g/game.exe");
  EXPECT_FALSE(clean::processFile(fs, "/g/a.log"));
  EXPECT_FALSE(clean::processFile(fs, "/g/game.exe"));
  EXPECT_EQ(fs.log(), (std::vector<std::string>{"status /g/a.log", "remove /g/a.log"}));
  EXPECT_EQ(fs.paths(), (std::vector<std::string>{"/g", "/g/game.exe"}));
}

TEST(RemovalRule, FailedStatusQueryIsReturnedAndNothingRemoved) {
  testing_fs::MemoryFileSystem fs;
  fs.addLink("/g/old.log", "/nowhere");  // dangling
  const platform::MaybeError error = clean::processFile(fs, "/g/old.log");
  ASSERT_TRUE(error);
  EXPECT_EQ(error->path, "/g/old.log");
  EXPECT_EQ(fs.log(), (std::vector<std::string>{"status /g/old.log"}));
  EXPECT_TRUE(fs.exists("/g/old.log"));
}

TEST(RemovalRule, FailedRemovalIsSilent) {
  testing_fs::MemoryFileSystem fs;
  fs.addFile("/g/in-use.log");
  fs.failRemoval("/g/in-use.log");
  EXPECT_FALSE(clean::processFile(fs, "/g/in-use.log"));
  EXPECT_TRUE(fs.exists("/g/in-use.log"));
}

}  // namespace
