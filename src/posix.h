// What the POSIX files share: owned descriptors, the interrupts, which the
// report's writes heed, and the folder of the process's own descriptors.
#pragma once

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <iterator>

#include "file_id.h"
#include "owned.h"

struct fd_closer {
  using handle = int;
  static int none() { return -1; }
  bool close(int fd) const { return ::close(fd) == 0; }
};
using owned_fd = owned<fd_closer>;

inline file_id id_of(const struct stat &st) {
  return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

// A descriptor's number as its name in a folder of descriptors.
struct fd_name {
  char text[16] = {};  // zero-filled, so the digits are always followed by a zero byte
  explicit fd_name(int fd) { std::to_chars(text, std::end(text) - 1, fd); }
};

// The signals that interrupt a run.
sigset_t interrupt_signals();
// Whether another interrupt came since the one that stopped the batch.
bool interrupted_again();

// This process's own descriptors as a folder (Linux: /proc/self/fd, proven
// so), held from the first call on; -1 where it cannot be had. An entry
// there opens the file that the descriptor of its number holds.
int own_descriptor_folder();
