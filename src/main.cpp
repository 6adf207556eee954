// bomp: the game in its window, or a headless run driven by an input script.
#include <cstdio>

int main() {
  std::puts("bomp: not yet playable");
  return 0;
}
