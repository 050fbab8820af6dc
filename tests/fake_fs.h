// An in-memory file system behind the seam: it answers from its entries and
// records what was asked of it, and any one call can be made to fail. What
// a test needs beyond that, it makes from these operations itself.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "map_patch.h"

// The call that fails, or how.
enum class fault { none, pin, open, open_not_permitted, bad_offset, write, close, listing };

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
  std::map<std::string, fake_entry> files;  // by path; folders are implied by paths
  path_syntax paths = path_syntax::posix;
  bool names_differ_by_case = true;  // where not, no folder is listed
  fault failing = fault::none;
  file_time now{1'000'000, 0};  // the clock, as a folder's status reads it: long after any folder's times
  // What was asked.
  int pins = 0;                      // entries asked for
  int opens = 0;                     // opened for writing
  int held = 0;                      // handles open now
  std::vector<std::string> listed;   // folders read, in order
  std::vector<std::string> written;  // files written, in order
  std::vector<std::string> handles;  // the stored path behind each handle given

  file_ops ops();
  // A run on this fake; report_to names the file the report goes to.
  patch_run run(const std::string &report_to = "");
};
