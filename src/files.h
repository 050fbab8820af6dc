// The system's calls for one patch and for a lookup, as a plain value: a
// table of operations and the context each of them is given. Each platform
// gives its own (files-posix.cc, files-win32.cc); each test makes a fake.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "file_id.h"
#include "map_name.h"
#include "owned.h"

// How far a name got.
enum class reach {
  none,      // nothing there
  blocked,   // a folder on the way may not be searched, or the path is longer than the system takes
  dead_end,  // the entry is there but leads nowhere: a link to nothing or in a loop
  found,
};

enum class entry_kind { regular_file, directory, other /* a FIFO, socket or device */ };

// A handle of the system's, as the seam carries it, closed by the seam
// that gave it.
using os_handle = intptr_t;
struct seam_closer {
  using handle = os_handle;
  static os_handle none() { return -1; }
  bool (*close_handle)(void *context, os_handle value) = nullptr;
  void *context = nullptr;
  bool close(os_handle value) const { return close_handle(context, value); }
};
using seam_handle = owned<seam_closer>;

// The entry a name leads to, reached and held (pinned) without access to its
// data, and what the system tells of it.
struct reached_entry {
  reach reached = reach::none;
  entry_kind kind = entry_kind::other;
  bool writable = false;  // no read-only mark; whether this user may write it, the open tells
  // Its name after every link and alias on the way, where the system tells it.
  std::optional<std::string> own_name;
  file_id id{};
  // What holds it, as long as the entry is kept; none where it could not be
  // held (a Win32 device, which is never opened at all).
  seam_handle pin;
};

// A time as the system keeps it, without overflow for any date it holds.
struct file_time {
  int64_t seconds;
  int64_t nanoseconds;
};

// What tells that a folder changed: a new entry or a removed one changes its
// modification and change times, a replaced folder its identity. read_at is
// when the system was asked, by its own clock, before a listing is read.
struct dir_status {
  file_id id;
  file_time modified;
  file_time changed;
  file_time read_at;
};

// How an open for writing went: refused for want of permission (a
// protected file, a read-only mount), or failed otherwise.
enum class open_outcome { opened, not_permitted, failed };

// How a write at an offset went. The system refuses the offset itself only
// where the handle cannot take one (a pipe, say).
enum class write_outcome { written, bad_offset, failed };

struct file_ops {
  void *context;  // given to each operation: the platform's state, or a test's fake
  // How the names these calls take are written.
  path_syntax paths;
  // Reaches what path leads to and pins it. Links at its end are followed
  // hop by hop, each by its own text, and each entry on the way is held
  // before anything is asked of it: nothing is opened for its data, waited
  // on (a FIFO) or woken (a device). Only what is found stays held.
  reached_entry (*pin)(void *context, std::string_view path);
  // Opens the pinned entry itself for writing, whatever its path leads to
  // by now. Never creates or truncates a file.
  open_outcome (*open_for_writing)(void *context, const reached_entry &entry, seam_handle *file);
  // Writes all size bytes at offset; a short write has failed.
  write_outcome (*write_at)(void *context, os_handle file, uint64_t offset, const void *data, size_t size);
  // Folders, for a lookup without regard to letter case; both null where
  // the system's own lookup ignores case, as Win32's does.
  // A folder's status, following links; found only where it is one.
  reach (*stat_directory)(void *context, std::string_view path, dir_status *status);
  // The names in a folder and its status; false where the listing failed,
  // part way included.
  bool (*list_directory)(void *context, std::string_view path, dir_status *status, std::vector<std::string> *names);
};

file_ops platform_file_ops();
