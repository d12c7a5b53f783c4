// The Windows program that starts the application with the interpreter that ships beside it.
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

namespace {

constexpr int failure = 1;

/// The longest path that Windows can hold, with its terminator.
constexpr DWORD path_capacity = 32768;

struct HandleCloser {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using OwnedHandle = std::unique_ptr<void, HandleCloser>;

/// Writes the line for a system call that has just failed, and returns the exit status.
int report_failure(const char* action) {
  const DWORD error = GetLastError();
  std::fprintf(stderr, "Failed to %s. Error: %lu\n", action, error);
  std::fflush(stderr);
  return failure;
}

/// The path by which the launcher was started; nothing if the command line cannot be split.
std::optional<std::wstring> first_argument() {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!arguments) return std::nullopt;
  std::wstring first = arguments[0];
  LocalFree(arguments);
  return first;
}

/// The path from which the system loaded the launcher; empty if it is not known.
std::wstring module_path() {
  std::wstring path(path_capacity, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), path_capacity));
  return path;
}

/// Drops the `\\?\` prefix, which is not valid in a working directory.
std::wstring ordinary_spelling(const std::wstring& path) {
  if (path.starts_with(LR"(\\?\UNC\)")) return LR"(\\)" + path.substr(8);
  if (path.starts_with(LR"(\\?\)")) return path.substr(4);
  return path;
}

/// The absolute path of an existing file with every link resolved. A directory does not count:
/// one that happens to bear the launcher's bare name must not be mistaken for it.
std::optional<std::wstring> canonical_file(const std::wstring& path) {
  const HANDLE file =
      CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  const OwnedHandle owner(file);

  std::wstring resolved(path_capacity, L'\0');
  const DWORD length = GetFinalPathNameByHandleW(file, resolved.data(), path_capacity, 0);
  if (length == 0 || length >= path_capacity) return std::nullopt;
  resolved.resize(length);
  return ordinary_spelling(resolved);
}

/// Runs the application from `directory`, which ends in a separator, and returns its exit code.
int run_application(const std::wstring& directory) {
  std::wstring command_line = L'"' + directory + L"python.exe\" -m Apps.Quillon.main";

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);

  PROCESS_INFORMATION started{};
  if (!CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                      nullptr, directory.c_str(), &startup, &started)) {
    return report_failure("create process");
  }
  const OwnedHandle thread(started.hThread);
  const OwnedHandle process(started.hProcess);

  WaitForSingleObject(process.get(), INFINITE);
  DWORD exit_code = 0;
  if (!GetExitCodeProcess(process.get(), &exit_code)) return report_failure("get exit code");
  return static_cast<int>(exit_code);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  const auto started_as = first_argument();
  if (!started_as) return failure;

  // A bare name that the shell found on the search path names no file in the current directory.
  auto launcher = canonical_file(*started_as);
  if (!launcher) launcher = canonical_file(module_path());
  if (!launcher) return report_failure("resolve launcher path");

  return run_application(launcher->substr(0, launcher->rfind(L'\\') + 1));
}
