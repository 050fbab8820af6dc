#include "map_patch.h"

namespace {

// Why the pinned entry is not to be opened for writing, if it is not.
std::optional<patch_result> refusal(const reached_entry &entry, const patch_run &run) {
  bool map = entry.own_name && is_map_file_name(*entry.own_name, run.ops.paths);
  // A directory, FIFO or device is never opened: opening one can block or
  // act. Nor is what could not be held, a file whose own name is no map or
  // cannot be told (a link or alias to another file is refused before the
  // file's permissions count, so the verdict is the same whoever runs the
  // tool), nor the report's own file, whatever its name.
  if (entry.kind != entry_kind::regular_file || !map || (run.report_file && same_file(*run.report_file, entry.id)))
    return patch_result::open_failed;
  if (!entry.writable)
    return patch_result::not_writable;
  return std::nullopt;
}

patch_result write_patch(const file_ops &ops, const reached_entry &entry) {
  seam_handle file;
  switch (ops.open_for_writing(ops.context, entry, &file)) {
  case open_outcome::opened:
    break;
  case open_outcome::not_permitted:
    return patch_result::not_writable;
  case open_outcome::failed:
    return patch_result::open_failed;
  }
  patch_result result = patch_result::write_failed;
  switch (ops.write_at(ops.context, file.get(), PATCH_OFFSET, &PATCH_BYTE, 1)) {
  case write_outcome::written:
    result = patch_result::patched;
    break;
  case write_outcome::bad_offset:
    result = patch_result::seek_failed;
    break;
  case write_outcome::failed:
    break;
  }
  // A failing close after the write means the byte may not have reached the file.
  if (!file.close() && result == patch_result::patched)
    result = patch_result::write_failed;
  return result;
}

}  // namespace

patch_result patch_map(const map_names &names, patch_run &run) {
  if (names_a_device(names.working, run.ops.paths))
    return patch_result::open_failed;  // opening one can block or act
  reached_entry entry;
  if (!find_file(names, run.ops, run.listings, &entry))
    return patch_result::not_found;
  std::optional<patch_result> refused = refusal(entry, run);
  return refused ? *refused : write_patch(run.ops, entry);
}
