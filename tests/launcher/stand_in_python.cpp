// Stands in for python.exe: tells how it was started, and ends with the status in EXIT_STATUS.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace {

void print_utf8_line(const wchar_t* text) {
  char utf8[4096];
  WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, nullptr, nullptr);
  std::puts(utf8);
}

}  // namespace

int main() {
  wchar_t directory[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, directory);
  print_utf8_line(GetCommandLineW());
  print_utf8_line(directory);

  for (int c; (c = std::getchar()) != EOF;) std::fputc(c, stderr);

  const char* status = std::getenv("EXIT_STATUS");
  return status ? static_cast<int>(std::strtoul(status, nullptr, 10)) : 0;
}
