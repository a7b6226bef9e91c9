// Sweeps its working directory exactly as the program does, through the real platform layer,
// but stands still once: right after it has removed (or tried to remove) the file whose name is its argument, it
// says "paused" on standard output and waits for a line on standard input. A test changes the
// tree in that moment, so races with another process happen at a fixed point of the walk.
#include <cstdio>
#include <string>

#include "clean/clean.h"
#include "platform/walk/folder_stack.h"

namespace {

class PausingFolderStack final : public platform::FolderStack {
 public:
  PausingFolderStack(platform::FolderStack& real, std::string trigger) : real_(real), trigger_(std::move(trigger)) {}

  std::size_t depth() const override { return real_.depth(); }
  platform::Listing list() override { return real_.list(); }
  platform::Entered enter(std::string_view name) override { return real_.enter(name); }
  platform::MaybeFailure removeIfReachable(std::string_view name) override {
    platform::MaybeFailure outcome = real_.removeIfReachable(name);
    if (!paused_ && name == trigger_) pause();
    return outcome;
  }
  void leave() override { real_.leave(); }
  platform::MaybeFailure leaveAndRemove() override { return real_.leaveAndRemove(); }
  bool isWorkingDirectory() override { return real_.isWorkingDirectory(); }

 private:
  void pause() {
    paused_ = true;
    std::fputs("paused\n", stdout);
    std::fflush(stdout);
    for (int c = std::getchar(); c != EOF && c != '\n'; c = std::getchar()) {
    }
  }

  platform::FolderStack& real_;
  const std::string trigger_;
  bool paused_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const platform::ProcessFacts facts = platform::processFacts();
  platform::SystemFolderStack system(platform::StartFolder::open(facts), facts);
  PausingFolderStack folders(system, argv[1]);
  clean::Uninstall(folders);
  return 0;
}
