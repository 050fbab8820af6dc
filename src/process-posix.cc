// POSIX process: start-up, arguments, the program's path and signals.
#include <fcntl.h>
#include <signal.h>
#if defined(__linux__)
#include <sys/vfs.h>
#endif
#include <unistd.h>

#include <algorithm>

#include "interrupts.h"
#include "posix.h"
#include "process.h"

#ifdef __APPLE__
#include <mach-o/dyld.h>
#endif

namespace {

void claim_standard_streams() {
  int fd;
  do
    fd = open("/", O_RDONLY | O_DIRECTORY);
  while (fd != -1 && fd <= STDERR_FILENO);
  close(fd);  // the first one above the three; -1 where there was none
}

const int INTERRUPTS[] = {SIGINT, SIGTERM, SIGHUP};
volatile sig_atomic_t interrupt_signal = 0;  // the one that stopped the batch
volatile sig_atomic_t interrupted_later = 0;

// The signal's own action ends the process, as its parent's wait then tells.
void end_by_signal(int signal_number) {
  signal(signal_number, SIG_DFL);
  raise(signal_number);
}

// Only notes what came: whether a later one ends the tool depends on the
// report's output, which the report's writes look at (output-posix.cc).
void on_interrupt(int signal_number) {
  interrupt_state state{interrupt_signal != 0, false, false};
  if (respond_to_interrupt(interrupt_kind::request, state) == interrupt_response::stop_batch)
    interrupt_signal = signal_number;
  else
    interrupted_later = 1;
}

void catch_signals() {
  // A reader that quit, or a limit on file size, must cost the write, not the rest of the batch.
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
  // No SA_RESTART: an interrupt hands a write that waits on its output back
  // to the tool, which then looks whether the report is stuck. A file call
  // that an interrupt cuts short (on a network or FUSE file system) fails,
  // and its map is reported as not converted, as it was not. The handler
  // runs with every signal held back, one interrupt at a time, so the first
  // is always the one noted.
  struct sigaction action {};
  action.sa_handler = on_interrupt;
  sigfillset(&action.sa_mask);
  for (int signal_number : INTERRUPTS) {
    struct sigaction old {};
    // nohup and background jobs ignore some of them for the tool: so be it.
    if (sigaction(signal_number, nullptr, &old) == 0 && old.sa_handler != SIG_IGN)
      sigaction(signal_number, &action, nullptr);
  }
}

#if defined(__linux__)
constexpr long PROC_SUPER_MAGIC = 0x9fa0;

// This process's own descriptors as the process file system shows them,
// held once a run: each entry there opens the file that the descriptor of
// its number holds, whatever its path leads to by now. Taken only where the
// folder is that file system and shows a pipe made just now, which no other
// process holds, under its number: an ordinary folder laid out like it (in a
// chroot, say), or another process's, could lead anywhere.
int open_descriptor_folder() {
  owned_fd folder(open("/proc/self/fd", O_PATH | O_DIRECTORY | O_CLOEXEC));
  struct statfs system {};
  int probe[2];
  if (folder.get() == -1 || fstatfs(folder.get(), &system) != 0 || system.f_type != PROC_SUPER_MAGIC ||
      pipe2(probe, O_CLOEXEC) != 0)
    return -1;
  owned_fd read_end(probe[0]), write_end(probe[1]);
  struct stat shown {
  }, held{};
  bool own = fstatat(folder.get(), fd_name(probe[0]).text, &shown, 0) == 0 && fstat(probe[0], &held) == 0 &&
             same_file(id_of(shown), id_of(held));
  return own ? folder.release() : -1;
}
#endif

// Ends the process as the interrupt that stopped the batch ends it.
[[noreturn]] void end_by_interrupt() {
  int signal_number = interrupt_signal;
  end_by_signal(signal_number);
  // raise() returns where the signal cannot end the process after all.
  _exit(128 + signal_number);
}

}  // namespace

void platform_start() {
  claim_standard_streams();
  catch_signals();
}

std::vector<std::string_view> platform_file_arguments(int argc, char **argv) {
  return std::vector<std::string_view>(argv + std::min(argc, 1), argv + argc);
}

std::string platform_program_path(const char *typed) {
#if defined(__linux__)
  std::string path(256, '\0');
  for (;;) {
    ssize_t n = readlink("/proc/self/exe", &path[0], path.size());
    if (n == -1)
      break;
    if (static_cast<size_t>(n) < path.size()) {
      path.resize(static_cast<size_t>(n));
      return path;
    }
    path.resize(path.size() * 2);
  }
#elif defined(__APPLE__)
  uint32_t size = 0;
  _NSGetExecutablePath(nullptr, &size);
  std::string path(size, '\0');
  if (_NSGetExecutablePath(&path[0], &size) == 0) {
    path.resize(path.find('\0'));
    return path;
  }
#endif
  return typed;
}

sigset_t interrupt_signals() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal_number : INTERRUPTS)
    sigaddset(&set, signal_number);
  return set;
}

#if defined(__linux__)
// Kept once had; asked for again while it cannot be had (descriptors may run out for a while).
int own_descriptor_folder() {
  static owned_fd folder;
  if (folder.get() == -1)
    folder = owned_fd(open_descriptor_folder());
  return folder.get();
}
#else
int own_descriptor_folder() { return -1; }
#endif

bool platform_interrupted() { return interrupt_signal != 0; }
bool interrupted_again() { return interrupted_later != 0; }

// A terminal here outlives the tool: nothing waits for a key.
int platform_end_run(output &, std::string_view, int status) {
  if (platform_interrupted())
    end_by_interrupt();
  return status;
}
