/*
 * Gives tests a fresh temporary folder, exact file bytes, and a patch run on the platform's own
 * calls. Two of those calls are wrapped: pin fires the after_pin hook for the configured map, and
 * listings are counted. All of this goes through one shared real_calls object, which real_map
 * resets before each test.
 */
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
  // create_directory returns false if the name is taken, so a new name is drawn until this folder
  // is newly made.
  while (!std::filesystem::create_directory(path))
    path = unique_temp_path();
}

scratch_dir::~scratch_dir() {
  std::error_code ignored;
  // Owner rights come back first so remove_all can clear files a test protected; errors are
  // ignored so the destructor never throws.
  std::filesystem::permissions(path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path, ignored);
}

void write_file(const std::string &path, const std::string &data) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << data;
}

std::string read_file(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  // A missing file reads as an empty string.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

namespace {

real_calls the_calls;
const file_ops SYSTEM = platform_file_ops();

}  // namespace

real_calls &real() { return the_calls; }

patch_run real_run() {
  file_ops ops = SYSTEM;
  ops.pin = [](void *context, std::string_view path) {
    reached_entry entry = SYSTEM.pin(context, path);
    // The hook runs after the real pin, and only for the map's own path.
    if (the_calls.after_pin && path == the_calls.map)
      the_calls.after_pin(std::string(path));
    return entry;
  };
  ops.list_directory = [](void *context, std::string_view path, dir_status *status, std::vector<std::string> *names) {
    ++the_calls.listings;
    return SYSTEM.list_directory(context, path, status, names);
  };
  return {ops, std::nullopt, {}};
}

patch_result patch_real(const std::string &argument, patch_run *run) {
  patch_run own = real_run();
  map_names names;
  make_map_names(argument, SYSTEM.paths, &names);
  // A run the caller gives keeps its state across calls; otherwise a fresh one is used.
  return patch_map(names, run != nullptr ? *run : own);
}
