// An in-memory file system behind the platform seam. Each entry says what
// the system would tell of it, and any one call can be made to fail.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "map_patch.h"

// The one vocabulary of faults: the call that fails, or how.
enum class fault { none, pin, open, open_not_permitted, bad_offset, write, close, listing, memory };

struct fake_entry {
  std::string data;
  bool read_only = false;
  entry_kind kind = entry_kind::regular_file;
  // The name the system tells of the file itself, where it is not the path
  // it is found by (a link's target, a short name); none where it tells none.
  std::optional<std::string> own_name;
  bool name_untold = false;
  bool leads_nowhere = false;  // a link to nothing: the entry is there, what it leads to is not
};

struct fake_fs {
  std::map<std::string, fake_entry> files;  // by path; directories are implied by paths
  bool names_differ_by_case = true;
  fault failing = fault::none;
  int pins = 0;                     // entries asked for
  int opens = 0;                    // opened for writing
  int held = 0;                     // handles open now
  std::vector<std::string> listed;  // directories read, in order
  std::string interrupt_at;         // an interrupt comes while this file is written
  std::string report_to;            // the file the report goes to
  std::string unsearchable;         // a folder that may be listed but not searched
  bool coarse_clock = false;        // a directory's times never show a change: whole seconds, all the same
  file_time now{1'000'000, 0};      // the clock, as a listing reads it: long after any directory's times
  bool mtime_restored = false;      // only a directory's change time shows a change, as after tar sets it back
  bool interrupted = false;
};

// The one fake the tests act on; reset between tests.
fake_fs &fake();
void reset_fake();
// A fresh run on the fake: where names ignore case, it lists no folder.
patch_run fake_run();
