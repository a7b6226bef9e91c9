// What only the Windows layer can get wrong: it hands names to the system as counted texts,
// whose length is a 16-bit count of bytes. This program runs in a folder of its own,
// "system-folder-stack/start" (ctest makes it; "system-folder-stack-as-on-windows/start" when
// built to take the Windows layer's own paths under Wine), and refuses to run anywhere else.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/walk/folder_stack.h"
#include "stack_facts.h"

namespace {

namespace fs = std::filesystem;

bool standsInItsOwnFolder() {
  std::error_code failed;
  const fs::path start = fs::current_path(failed);
  return !failed && start.filename() == "start" && start.parent_path().filename() == testing_fs::ownFolderName("system-folder-stack");
}

// A name of 32,768 units counted in 16 bits is the empty name, the folder itself; one of 32,769
// units is its first unit alone. Each is refused and reaches neither.
TEST(SystemFolderStack, ANameTooLongToBeCountedIsRefusedNeverCut) {
  ASSERT_TRUE(standsInItsOwnFolder()) << "run only in " << testing_fs::ownFolderName("system-folder-stack") << "/start, as ctest does";
  std::error_code failed;
  for (const fs::directory_entry& entry : fs::directory_iterator(fs::current_path())) fs::remove_all(entry.path(), failed);
  fs::create_directory("a");
  const platform::ProcessFacts facts = testing_fs::stackFacts();
  platform::SystemFolderStack stack(platform::StartFolder::open(facts), facts);
  ASSERT_EQ(stack.depth(), 1u);
  for (const std::size_t units : {32768u, 32769u}) {
    const std::string name = "a" + std::string(units - 1, 'b');
    EXPECT_TRUE(stack.removeIfReachable(name).has_value()) << units << " units";
    EXPECT_EQ(stack.enter(name), platform::Entered::notAFolder) << units << " units";
    EXPECT_EQ(stack.depth(), 1u) << units << " units";
  }
  EXPECT_TRUE(fs::is_directory("a"));
  EXPECT_TRUE(fs::is_directory(fs::current_path()));
}

}  // namespace
