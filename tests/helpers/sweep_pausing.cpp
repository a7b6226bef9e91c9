// Sweeps its working directory exactly as the program does, through the real platform layer,
// but stands still once: right after it has removed the entry whose name is its argument, it
// says "paused" on standard output and waits for a line on standard input. A test changes the
// tree in that moment, so races with another process happen at a fixed point of the walk.
#include <cstdio>
#include <string>

#include "clean/clean.h"
#include "platform/file_system.h"

namespace {

class PausingFileSystem final : public platform::FileSystem {
 public:
  PausingFileSystem(platform::FileSystem& real, std::string trigger) : real_(real), trigger_(std::move(trigger)) {}

  platform::Listing list(const std::string& dir) override { return real_.list(dir); }
  platform::MaybeError queryStatus(const std::string& path) override { return real_.queryStatus(path); }
  platform::MaybeError remove(const std::string& path) override {
    platform::MaybeError outcome = real_.remove(path);
    if (!paused_ && path.substr(path.find_last_of("/\\") + 1) == trigger_) pause();
    return outcome;
  }
  std::string currentDirectory() override { return real_.currentDirectory(); }
  void appendChild(std::string& path, std::string_view name) const override { real_.appendChild(path, name); }

 private:
  void pause() {
    paused_ = true;
    std::fputs("paused\n", stdout);
    std::fflush(stdout);
    for (int c = std::getchar(); c != EOF && c != '\n'; c = std::getchar()) {
    }
  }

  platform::FileSystem& real_;
  const std::string trigger_;
  bool paused_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  platform::SystemFileSystem system(platform::StartFolder::open());
  PausingFileSystem fs(system, argv[1]);
  clean::Uninstall(fs, fs.currentDirectory());
  return 0;
}
