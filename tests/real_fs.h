// Helpers for tests on the real file system: a scratch folder, file bytes,
// and the real platform calls with a hook between the pin and the open.
#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "map_patch.h"

struct scratch_dir {
  std::filesystem::path path;
  scratch_dir();
  ~scratch_dir();
  std::string file(const std::string &name) const { return (path / name).string(); }
};

void write_file(const std::string &path, const std::string &data);
std::string read_file(const std::string &path);

// The real calls, counting listings.
struct real_calls {
  // Runs between the pin and the open of the map alone: a lookup that walks
  // the path must never have it act on a folder above, such as /tmp.
  void (*after_pin)(const std::string &path) = nullptr;
  std::string map;
  int listings = 0;
};
real_calls &real();
// A run on the real calls.
patch_run real_run();
// A patch, in a run of its own unless one is given.
patch_result patch_real(const std::string &argument, patch_run *run = nullptr);

// A fresh map in a scratch folder, patched through real_run().
class real_map : public ::testing::Test {
protected:
  scratch_dir dir;
  std::string map = dir.file("E1M1.BSP");
  void SetUp() override {
    real() = real_calls();
    real().map = map;
    write_file(map, "OMAP)0123456789");
  }
  patch_result patch() { return patch_real(map); }
};
