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
const file_ops &system_ops() { return platform_file_ops(); }

reached_entry pin(std::string_view path) {
  reached_entry entry = system_ops().pin(path);
  the_calls.held += entry.pin != NO_HANDLE ? 1 : 0;
  if (the_calls.after_pin && path == the_calls.map)
    the_calls.after_pin(std::string(path));
  return entry;
}

open_outcome open_for_writing(const reached_entry &entry, os_handle *file) {
  open_outcome opened = system_ops().open_for_writing(entry, file);
  the_calls.opens += opened == open_outcome::opened ? 1 : 0;
  the_calls.held += opened == open_outcome::opened ? 1 : 0;
  return opened;
}

bool close(os_handle handle) {
  --the_calls.held;
  return system_ops().close(handle);
}

bool list_directory(std::string_view path, dir_status *status, std::vector<std::string> *names) {
  ++the_calls.listings;
  return system_ops().list_directory(path, status, names);
}

}  // namespace

real_calls &real() { return the_calls; }

patch_run real_run() {
  static const file_ops ops = {pin,
                               open_for_writing,
                               system_ops().write_at,
                               close,
                               system_ops().stat_directory,
                               system_ops().list_directory ? list_directory : nullptr};
  return {ops, std::nullopt, {}};
}

patch_result patch_real(const std::string &argument, patch_run *run) {
  patch_run own = real_run();
  map_names names;
  make_map_names(argument, PLATFORM_PATHS, &names);
  return patch_map(names, run != nullptr ? *run : own);
}
