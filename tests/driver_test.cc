/*
 * Tests run_tool end to end against an in-memory fake_fs, a sink that captures each write, and an
 * interrupt check. The run fixture arms the allocation countdown just before run_tool and clears
 * every global after it, so one test may run the tool several times. The replaced operator new
 * throws at the chosen allocation, and capture pauses that countdown while it works, so only the
 * tool's own allocations count.
 */
#include "driver.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <utility>

#include <gtest/gtest.h>

#include "expected_banner.h"

#include "fake_fs.h"
#include "report.h"

// Where set, the allocation that fails once: 0 the next one, 1 the one after.
int failing_allocation = -1;

// The replacements below pair malloc with free, which the compiler cannot see through.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

// Each call lowers the count and throws once it reaches zero, leaving -1: with failing_allocation
// 1 the first allocation passes and the second throws. A zero size asks malloc for one byte.
void *operator new(size_t size) {
  if (failing_allocation >= 0 && failing_allocation-- == 0)
    throw std::bad_alloc();
  if (void *memory = std::malloc(size == 0 ? 1 : size))
    return memory;
  throw std::bad_alloc();
}
void operator delete(void *memory) noexcept { std::free(memory); }
void operator delete(void *memory, size_t) noexcept { std::free(memory); }

namespace {

const std::string BANNER(EXPECTED_BANNER);
const std::string HEAD = BANNER + "----------\\..........\n\n";

bool output_failed = false;           // the sink failed
bool interrupt_with_failure = false;  // and an interrupt came then

struct captured {
  const fake_fs *fs = nullptr;
  std::string text;
  int writes = 0;
  int fail_after = -1;     // sink fails from this write on
  std::vector<int> opens;  // how many files had been opened at each write
};

bool capture(void *context, const char *data, size_t size) {
  captured &c = *static_cast<captured *>(context);
  int failing = std::exchange(failing_allocation, -1);  // the sink stands for the system's
  // Only accepted writes raise writes, so once it reaches fail_after every later write fails: with
  // fail_after 1 the first write goes out and all after it are refused.
  output_failed = c.fail_after >= 0 && c.writes >= c.fail_after;
  if (output_failed)
    return false;
  ++c.writes;
  // Records the opens made by this write's time, so a test can tell whether a line went out before
  // or after its file was opened.
  c.opens.push_back(c.fs->opens);
  c.text.append(data, size);
  failing_allocation = failing;
  return true;
}

struct run_outcome {
  std::string text;
  int status;
  int writes;
  std::vector<int> opens;
};

// The file whose patch brings an interrupt.
const fake_fs *watched;
std::string interrupt_at;

class driver : public ::testing::Test {
protected:
  fake_fs fs;
  fake_fs &fake() { return fs; }
  // Declared after fs so it is built from it; the ops it holds point at fs, which is therefore
  // reassigned in place, never moved.
  patch_run fs_run = fs.run();
  run_outcome run(const std::vector<std::string> &arguments, bool immediate = false, int fail_after = -1,
                  bool crlf = false, int failing = -1) {
    captured c;
    c.fs = &fs;
    c.fail_after = fail_after;
    output out = make_output(capture, &c, immediate, crlf);
    std::vector<std::string_view> views(arguments.begin(), arguments.end());
    const std::string program = "/a%s%d\\b/olum2zavik";
    // The interrupt lambda captures nothing, so the fake and the triggers reach it through
    // globals.
    watched = &fs;
    failing_allocation = failing;
    // Fires once a sink write has failed under interrupt_with_failure, or once the file named by
    // interrupt_at has been written.
    int status = run_tool(program, views, fs_run, out, [] {
      const std::vector<std::string> &written = watched->written;
      return (interrupt_with_failure && output_failed) ||
             std::find(written.begin(), written.end(), interrupt_at) != written.end();
    });
    // Cleared so the next run starts with no fault armed and no trigger set.
    failing_allocation = -1;
    interrupt_at.clear();
    output_failed = interrupt_with_failure = false;
    return {c.text, status, c.writes, c.opens};
  }
};

// The program's path shows as it is, whatever it holds.
TEST_F(driver, without_arguments_the_usage_is_shown) {
  run_outcome r = run({});
  EXPECT_EQ(r.text, BANNER + "\nusage : /a%s%d\\b/olum2zavik <file[.bsp]> [<file[.bsp]>] [...]\n");
  EXPECT_EQ(r.status, EXIT_USAGE);
}

TEST_F(driver, one_line_per_argument_in_order) {
  fake().files["e1m1.bsp"].data = "0123456789";
  // A "%" in a name is no placeholder.
  run_outcome r = run({"e1m1", "100%s%n%d.txt", "%", "E1M1.bsp"});
  EXPECT_EQ(r.text, HEAD +
                        "Working on file E1M1.BSP : succeed\n"
                        "Working on file 100%S%N%D.TXT : failed, not a bsp file\n"
                        "Working on file %.BSP : failed, file not found\n"
                        "Working on file E1M1.BSP : succeed\n");
  EXPECT_EQ(fake().files["e1m1.bsp"].data, "0123*56789");
  EXPECT_EQ(r.status, EXIT_SOME_FAILED);
}

TEST(report, each_result_has_its_verdict_text) {
  EXPECT_EQ(verdict_text(std::nullopt), "failed, not a bsp file\n");
  EXPECT_EQ(verdict_text(patch_result::patched), "succeed\n");
  EXPECT_EQ(verdict_text(patch_result::not_found), "failed, file not found\n");
  EXPECT_EQ(verdict_text(patch_result::not_writable), "failed, no write permission\n");
  EXPECT_EQ(verdict_text(patch_result::open_failed), "failed, cannot open the file \n");
  EXPECT_EQ(verdict_text(patch_result::seek_failed), "failed\n");
  EXPECT_EQ(verdict_text(patch_result::write_failed), "failed, no write permission\n");
}

TEST_F(driver, all_patched_is_status_zero) {
  fake().files["A.BSP"].data = "01234";
  run_outcome r = run({"a", "A", "a.bsp"});
  EXPECT_EQ(r.status, EXIT_ALL_PATCHED);
  EXPECT_EQ(r.text, HEAD +
                        "Working on file A.BSP : succeed\n"
                        "Working on file A.BSP : succeed\n"
                        "Working on file A.BSP : succeed\n");
}

TEST_F(driver, console_sees_progress_before_the_file_is_touched) {
  fake().files["A.BSP"].data = "01234";
  run_outcome r = run({"a", "b"}, true);
  // banner, separator, then progress and verdict as separate writes
  EXPECT_EQ(r.opens, (std::vector<int>{0, 0, 0, 1, 1, 1}));
  // Without immediate the report is held and goes out in one write, with the same text.
  run_outcome redirected = run({"a", "b"}, false);
  EXPECT_EQ(redirected.writes, 1);
  EXPECT_EQ(redirected.text, r.text);
}

TEST_F(driver, lost_output_keeps_the_batch_going) {
  fake().files["A.BSP"].data = "01234";
  fake().files["B.BSP"].data = "01234";
  // Only the banner gets out, yet both maps are patched; the lost lines make the status a failure.
  run_outcome r = run({"a", "b"}, true, 1);
  EXPECT_EQ(r.text, BANNER);
  EXPECT_EQ(r.status, EXIT_SOME_FAILED);
  EXPECT_EQ(fake().files["A.BSP"].data, "0123*");
  EXPECT_EQ(fake().files["B.BSP"].data, "0123*");
}

TEST_F(driver, an_interrupt_stops_the_batch_after_the_argument_at_hand) {
  for (const char *name : {"A.BSP", "B.BSP", "C.BSP", "D.BSP"})
    fake().files[name].data = "01234";
  // The check fires once B.BSP is written, so B's line still goes out and c and d are never begun.
  interrupt_at = "B.BSP";
  run_outcome r = run({"a", "b", "c", "d"});
  EXPECT_EQ(r.text, HEAD +
                        "Working on file A.BSP : succeed\n"
                        "Working on file B.BSP : succeed\n");
  EXPECT_EQ(fake().files["B.BSP"].data, "0123*");
  EXPECT_EQ(fake().files["C.BSP"].data, "01234");
  EXPECT_EQ(fake().files["D.BSP"].data, "01234");
}

// A report given up on a stuck output, after an interrupt, loses its lines:
// no map is begun then whose line cannot go out.
TEST_F(driver, no_map_is_begun_once_the_report_is_given_up) {
  fake().files["A.BSP"].data = fake().files["B.BSP"].data = "01234";
  interrupt_with_failure = true;
  // Writes are banner, separator, then A's progress and verdict; the fifth fails, setting
  // output_failed and firing the interrupt.
  run_outcome r = run({"a", "b"}, true, 4);  // B's progress is the fifth write
  EXPECT_EQ(r.text, HEAD + "Working on file A.BSP : succeed\n");
  EXPECT_EQ(fake().files["B.BSP"].data, "01234");
}

TEST_F(driver, memory_that_runs_out_while_a_folder_is_listed_stops_the_batch) {
  fake().files["a.bsp"].data = fake().files["B.BSP"].data = "01234";
  // The fake pins only exact names here, so A.BSP is not reached as given; this throw leaves it
  // not found and keeps b from being begun.
  fs_run.ops.list_directory = [](void *, std::string_view, dir_status *, std::vector<std::string> *) -> bool {
    throw std::bad_alloc();
  };
  run_outcome r = run({"A.BSP", "b"});
  EXPECT_EQ(r.text, HEAD + "Working on file A.BSP : failed, file not found\n");
  EXPECT_EQ(r.status, EXIT_SOME_FAILED);
  EXPECT_EQ(fake().files["B.BSP"].data, "01234");
}

// Memory that runs out anywhere: every map patched has its whole line, and the status is 1.
TEST_F(driver, memory_that_runs_out_anywhere_leaves_a_whole_line_for_every_map_patched) {
  const std::string b(300, 'b');  // a line that outgrows the report's room
  // Each pass fails one allocation further on and switches between immediate and held output.
  for (int failing = 0;; ++failing) {
    // A fresh fake each pass, assigned into the same object, so counters and data start over.
    fs = fake_fs();
    fs_run = fake().run();
    fake().files["a.bsp"].data = fake().files[b + ".bsp"].data = "01234";
    run_outcome r = run({"A.BSP", b}, failing % 2 == 0, -1, false, failing);
    std::string want = HEAD;
    for (auto [file, shown] :
         {std::pair{std::string("a.bsp"), std::string("A.BSP")}, {b + ".bsp", std::string(300, 'B') + ".BSP"}})
      want += fake().files[file].data == "0123*" ? "Working on file " + shown + " : succeed\n" : "";
    // The text must begin with exactly the lines of the maps patched, and may be empty only where
    // none was; what follows them is not checked.
    EXPECT_EQ(r.text.substr(0, want.size()), r.text.empty() && want == HEAD ? "" : want) << failing;
    EXPECT_TRUE(r.text.empty() || r.text.back() == '\n') << failing;
    // Ends at the first pass that reports every map patched; every earlier one must report status
    // 1.
    if (r.status == EXIT_ALL_PATCHED)
      break;
    ASSERT_EQ(r.status, EXIT_SOME_FAILED) << failing;
  }
}

TEST_F(driver, text_mode_ends_every_line_with_cr_lf) {
  run_outcome r = run({"x.txt"}, false, -1, true);
  const std::string last = "\r\n\r\nWorking on file X.TXT : failed, not a bsp file\r\n";
  EXPECT_EQ(r.text.substr(r.text.size() - last.size()), last);
  // With crlf set, every line break is CR LF, so the text holds as many CRs as LFs.
  EXPECT_EQ(std::count(r.text.begin(), r.text.end(), '\n'), std::count(r.text.begin(), r.text.end(), '\r'));
}

}  // namespace
