// POSIX report output: standard output, written whole whatever interrupts
// come, in pieces of whole lines that a pipe takes whole or not at all.
#include <limits.h>
#include <poll.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "interrupts.h"
#include "posix.h"
#include "process.h"

namespace {

int64_t now_ms() {
  struct timespec t {};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Whether the output, which has taken nothing since `stalled`, takes nothing
// until REPORT_STUCK_MS after it either: a terminal paused with Ctrl-S, a
// pipe that nobody reads. One that reads, however slowly, is not stuck.
bool output_stuck(int fd, int64_t stalled) {
  struct pollfd out = {fd, POLLOUT, 0};
  for (int64_t left; (left = stalled + REPORT_STUCK_MS - now_ms()) > 0;)
    if (poll(&out, 1, static_cast<int>(left)) > 0)
      return false;
  return true;
}

// Writes all of data to fd, whatever interrupts come. Once another
// interrupt has come since the one that stopped the batch, the output is
// not waited on for ever: where it is stuck, that interrupt ends the tool.
bool write_all(int fd, const char *data, size_t size) {
  int64_t stalled = 0;  // since when the output has taken nothing; 0 while it takes
  while (size > 0) {
    if (interrupted_again()) {
      stalled = stalled != 0 ? stalled : now_ms();
      interrupt_state state{true, output_stuck(fd, stalled), false};
      if (respond_to_interrupt(interrupt_kind::request, state) == interrupt_response::end_now)
        end_by_interrupt();
    }
    ssize_t n = write(fd, data, size);
    if (n > 0) {
      data += n;
      size -= static_cast<size_t>(n);
      stalled = 0;
      continue;
    }
    // An output that takes nothing has failed; a full one waits, as does an
    // interrupted write.
    if (n == 0 || (errno != EINTR && errno != EAGAIN))
      return false;
    stalled = stalled != 0 ? stalled : now_ms();
    struct pollfd out = {fd, POLLOUT, 0};
    if (errno == EAGAIN && !interrupted_again())
      poll(&out, 1, -1);  // a non-blocking output that is full: until it takes more, or an interrupt comes
  }
  return true;
}

bool stdout_sink(void *, const char *data, size_t size) {
  for (size_t piece = 0; size > 0; data += piece, size -= piece) {
    piece = whole_lines_within(std::string_view(data, size), PIPE_BUF);
    if (!write_all(STDOUT_FILENO, data, piece))
      return false;
  }
  return true;
}

}  // namespace

output platform_stdout() { return make_output(stdout_sink, nullptr, isatty(STDOUT_FILENO) != 0, false); }

std::optional<file_id> platform_stdout_file() {
  struct stat st;
  if (fstat(STDOUT_FILENO, &st) != 0)
    return std::nullopt;
  return file_id{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}
