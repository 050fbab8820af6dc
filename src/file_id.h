// A file's identity, as the seam, the report's output and the platform
// files tell it and compare it.
#pragma once

#include <cstdint>

// Which file an entry is, however it was reached: device and inode (POSIX),
// volume serial number and file index (Win32).
struct file_id {
  uint64_t volume;
  uint64_t index;
  bool volume_known = true;
};

// Where a volume cannot be told, the index alone decides: a false match can
// only refuse a map, never let another file through.
inline bool same_file(const file_id &a, const file_id &b) {
  return a.index == b.index && (a.volume == b.volume || !a.volume_known || !b.volume_known);
}
