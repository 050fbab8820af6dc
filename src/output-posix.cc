// POSIX report output: standard output, written whole whatever interrupts
// come. Where the output can make the tool wait (a pipe, a terminal, a
// socket), its room is looked at before each line, and the writes go through
// a description of the tool's own that never waits: interrupts are held
// while the output is looked at and written, and let in only inside a wait,
// in the same call, so none can come between a look and the wait it decides.
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "interrupts.h"
#include "output.h"
#include "posix.h"
#include "process.h"

namespace {

enum class sink_kind { never_waits, pipe, terminal, other };

struct stdout_state {
  sink_kind kind = sink_kind::never_waits;
  int fd = STDOUT_FILENO;
  bool own = false;            // fd is the tool's own description, which never waits
  size_t page = 4096;          // of a pipe's buffers
  size_t capacity = PIPE_BUF;  // of a pipe
  size_t room = 0;             // taken at once, at the least: as last seen, less what was written since
};

stdout_state the_output;

int64_t now_ms() {
  struct timespec t {};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

class interrupts_held {
public:
  interrupts_held() {
    sigset_t held = interrupt_signals();
    sigprocmask(SIG_BLOCK, &held, &outside_);
  }
  ~interrupts_held() { sigprocmask(SIG_SETMASK, &outside_, nullptr); }
  interrupts_held(const interrupts_held &) = delete;
  interrupts_held &operator=(const interrupts_held &) = delete;
  const sigset_t &outside() const { return outside_; }

private:
  sigset_t outside_;
};

// Waits until the output takes more (or, with for_time, for ms alone), at
// most ms (-1: no limit); interrupts come in only here.
void wait_letting_interrupts_in(const stdout_state &s, int ms, bool for_time, const sigset_t &outside) {
  struct pollfd out = {s.fd, POLLOUT, 0};
#if defined(__linux__)
  struct timespec limit = {ms / 1000, (ms % 1000) * 1000000L};
  ppoll(&out, for_time ? 0 : 1, ms < 0 ? nullptr : &limit, &outside);
#else
  sigset_t held;
  sigprocmask(SIG_SETMASK, &outside, &held);
  poll(&out, for_time ? 0 : 1, ms);
  sigprocmask(SIG_SETMASK, &held, nullptr);
#endif
}

// Bytes its reader has yet to take; -1 where the system does not tell.
long queued(const stdout_state &s) {
  int n = 0;
  if (s.kind == sink_kind::pipe)
    return ioctl(s.fd, FIONREAD, &n) == 0 ? n : -1;
  if (s.kind == sink_kind::terminal)
    return ioctl(s.fd, TIOCOUTQ, &n) == 0 ? n : -1;
  return -1;
}

// What the output takes at once, at the least. One that may be written
// takes a piece of whole lines (a pipe with a free buffer takes PIPE_BUF
// whole); one that fails at once takes all, as it never waits. A pipe also
// takes what its free buffers hold, where the one being read and the last
// one written may be partly used.
size_t room_now(const stdout_state &s) {
  struct pollfd out = {s.fd, POLLOUT, 0};
  if (poll(&out, 1, 0) == 1 && (out.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0)
    return SIZE_MAX;
  size_t room = out.revents != 0 ? PIPE_BUF : 0;
  long in_pipe = s.kind == sink_kind::pipe ? queued(s) : -1;
  if (in_pipe >= 0) {
    size_t used = in_pipe == 0 ? 0 : (static_cast<size_t>(in_pipe) / s.page + 2) * s.page;
    room = std::max(room, s.capacity - std::min(used, s.capacity));
  }
  return room;
}

// Waited for, a line larger than a pipe holds at all goes once the pipe is empty.
bool stdout_room(void *, size_t size, bool wait) {
  stdout_state &s = the_output;
  if (s.room >= size)
    return true;
  interrupts_held held;
  if (wait)
    size = std::min(size, s.kind == sink_kind::pipe ? s.capacity : size_t{PIPE_BUF});
  for (;;) {
    s.room = room_now(s);
    if (s.room >= size || !wait || platform_interrupted())
      return s.room >= size;
    // A pipe with a free buffer may still be too full for a long line: look again shortly.
    wait_letting_interrupts_in(s, s.room > 0 ? 10 : -1, s.room > 0, held.outside());
  }
}

// A write to the shared description may wait: interrupts come in for it.
ssize_t write_some(const stdout_state &s, const char *data, size_t size, const sigset_t &outside) {
  if (s.own)
    return write(s.fd, data, size);
  sigset_t held;
  sigprocmask(SIG_SETMASK, &outside, &held);
  ssize_t n = write(s.fd, data, size);
  int error = errno;
  sigprocmask(SIG_SETMASK, &held, nullptr);
  errno = error;
  return n;
}

// Since when the reader has taken nothing, told by the bytes it leaves queued.
struct stall {
  int64_t since = 0;
  long queued = -1;
};

// Waits until the output may take more; false where the report is to be
// given up instead (interrupts.h says when).
bool wait_for_reader(const stdout_state &s, stall *stalled, bool at_line_end, const sigset_t &outside) {
  int64_t now = now_ms();
  long in_queue = queued(s);
  if (stalled->since == 0 || (in_queue >= 0 && in_queue < stalled->queued))
    *stalled = {now, in_queue};
  bool again = interrupted_again();
  if (!report_goes_on(again, at_line_end && now - stalled->since >= REPORT_STUCK_MS))
    return false;
  // After a further interrupt, the reader is looked at while it is waited on.
  wait_letting_interrupts_in(s, again ? REPORT_STUCK_MS / 10 : -1, false, outside);
  return true;
}

// Writes all of data, waiting while the output is full; false where it
// failed or was given up.
bool write_in_full(const char *data, size_t size, const sigset_t &outside) {
  stdout_state &s = the_output;
  bool at_line_end = true;
  stall stalled;
  while (size > 0) {
    ssize_t n = write_some(s, data, size, outside);
    if (n > 0) {
      data += n;
      size -= static_cast<size_t>(n);
      // Each write may leave the rest of a pipe's buffer unused.
      s.room -= std::min(s.room, static_cast<size_t>(n) + s.page);
      at_line_end = data[-1] == '\n';
      stalled = stall();
      continue;
    }
    // An output that takes nothing has failed; a full one waits, as does an interrupted write.
    if (n == 0 || (errno != EINTR && errno != EAGAIN) || !wait_for_reader(s, &stalled, at_line_end, outside))
      return false;
  }
  return true;
}

// The tool's own description takes what it can at once, and the rest waits;
// the shared one, which may wait inside a write, is given whole lines that
// a pipe takes whole or not at all.
bool stdout_sink(void *, const char *data, size_t size) {
  interrupts_held held;
  for (size_t piece = 0; size > 0; data += piece, size -= piece) {
    piece = the_output.own ? size : whole_lines_within(std::string_view(data, size), PIPE_BUF);
    if (!write_in_full(data, piece, held.outside()))
      return false;
  }
  return true;
}

sink_kind kind_of_stdout(bool terminal) {
  struct stat st {};
  if (fstat(STDOUT_FILENO, &st) != 0 || S_ISREG(st.st_mode) || (S_ISCHR(st.st_mode) && !terminal))
    return sink_kind::never_waits;
  return S_ISFIFO(st.st_mode) ? sink_kind::pipe : terminal ? sink_kind::terminal : sink_kind::other;
}

// The output opened again, as a description of the tool's own that never
// waits: the shared one's flags are every holder's. Where it cannot be
// (a socket; no /proc), the shared one is written.
void open_own_description(stdout_state &s) {
  int folder = own_descriptor_folder();
  int fd = folder == -1 ? -1 : openat(folder, "1", O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd != -1) {
    s.fd = fd;
    s.own = true;
  }
#if defined(F_GETPIPE_SZ)
  int capacity = fcntl(s.fd, F_GETPIPE_SZ);
  if (capacity > 0)  // only a pipe tells one
    s.capacity = static_cast<size_t>(capacity);
#endif
  long page = sysconf(_SC_PAGESIZE);
  s.page = page > 0 ? static_cast<size_t>(page) : s.page;
}

}  // namespace

output platform_stdout() {
  bool terminal = isatty(STDOUT_FILENO) != 0;
  output out = make_output(stdout_sink, nullptr, terminal, false);
  if (the_output.own)
    close(the_output.fd);
  the_output = stdout_state();
  the_output.kind = kind_of_stdout(terminal);
  if (the_output.kind != sink_kind::never_waits) {
    open_own_description(the_output);
    out.room = stdout_room;
  }
  return out;
}

std::optional<file_id> platform_stdout_file() {
  struct stat st;
  if (fstat(STDOUT_FILENO, &st) != 0)
    return std::nullopt;
  return id_of(st);
}
