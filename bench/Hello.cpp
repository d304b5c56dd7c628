// The yardstick of a start: a program that loads the same libraries as vorn and does nothing.
#include <cstdio>

int main() {
  std::puts("hello");
  return 0;
}
