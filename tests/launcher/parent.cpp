// parent PROGRAM COMMAND_LINE [NEW_NAME]
//
// Does what only a Windows parent can: it gives a program any first argument, and prints all 32
// bits of its exit status. With NEW_NAME the program's file is renamed before it begins to run.
#include <windows.h>

#include <cstdio>

int wmain(int count, wchar_t** arguments) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child{};
  if (!CreateProcessW(arguments[1], arguments[2], nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr,
                      nullptr, &startup, &child)) {
    return 1;
  }
  if (count > 3) MoveFileW(arguments[1], arguments[3]);
  ResumeThread(child.hThread);
  WaitForSingleObject(child.hProcess, INFINITE);

  DWORD status = 0;
  GetExitCodeProcess(child.hProcess, &status);
  std::printf("%lu\n", status);
  return 0;
}
