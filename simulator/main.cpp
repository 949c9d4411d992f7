// kelvane-sim: the simulated phone.
#include <cstdio>

int main(int argc, char** argv) {
  std::puts("kelvane-sim: the phone is not built yet");
  return 0;
}
