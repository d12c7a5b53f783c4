// host SCENARIO LIBRARY
//
// Loads the library as an application would, and puts a live pool through the events that can only
// be tested with a process of one's own. A hang is caught by the test runner's time limit.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "Lumivex/Lumivex.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

// Ends the process with _Exit, which runs no exit handlers or static destructors. A failed claim
// therefore gives status 1 even while pool threads are alive, and a forked child reports it to its
// parent the same way.
void check(bool condition, const char* claim) {
  if (condition) return;
  std::fprintf(stderr, "not true: %s\n", claim);
  std::_Exit(1);
}

#ifdef _WIN32
void* load(const char* path) { return LoadLibraryA(path); }
void unload(void* library) { FreeLibrary(static_cast<HMODULE>(library)); }
bool is_loaded(const char* path) { return GetModuleHandleA(path); }
void* symbol(void* library, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}
#else
void* load(const char* path) { return dlopen(path, RTLD_NOW); }
void unload(void* library) { dlclose(library); }
// RTLD_NOLOAD makes dlopen return a handle only if the library is already in the process, so
// asking does not load it.
bool is_loaded(const char* path) { return dlopen(path, RTLD_NOW | RTLD_NOLOAD); }
void* symbol(void* library, const char* name) { return dlsym(library, name); }
#endif

// A bare handle without a destructor. Copies share it, and nothing is unloaded until `close` is
// called, which lets a scenario end with the library still loaded.
class Library {
 public:
  explicit Library(const char* path) : handle_(load(path)) { check(handle_, "the library loads"); }

  void close() const { unload(handle_); }

  template <class Function>
  Function* find(const char* name) const {
    return reinterpret_cast<Function*>(symbol(handle_, name));
  }

  // decltype takes only the signature from the header. The function itself is looked up by name in
  // the loaded library.
  int use_threads(int count) const { return find<decltype(init)>("init")(count); }

  /// Computes a quarter wave of index 2, whose m10 is 2i, often enough for every thread.
  void compute() const {
    constexpr int n = 64;
    const std::vector<double> wavelengths(n, 550);
    const std::vector<LumivexComplex> index(n, 2);
    const LumivexComplex* layer = index.data();
    // 2 * 68.75 / 550 = 1/4 wave, so the phase is pi/2. With cosine 0 and sine 1, m10 is i * 2 * 1
    // = 2i.
    const double thickness = 68.75;
    std::vector<LumivexComplex> m(4 * n);
    find<decltype(calc_M)>("calc_M")(n, 1, wavelengths.data(), &thickness, &layer, &layer, 0,
                                     m.data());
    for (int w = 0; w < n; ++w) {
      // m10 is the third of four planes, so its values are at 2 * 64 = 128 up to 191.
      check(std::abs(m[2 * n + w] - LumivexComplex(0, 2)) < 1e-12, "the result is right");
    }
  }

 private:
  void* handle_;
};

Library load_with_pool(const char* path) {
  const Library library(path);
  check(library.use_threads(4) == 4, "the pool starts");
  // Makes the pool work once, so that the scenarios start from threads that have really been used.
  library.compute();
  return library;
}

void exit_with_pool(const char* path) { load_with_pool(path); }

void exit_while_computing(const char* path) {
  // Static because the detached thread goes on counting after this function has returned. The
  // thread holds its own copy of the library handle for the same reason.
  static std::atomic<int> rounds = 0;
  std::thread([library = load_with_pool(path)] {
    for (;; ++rounds) library.compute();
  }).detach();
  while (rounds < 10) std::this_thread::yield();
}

void unload_with_pool(const char* path) {
  // With a live pool, closing only has to succeed without a crash or a hang. That the library
  // really leaves the process is checked further down, after the pool has been dropped.
  for (int round = 0; round < 10; ++round) load_with_pool(path).close();

  const Library library = load_with_pool(path);
  library.use_threads(1);
  library.close();
  check(!is_loaded(path), "the library can be unloaded");
}

#ifndef _WIN32

template <class Action>
void in_child(Action action) {
  // fork copies only the calling thread, so the child inherits the state of the pool but none of
  // its workers.
  const pid_t child = fork();
  if (child == 0) {
    // A child that hangs is killed by SIGALRM after 20 seconds. Its status is then not 0, and the
    // parent's check fails.
    alarm(20);
    action();
    // Unlike _Exit, this runs exit handlers and static destructors, so the child's way out is
    // tested along with the action.
    std::exit(0);
  }
  int status = -1;
  waitpid(child, &status, 0);
  check(status == 0, "the child ends well");
}

void fork_with_pool(const char* path) {
  const Library library = load_with_pool(path);
  in_child([&] { library.compute(); });
  in_child([&] { library.close(); });
  in_child([&] { check(library.use_threads(1) == 1, "the child can drop the pool"); });
  // What the children did to their copies must not have disturbed the parent's pool.
  library.compute();
}

void restart_in_child(const char* path) {
  const Library library = load_with_pool(path);
  in_child([&] {
    check(library.use_threads(3) == 3, "the child can have a pool of its own");
    library.compute();
  });
}

void run_out_of_memory(const char* path) {
  const Library library = load_with_pool(path);
  // Limits the address space to 2^30 bytes, 1 GiB. It lasts until the process ends, so the pool is
  // started before.
  const rlimit limit{1 << 30, 1 << 30};
  check(setrlimit(RLIMIT_AS, &limit) == 0, "memory can be limited");

  // Scratch for this many layers is asked for, and refused, before any of them is read.
  const LumivexComplex ambient = 1;
  const auto update =
      library.find<decltype(update_koraprops_real_n_simd)>("update_koraprops_real_n_simd");
  check(update(1000, 1 << 30, nullptr, nullptr, nullptr, nullptr, &ambient, nullptr, 0, nullptr,
               true) == -1,
        "a call without memory says so");

  // The stacks of a million threads do not fit into the limit. init must then report a single
  // thread, and computing must still work.
  check(library.use_threads(1'000'000) == 1, "init gives up");
  library.compute();
}

#endif

}  // namespace

int main(int count, char** arguments) {
  const std::map<std::string, void (*)(const char*)> scenarios{
      {"exit", exit_with_pool},
      {"exit_while_computing", exit_while_computing},
      {"unload", unload_with_pool},
#ifndef _WIN32
      {"fork", fork_with_pool},
      {"restart_in_child", restart_in_child},
      {"out_of_memory", run_out_of_memory},
#endif
  };
  check(count == 3, "a scenario and a library are given");
  // `at` throws for an unknown name, so a misspelt scenario fails instead of passing without a
  // test.
  scenarios.at(arguments[1])(arguments[2]);
}
