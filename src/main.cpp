#include "cmd/clean.h"

int main() {
  cmd::Execute();
  return 0;
}
