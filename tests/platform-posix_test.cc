// Races and entries that only POSIX systems have.
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>

#include <gtest/gtest.h>

#include "map_patch.h"
#include "process.h"
#include "real_fs.h"

namespace {

namespace fs = std::filesystem;

using platform_posix = real_map;

// Were a descriptor left open, one more open of the same file would still
// work, so leaks are looked for where the system lists descriptors (/dev/fd).
long open_descriptors() { return std::distance(fs::directory_iterator("/dev/fd"), fs::directory_iterator()); }

int watch = -1;  // inotify, on whatever is swapped in
const uint32_t OPENED = IN_OPEN | IN_MODIFY | IN_CLOSE_WRITE;
std::string swap_in;  // what takes the map's name once it is pinned: a kind, or a link's text

// How many of the events so far tell of an open.
int opened_since() {
  int opened = 0;
  alignas(inotify_event) char events[4096];
  for (ssize_t n; (n = read(watch, events, sizeof events)) > 0;)
    for (char *at = events; at < events + n; at += sizeof(inotify_event) + reinterpret_cast<inotify_event *>(at)->len)
      opened += (reinterpret_cast<inotify_event *>(at)->mask & OPENED) != 0 ? 1 : 0;
  return opened;
}

std::vector<int> readers;  // of the FIFOs

void make(const std::string &kind, const std::string &path) {
  if (kind == "FIFO" && mkfifo(path.c_str(), 0644) == 0)
    readers.push_back(open(path.c_str(), O_RDONLY | O_NONBLOCK));
  else if (kind == "folder")
    fs::create_directory(path);
  else if (kind == "KEEP")
    fs::rename(fs::path(path).parent_path() / kind, path);
  else
    fs::create_symlink(kind, path);
  inotify_add_watch(watch, path.c_str(), OPENED);
}

// The map is pinned when it is found, and judged and written as pinned:
// whatever is swapped in at its name after that is never even opened, be it
// a FIFO with a reader, a folder, a protected file, or a link that leads
// elsewhere now. The file pinned gets the byte.
TEST_F(platform_posix, what_is_swapped_in_after_the_pin_is_never_opened) {
  watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  write_file(dir.file("NOTES.TXT"), "notes");
  inotify_add_watch(watch, dir.file("NOTES.TXT").c_str(), OPENED);
  make("FIFO", dir.file("FIFO"));
  real().after_pin = [](const std::string &path) {
    fs::remove(path);
    make(swap_in, path);
  };
  // The map's name is the map, or a link to one that is retargeted.
  for (auto [kind, link] :
       {std::pair{"FIFO", false}, {"folder", false}, {"KEEP", false}, {"NOTES.TXT", true}, {"FIFO", true}}) {
    swap_in = kind;
    fs::remove_all(map);
    std::string pinned = dir.file(link ? "REAL.BSP" : "PINNED.BSP");
    write_file(pinned, "OMAP)0123456789");
    write_file(dir.file("KEEP"), "keep)me");
    chmod(dir.file("KEEP").c_str(), 0444);
    inotify_add_watch(watch, dir.file("KEEP").c_str(), OPENED);
    link ? fs::create_symlink("REAL.BSP", map) : fs::create_hard_link(pinned, map);
    opened_since();
    EXPECT_EQ(patch(), patch_result::patched) << kind;
    EXPECT_EQ(read_file(pinned), "OMAP*0123456789") << kind;
    EXPECT_EQ(opened_since(), 0) << kind << ": what was swapped in was opened";
  }
  for (int fd : readers)
    close(fd);
  close(watch);
}

TEST_F(platform_posix, every_real_open_and_listing_is_closed) {
  EXPECT_EQ(patch(), patch_result::patched);  // what a run holds throughout is held from its first map on
  long before = open_descriptors();
  write_file(dir.file("Mixed.Bsp"), "OMAP)0");
  fs::create_directory(dir.file("D.BSP"));  // pinned, and refused
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(patch(), patch_result::patched);
    // A name in another case than on disk: the folder is listed where case counts.
    EXPECT_EQ(patch_real(dir.file("mixed.bsp")), patch_result::patched);
    EXPECT_EQ(patch_real(dir.file("D.BSP")), patch_result::open_failed);
  }
  EXPECT_EQ(open_descriptors(), before);
}

TEST_F(platform_posix, no_write_bit_is_write_protection_for_everyone) {
  chmod(map.c_str(), 0444);
  EXPECT_EQ(patch(), patch_result::not_writable);
  chmod(map.c_str(), 0200);  // writable by the owner alone
  EXPECT_EQ(patch(), patch_result::patched);
  chmod(map.c_str(), 0644);
  EXPECT_EQ(read_file(map), "OMAP*0123456789");
}

TEST(platform_posix_calls, an_offset_on_a_pipe_is_refused) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  file_ops ops = platform_file_ops();
  EXPECT_EQ(ops.write_at(ops.context, ends[1], 4, "*", 1), write_outcome::bad_offset);
  close(ends[0]);
  close(ends[1]);
}

TEST(platform_posix_calls, a_folder_is_listed_whole_and_a_file_is_no_folder) {
  file_ops ops = platform_file_ops();
  scratch_dir dir;
  write_file(dir.file("A.BSP"), "a");
  fs::create_directory(dir.file("b"));
  std::vector<std::string> names;
  dir_status status{}, listed{};
  EXPECT_TRUE(ops.list_directory(ops.context, dir.path.string(), &listed, &names));
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".", "..", "A.BSP", "b"}));
  EXPECT_EQ(ops.stat_directory(ops.context, dir.path.string(), &status), reach::found);
  EXPECT_EQ(listed.id.index, status.id.index);
  EXPECT_EQ(ops.stat_directory(ops.context, dir.file("A.BSP"), &status), reach::dead_end);
  EXPECT_FALSE(ops.list_directory(ops.context, dir.file("A.BSP"), &listed, &names));
}

