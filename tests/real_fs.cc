#include "real_fs.h"

#include <fstream>
#include <iterator>
#include <random>

namespace {

std::filesystem::path unique_temp_path() {
  std::random_device seed;
  return std::filesystem::temp_directory_path() / ("o2z-test-" + std::to_string(seed()));
}

}  // namespace

// A folder of its own: one that exists already belongs to another test.
scratch_dir::scratch_dir() : path(unique_temp_path()) {
  while (!std::filesystem::create_directory(path))
    path = unique_temp_path();
}

scratch_dir::~scratch_dir() {
  std::error_code ignored;
  std::filesystem::permissions(path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path, ignored);
}

void write_file(const std::string &path, const std::string &data) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << data;
}

std::string read_file(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void remove_write_bits(const std::string &path) {
  std::filesystem::permissions(path,
                               std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                   std::filesystem::perms::others_write,
                               std::filesystem::perm_options::remove);
}

namespace {

real_calls the_calls;
const file_ops SYSTEM = platform_file_ops();
seam_closer system_closer;  // how the system's handles are closed

bool close_counted(void *, os_handle handle) {
  --the_calls.held;
  return system_closer.close(handle);
}

// The system's handle, now closed through close_counted.
seam_handle counted(seam_handle system) {
  if (!system.valid())
    return system;
  ++the_calls.held;
  system_closer = system.how_closed();
  return seam_handle(system.release(), {close_counted, nullptr});
}

reached_entry pin(void *, std::string_view path) {
  reached_entry entry = SYSTEM.pin(SYSTEM.context, path);
  entry.pin = counted(std::move(entry.pin));
  if (the_calls.after_pin && path == the_calls.map)
    the_calls.after_pin(std::string(path));
  return entry;
}

open_outcome open_for_writing(void *, const reached_entry &entry, seam_handle *file) {
  open_outcome opened = SYSTEM.open_for_writing(SYSTEM.context, entry, file);
  the_calls.opens += opened == open_outcome::opened ? 1 : 0;
  *file = counted(std::move(*file));
  return opened;
}

write_outcome write_at(void *, os_handle file, uint64_t offset, const void *data, size_t size) {
  return SYSTEM.write_at(SYSTEM.context, file, offset, data, size);
}

reach stat_directory(void *, std::string_view path, dir_status *status) {
  return SYSTEM.stat_directory(SYSTEM.context, path, status);
}

bool list_directory(void *, std::string_view path, dir_status *status, std::vector<std::string> *names) {
  ++the_calls.listings;
  return SYSTEM.list_directory(SYSTEM.context, path, status, names);
}

}  // namespace

real_calls &real() { return the_calls; }

patch_run real_run() {
  bool listing = SYSTEM.list_directory != nullptr;
  file_ops ops = {nullptr,
                  SYSTEM.paths,
                  pin,
                  open_for_writing,
                  write_at,
                  listing ? stat_directory : nullptr,
                  listing ? list_directory : nullptr};
  return {ops, std::nullopt, {}};
}

patch_result patch_real(const std::string &argument, patch_run *run) {
  patch_run own = real_run();
  map_names names;
  make_map_names(argument, SYSTEM.paths, &names);
  return patch_map(names, run != nullptr ? *run : own);
}
