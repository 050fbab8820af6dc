// The real platform calls, on real files.
#include <gtest/gtest.h>

#include "map_patch.h"
#include "real_fs.h"

namespace {

namespace fs = std::filesystem;

using platform = real_map;

// A write-protected map, a missing name and a folder named like a map each give their own result,
// and the protected map keeps its bytes.
TEST_F(platform, the_system_tells_a_protected_map_a_missing_one_and_a_folder_apart) {
  remove_write_bits(map);
  EXPECT_EQ(patch(), patch_result::not_writable);
  EXPECT_EQ(read_file(map), "OMAP)0123456789");
  EXPECT_EQ(patch_real(dir.file("GONE.BSP")), patch_result::not_found);
  // The name exists but is a folder, so it is found yet cannot be opened as a map.
  fs::create_directory(dir.file("D.BSP"));
  EXPECT_EQ(patch_real(dir.file("D.BSP")), patch_result::open_failed);
  EXPECT_EQ(real().opens, 0);
  EXPECT_EQ(real().held, 0);
}

}  // namespace