// Nothing there is worth a listing of its folder again.
TEST(platform_posix_calls, no_name_longer_than_the_system_takes_is_reached) {
  for (size_t length : {size_t{300}, size_t{PATH_MAX}})
    EXPECT_EQ(platform_file_ops().pin(nullptr, std::string(length, 'a')).reached, reach::blocked) << length;
}

// A link whose text, read in its folder, fills a path to its last byte
// (and so leaves none for the end of the string) is followed from its folder.
TEST_F(platform_posix, a_link_that_fills_a_whole_path_is_followed) {
  size_t text_size = PATH_MAX - (dir.path.string().size() + 1);
  fs::create_symlink("." + std::string(text_size - 9, '/') + "E1M1.BSP", dir.file("L.BSP"));
  EXPECT_EQ(patch_real(dir.file("L.BSP")), patch_result::patched);
}

// Until the clock is past the folder's last change by more than its file
// system's tick (at most two seconds), a listing of it serves no later name.
void wait_until_settled(const std::string &folder) {
  struct stat st {};
  ASSERT_EQ(stat(folder.c_str(), &st), 0);
  struct timespec ready = {std::max(st.st_mtim.tv_sec, st.st_ctim.tv_sec) + 3, 0};
  while (clock_nanosleep(CLOCK_REALTIME, TIMER_ABSTIME, &ready, nullptr) == EINTR) {
  }
}

// A folder is listed once per run, however it is reached: through links to
// it, or by another path.
TEST(platform_posix_calls, a_folder_is_listed_once_however_it_is_reached) {
  scratch_dir dir;
  fs::create_directory(dir.file("maps"));
  write_file(dir.file("maps/e1m1.bsp"), "OMAP)0");
  for (const char *link : {"L1", "L2", "L3"})
    fs::create_symlink("maps", dir.file(link));
  wait_until_settled(dir.file("maps"));
  real() = real_calls();
  patch_run run = real_run();
  for (const char *name : {"L1/E1M1", "L2/E1M1", "L3/E1M1", "maps/../maps/E1M1"})
    EXPECT_EQ(patch_real(dir.file(name), &run), patch_result::patched) << name;
  EXPECT_EQ(real().listings, 1);
}

// A terminal shows each text at once; a pipe or a file takes large blocks.
TEST(platform_posix_calls, standard_output_is_immediate_on_a_terminal_only) {
  int terminal = posix_openpt(O_RDWR | O_NOCTTY);
  if (terminal < 0 || grantpt(terminal) != 0 || unlockpt(terminal) != 0)
    GTEST_SKIP() << "no pseudo-terminal here";
  int replica = open(ptsname(terminal), O_RDWR | O_NOCTTY);
  int ends[2];
  ASSERT_GE(replica, 0);
  ASSERT_EQ(pipe(ends), 0);
  int saved = dup(STDOUT_FILENO);
  dup2(ends[1], STDOUT_FILENO);
  bool piped = platform_stdout().immediate;
  dup2(replica, STDOUT_FILENO);
  bool on_terminal = platform_stdout().immediate;
  dup2(saved, STDOUT_FILENO);
  for (int fd : {saved, ends[0], ends[1], replica, terminal})
    close(fd);
  EXPECT_FALSE(piped);
  EXPECT_TRUE(on_terminal);
}

// So the report need not wait on a pipe that its reader has not begun to read.
TEST(platform_posix_calls, an_empty_pipe_takes_all_it_holds_at_once) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  fcntl(ends[1], F_SETPIPE_SZ, 65536);
  int saved = dup(STDOUT_FILENO);
  dup2(ends[1], STDOUT_FILENO);
  output out = platform_stdout();
  bool takes_all = out.room(out.context, 65536, false);
  dup2(saved, STDOUT_FILENO);
  for (int fd : {saved, ends[0], ends[1]})
    close(fd);
  EXPECT_TRUE(takes_all);
}

// Start-up takes each standard stream that was closed: no map opened later becomes one.
TEST(platform_posix_calls, start_up_leaves_no_standard_stream_free) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(STDIN_FILENO);
    close(STDERR_FILENO);
    long before = open_descriptors();
    platform_start();  // takes the two, and keeps no third
    _exit(fcntl(STDIN_FILENO, F_GETFD) != -1 && fcntl(STDERR_FILENO, F_GETFD) != -1 && open_descriptors() == before + 2
              ? 0
              : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_EQ(status, 0);
}

// The tool ends by the interrupt's own signal, not by an exit status that a
// shell would show alike: a parent's wait tells them apart.
TEST(platform_posix_calls, an_interrupt_ends_the_process_by_its_own_signal) {
  struct signal_case {
    int first, then;  // then: a second that comes while the batch goes on, and counts as the first
  };
  for (signal_case c : {signal_case{SIGINT, 0}, {SIGTERM, 0}, {SIGHUP, 0}, {SIGINT, SIGTERM}}) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      platform_start();
      raise(c.first);
      // cppcheck-suppress unreachableCode ; raise() returns once the handler has
      if (c.then != 0)
        raise(c.then);
      output out = platform_stdout();
      if (platform_interrupted())
        platform_end_run(out, "", 0);
      _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status)) << c.first << " status " << status;
    EXPECT_EQ(WTERMSIG(status), c.first);
  }
}

}  // namespace
