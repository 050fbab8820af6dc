#include "map_patch.h"

#include <gtest/gtest.h>

#include "fake_fs.h"

namespace {

// Each fault of a call, and each thing the system tells of a file, against
// the result, the file's bytes afterwards and whether the file was opened
// for writing. Only what passes every check is ever opened so.
TEST(map_patch, the_first_step_that_fails_decides_and_only_a_map_is_opened) {
  struct step_case {
    const char *what;
    fault failing;
    fake_entry entry;
    patch_result want;
    const char *left;
    bool opened;
    const char *report_to = "";  // the file the report goes to
    bool volume_untold = false;  // of the report's file (Wine's, for a Unix descriptor)
  };
  fake_entry map;
  map.data = "01234567";
  fake_entry read_only = map, directory = map, link_out = map, alias = map, untold = map, nowhere = map;
  read_only.read_only = true;
  nowhere.leads_nowhere = true;            // a link to nothing, or in a loop
  directory.kind = entry_kind::directory;  // or a FIFO, or a device
  link_out.own_name = "../home/.bashrc";   // a link that leads out to a file that is no map
  link_out.read_only = true;               // its name is judged first, whoever runs the tool
  alias.own_name = "C:\\maps\\E1M1.BSPX";  // a short name or a link
  untold.name_untold = true;               // a file whose own name the system cannot tell
  const step_case cases[] = {
      {"plain map", fault::none, map, patch_result::patched, "0123*567", true},
      {"pin fails", fault::pin, map, patch_result::not_found, "01234567", false},
      {"read-only mark", fault::none, read_only, patch_result::not_writable, "01234567", false},
      {"no regular file", fault::none, directory, patch_result::open_failed, "01234567", false},
      {"link to no map", fault::none, link_out, patch_result::open_failed, "01234567", false},
      {"link to nothing", fault::none, nowhere, patch_result::not_found, "01234567", false},
      {"the report's own file", fault::none, map, patch_result::open_failed, "01234567", false, "M.BSP"},
      {"the report's own file, its volume untold", fault::none, map, patch_result::open_failed, "01234567", false,
       "M.BSP", true},
      {"own name no map", fault::none, alias, patch_result::open_failed, "01234567", false},
      {"own name untold", fault::none, untold, patch_result::open_failed, "01234567", false},
      {"open fails", fault::open, map, patch_result::open_failed, "01234567", false},
      {"open not permitted", fault::open_not_permitted, map, patch_result::not_writable, "01234567", false},
      {"offset refused", fault::bad_offset, map, patch_result::seek_failed, "01234567", true},
      {"write fails", fault::write, map, patch_result::write_failed, "01234567", true},
      {"close fails", fault::close, map, patch_result::write_failed, "0123*567", true},
  };
  for (const step_case &c : cases) {
    fake_fs fs;
    fs.files["M.BSP"] = c.entry;
    fs.failing = c.failing;
    patch_run run = fs.run(c.report_to);
    if (c.volume_untold)
      run.report_file = file_id{7, run.report_file->index, false};
    map_names names;
    make_map_names("m.bsp", run.ops.paths, &names);
    EXPECT_EQ(patch_map(names, run), c.want) << c.what;
    EXPECT_EQ(fs.files["M.BSP"].data, c.left) << c.what;
    EXPECT_EQ(fs.opens, c.opened ? 1 : 0) << c.what;
    EXPECT_EQ(fs.held, 0) << c.what;
  }
}

// A Win32 device is judged by its name and never reached; on POSIX the same name is a file.
TEST(map_patch, a_name_that_leads_to_a_device_is_never_reached) {
  for (path_syntax paths : {path_syntax::win32, path_syntax::posix}) {
    fake_fs fs;
    fs.paths = paths;
    fs.files["NUL.BSP"].data = "01234";
    patch_run run = fs.run();
    map_names names;
    make_map_names("NUL", paths, &names);
    bool win32 = paths == path_syntax::win32;
    EXPECT_EQ(patch_map(names, run), win32 ? patch_result::open_failed : patch_result::patched);
    EXPECT_EQ(fs.pins == 0, win32);
  }
}

}  // namespace
