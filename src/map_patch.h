// The patch: one byte, 0x2A at offset 4, written in place.
#pragma once

#include <cstdint>
#include <optional>

#include "files.h"
#include "map_lookup.h"
#include "patch_result.h"

constexpr uint64_t PATCH_OFFSET = 4;
constexpr unsigned char PATCH_BYTE = 0x2A;

// What the patches of one run share: the system's calls, the file the
// report goes to (never patched), and the folders listed so far.
struct patch_run {
  file_ops ops;
  std::optional<file_id> report_file;
  folder_listings listings;
};

// Finds, checks, opens, writes and closes; the first step that fails
// decides. The file is pinned when it is found and judged as it is pinned:
// only a regular file whose own name is a map name, after every link and
// alias, is opened for writing, and then as that same file. A name that
// leads to a device is never reached at all.
patch_result patch_map(const map_names &names, patch_run &run);
