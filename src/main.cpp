#include "cmd/clean.h"
#include "platform/process.h"

int main(int argc, char** argv) {
  platform::prepareProcess();
  cmd::Execute({argc, argv});
  return 0;
}
