#include "clean/removal_rule.h"

#include <gtest/gtest.h>

namespace {

struct Verdict {
  const char* name;
  const char* extension;
  bool removed;
};

// Names as a folder's listing gives them. Only the last dot counts; a backslash, a colon or a
// space is part of a name (Linux names may hold a backslash; Windows lists none).
const Verdict kVerdicts[] = {
    {"engine.log", ".log", true},
    {"a.dcache", ".dcache", true},
    {"x.psolib", ".psolib", true},
    {"data.bin", ".bin", true},
    {"stats.csv", ".csv", true},
    {"save.dat", ".dat", true},
    {"pack.xpak", ".xpak", true},
    {"pack.xpakdata", ".xpakdata", true},
    {"data.BIN", ".BIN", false},
    {"Game.LOG", ".LOG", false},
    {"x.Xpak", ".Xpak", false},
    {"LICENSE", "", true},
    {"README", "", true},
    {"a.", ".", false},
    {"a.log.bak", ".bak", false},
    {"a.tar.log", ".log", true},
    {".log", ".log", true},
    {"a .log", ".log", true},
    {"a.xpa", ".xpa", false},
    {"a.xpakdat", ".xpakdat", false},
    {"index", "", true},
    {"tarnSweep.exe", ".exe", false},
    {"logs", "", true},
    {"C:a.log", ".log", true},
    {"a.txt\\b", ".txt\\b", false},
    {"a\\b.log", ".log", true},
    {"x\\y", "", true},
    {"saves\\slot1.sav", ".sav", false},
    {"a.log\\", ".log\\", false},
    {"cache.v2\\index", ".v2\\index", false},
};

// The extension runs from the last dot to the end, dot included, so "a.tar.log" gives ".log" and
// "cache.v2\\index" gives ".v2\\index". Selection compares it exactly, case included: "data.bin"
// goes and "data.BIN" stays. A name without a dot has an empty extension and is selected, while
// "a." has the extension "." and is kept.
TEST(RemovalRule, ExtensionAndVerdictForEachName) {
  for (const Verdict& v : kVerdicts) {
    SCOPED_TRACE(v.name);
    EXPECT_EQ(clean::extensionOf(v.name), v.extension);
    EXPECT_EQ(clean::isSelected(v.name), v.removed);
  }
}

}  // namespace
