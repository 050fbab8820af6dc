// Finding the file a working name stands for, on file systems that
// distinguish letter case as well as on those that do not.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "files.h"
#include "map_name.h"

// One folder as it was listed, its names in order of their upper case.
struct directory_index {
  dir_status status;
  std::vector<std::string> names;
};

// The folders a run has listed, each by its identity, however it was
// reached: each serves every later name for as long as its status is
// unchanged, and a run holds one listing per folder.
using folder_listings = std::map<std::pair<uint64_t, uint64_t>, directory_index>;

// The name as typed comes first, then the working name: where names ignore
// case either finds the file, and a folder that tells case apart (Windows
// can have them) finds exactly the file typed. Where the system can list
// folders (it tells case apart), a match without regard to case comes next,
// component by component. A component that matches more than one entry,
// none exactly, finds nothing; so does a folder that cannot be listed. A
// link that leads nowhere is not found, and costs about what a missing name
// costs. A folder that may not be searched hides every name in it. What is
// found is left pinned in *found.
bool find_file(const map_names &names, const file_ops &ops, folder_listings &listings, reached_entry *found);
