// POSIX files: each entry pinned (held without access to its data) before it
// is judged, links at the end of a path followed hop by hop, the file then
// opened for writing as that same file; folders and their listings.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>

#include "files.h"
#include "posix.h"

namespace {

#if defined(__linux__)
// Held without access to its data: no FIFO is waited on, no device woken.
constexpr int PIN_FLAGS = O_PATH | O_NOFOLLOW | O_CLOEXEC;
constexpr int FOLDER_FLAGS = O_PATH | O_DIRECTORY | O_CLOEXEC;

int reopen_for_writing(int pin) {
  int folder = own_descriptor_folder();
  if (folder == -1) {
    errno = ENOENT;  // no way to the held file: it cannot be opened
    return -1;
  }
  return openat(folder, fd_name(pin).text, O_WRONLY | O_NOCTTY | O_CLOEXEC);
}
#else
// Without O_PATH (macOS) an entry is held open to read, without waiting, and
// opened again for writing by the path the system gives for it, where it
// must still be the same file: what is swapped in at that path under a race
// may be opened there, never written. A map that may only be written cannot
// be held.
constexpr int PIN_FLAGS = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
constexpr int FOLDER_FLAGS = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

int reopen_for_writing(int pin) {
  char path[PATH_MAX] = "";
  if (fcntl(pin, F_GETPATH, path) == -1)
    return -1;
  owned_fd fd(open(path, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat held, opened;
  bool same = fstat(pin, &held) == 0 && fstat(fd.get(), &opened) == 0 && same_file(id_of(held), id_of(opened));
  if (!same && fd.get() != -1)
    errno = ENOENT;  // another file took the name: not this one's permission
  return same ? fd.release() : -1;
}
#endif

// As the kernel's own limit on links followed in one path.
constexpr int MAX_HOPS = 40;

// Where a name leads so far: a path, read from a folder held open where the
// texts of the links on the way outgrew one path, else from the current one.
// A path the system could not take (PATH_MAX bytes or more) is not valid.
struct path_at {
  owned_fd folder;
  char path[PATH_MAX];
  bool valid;
  explicit path_at(std::string_view name) : valid(name.size() < sizeof path) {
    size_t n = valid ? name.copy(path, name.size()) : 0;
    path[n] = '\0';
  }
  int at() const { return folder.get() == -1 ? AT_FDCWD : folder.get(); }
};

// Follows the link at *to one hop: its text, read from the link's own
// folder, as the kernel reads it, so that no path is resolved as a whole
// and only each hop's own length is limited.
bool follow_link(path_at *to) {
  char text[PATH_MAX];
  ssize_t n = readlinkat(to->at(), to->path, text, sizeof text);
  if (n == -1 || static_cast<size_t>(n) == sizeof text)  // no text is empty
    return false;
  const char *slash = strrchr(to->path, '/');
  size_t folder_end = text[0] == '/' || slash == nullptr ? 0 : static_cast<size_t>(slash - to->path) + 1;
  if (folder_end + static_cast<size_t>(n) >= sizeof to->path) {
    to->path[folder_end] = '\0';
    owned_fd folder(openat(to->at(), to->path, FOLDER_FLAGS));
    if (folder.get() == -1)
      return false;
    to->folder = std::move(folder);
    folder_end = 0;
  }
  memcpy(to->path + folder_end, text, static_cast<size_t>(n));
  to->path[folder_end + static_cast<size_t>(n)] = '\0';
  return true;
}

bool posix_close(void *, os_handle handle) { return close(static_cast<int>(handle)) == 0; }
const seam_closer CLOSE_HANDLE = {posix_close, nullptr};

entry_kind kind_of(mode_t mode) {
  return S_ISREG(mode) ? entry_kind::regular_file : S_ISDIR(mode) ? entry_kind::directory : entry_kind::other;
}

// The name of the entry itself: the last component of the path it was held by.
std::string own_name_of(const char *path) {
  const char *slash = strrchr(path, '/');
  return slash != nullptr ? slash + 1 : path;
}

// No name that long can be reached, nor one in a folder that may not be searched.
reach reach_of(int error) {
  return error == EACCES || error == ENAMETOOLONG ? reach::blocked : error == ELOOP ? reach::dead_end : reach::none;
}

// Holds the entry at `to` itself, a link included; false, with errno, where
// there is none to hold.
bool hold(const path_at &to, owned_fd *held, struct stat *st) {
  *held = owned_fd(openat(to.at(), to.path, PIN_FLAGS));
  return held->get() != -1 && fstat(held->get(), st) == 0;
}

// Where the last hop holds nothing: a missing name; a link to nothing; or a
// link whose text names no file though the system follows it
// (/proc/self/fd/1 to "pipe:[N]"), which is there but no file to hold.
reached_entry nothing_held(std::string_view path, const path_at &to, int hops, int error) {
  reached_entry entry;
  entry.reached = reach_of(error);
  if (hops == 0)
    return entry;
  path_at name(path);
  struct stat followed;
  entry.reached = stat(name.path, &followed) == 0 ? reach::found : reach::dead_end;
  entry.own_name = own_name_of(to.path);
  return entry;
}

// What the system tells of the entry held, which stays held: a file found is
// judged as it is held.
reached_entry held_entry(owned_fd *held, const struct stat &st, const path_at &to) {
  reached_entry entry;
  entry.reached = reach::found;
  entry.kind = kind_of(st.st_mode);
  // No write bit for anyone is the read-only mark, and it binds root too; the
  // open for writing asks the kernel the rest, read-only mounts among them.
  entry.writable = (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
  entry.own_name = own_name_of(to.path);
  entry.id = id_of(st);
  entry.pin = seam_handle(held->release(), CLOSE_HANDLE);
  return entry;
}

reached_entry posix_pin(void *, std::string_view path) {
  path_at to(path);
  if (!to.valid)
    return nothing_held(path, to, 0, ENAMETOOLONG);
  owned_fd held;
  struct stat st {};
  for (int hops = 0;; ++hops) {
    bool held_one = hold(to, &held, &st);
    // A link is held as itself with O_PATH; without O_PATH its open fails so.
    if (held_one ? !S_ISLNK(st.st_mode) : errno != ELOOP)
      return held_one ? held_entry(&held, st, to) : nothing_held(path, to, hops, errno);
    if (hops == MAX_HOPS || !follow_link(&to))
      return nothing_held(path, to, 0, ELOOP);  // a link in a loop, or into a folder it may not search
  }
}

open_outcome posix_open_for_writing(void *, const reached_entry &entry, seam_handle *file) {
  *file = seam_handle(reopen_for_writing(static_cast<int>(entry.pin.get())), CLOSE_HANDLE);
  if (file->valid())
    return open_outcome::opened;
  return errno == EACCES || errno == EPERM || errno == EROFS ? open_outcome::not_permitted : open_outcome::failed;
}

write_outcome posix_write_at(void *, os_handle file, uint64_t offset, const void *data, size_t size) {
  ssize_t n = pwrite(static_cast<int>(file), data, size, static_cast<off_t>(offset));
  if (n == -1 && errno == ESPIPE)
    return write_outcome::bad_offset;
  return n == static_cast<ssize_t>(size) ? write_outcome::written : write_outcome::failed;
}

file_time time_of(const struct timespec &t) { return {static_cast<int64_t>(t.tv_sec), t.tv_nsec}; }

dir_status status_of(const struct stat &st, const struct timespec &read_at) {
#ifdef __APPLE__
  return {id_of(st), time_of(st.st_mtimespec), time_of(st.st_ctimespec), time_of(read_at)};
#else
  return {id_of(st), time_of(st.st_mtim), time_of(st.st_ctim), time_of(read_at)};
#endif
}

struct timespec now() {
  struct timespec t {};
  clock_gettime(CLOCK_REALTIME, &t);
  return t;
}

reach posix_stat_directory(void *, std::string_view path, dir_status *status) {
  path_at at(path);
  struct timespec read_at = now();
  struct stat st;
  if (!at.valid || stat(at.path, &st) != 0)
    return reach_of(at.valid ? errno : ENAMETOOLONG);
  if (!S_ISDIR(st.st_mode))
    return reach::dead_end;
  *status = status_of(st, read_at);
  return reach::found;
}

bool posix_list_directory(void *, std::string_view path, dir_status *status, std::vector<std::string> *names) {
  path_at at(path);
  struct timespec read_at = now();
  std::unique_ptr<DIR, int (*)(DIR *)> dir(at.valid ? opendir(at.path) : nullptr, closedir);
  struct stat st;
  if (!dir || fstat(dirfd(dir.get()), &st) != 0)
    return false;
  *status = status_of(st, read_at);
  // readdir tells its end and its failure apart only by errno.
  for (;;) {
    errno = 0;
    const struct dirent *entry = readdir(dir.get());
    if (!entry)
      return errno == 0;
    names->emplace_back(entry->d_name);
  }
}

}  // namespace

file_ops platform_file_ops() {
  return {nullptr,        path_syntax::posix,   posix_pin,           posix_open_for_writing,
          posix_write_at, posix_stat_directory, posix_list_directory};
}
