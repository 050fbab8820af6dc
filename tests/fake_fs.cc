/*
 * Implements fake_fs's file operations over its map of stored paths; each callback gets the fake
 * back from its context pointer. pin resolves a path to a stored file, or to a folder implied by
 * deeper paths, and hands out a handle whose number indexes handles, so open_for_writing and
 * write_at can go back from it to files[path].
 */
#include "fake_fs.h"

#include <cstring>
#include <functional>

namespace {

fake_fs &of(void *context) { return *static_cast<fake_fs *>(context); }

file_id id_of(const std::string &name) { return {0, std::hash<std::string>()(name)}; }

// Drops each leading "./" and trailing '/', and turns "." into "", the root: "././maps/" gives
// "maps".
std::string clean(std::string_view view) {
  std::string path(view);
  while (path.compare(0, 2, "./") == 0)
    path.erase(0, 2);
  while (!path.empty() && path.back() == '/')
    path.pop_back();
  return path == "." ? "" : path;
}

std::string upper(std::string text) {
  for (char &c : text)
    c = upper_byte(c);
  return text;
}

// The stored path for a name, or "" where none matches.
std::string stored(const fake_fs &the_fake, std::string_view path) {
  std::string want = clean(path);
  // The first match in map order wins; with case ignored, "A.BSP" comes before "a.bsp".
  for (const auto &file : the_fake.files)
    if (file.first == want || (!the_fake.names_differ_by_case && upper(file.first) == upper(want)))
      return file.first;
  return "";
}

bool is_directory(const fake_fs &the_fake, std::string_view path) {
  std::string want = clean(path) + "/";
  for (const auto &file : the_fake.files)
    if (file.first.compare(0, want.size(), want) == 0)
      return true;
  return false;
}

bool close_handle(void *context, os_handle) {
  // The handle counts as closed even where the close is made to fail.
  --of(context).held;
  return of(context).failing != fault::close;
}

seam_handle new_handle(fake_fs &the_fake, const std::string &name) {
  ++the_fake.held;
  the_fake.handles.push_back(name);
  // handles never shrinks, so a closed handle's number is not reused.
  return seam_handle(static_cast<os_handle>(the_fake.handles.size() - 1), {close_handle, &the_fake});
}

reached_entry pin(void *context, std::string_view path) {
  fake_fs &the_fake = of(context);
  ++the_fake.pins;
  std::string name = stored(the_fake, path);
  reached_entry entry;
  if (the_fake.failing == fault::pin || (name.empty() && !is_directory(the_fake, path)))
    return entry;
  fake_entry folder;  // implied by the paths below it
  folder.kind = entry_kind::directory;
  const fake_entry &file = name.empty() ? folder : the_fake.files[name];
  entry.reached = file.leads_nowhere ? reach::dead_end : reach::found;
  if (file.leads_nowhere)
    return entry;
  entry.kind = file.kind;
  entry.writable = !file.read_only;
  if (!file.name_untold)
    entry.own_name = file.own_name.value_or(name.empty() ? clean(path) : name);
  entry.id = id_of(name);
  entry.pin = new_handle(the_fake, name);
  return entry;
}

open_outcome open_for_writing(void *context, const reached_entry &entry, seam_handle *file) {
  fake_fs &the_fake = of(context);
  if (the_fake.failing == fault::open || the_fake.failing == fault::open_not_permitted)
    return the_fake.failing == fault::open ? open_outcome::failed : open_outcome::not_permitted;
  ++the_fake.opens;
  *file = new_handle(the_fake, the_fake.handles[static_cast<size_t>(entry.pin.get())]);
  return open_outcome::opened;
}

write_outcome write_at(void *context, os_handle file, uint64_t offset, const void *data, size_t size) {
  fake_fs &the_fake = of(context);
  const std::string name = the_fake.handles[static_cast<size_t>(file)];
  // Recorded before the fault checks, so a failing write still counts as written.
  the_fake.written.push_back(name);
  if (the_fake.failing == fault::bad_offset)
    return write_outcome::bad_offset;
  if (the_fake.failing == fault::write)
    return write_outcome::failed;
  std::string &content = the_fake.files[name].data;
  size_t end = static_cast<size_t>(offset) + size;
  // Writing past the end pads with NULs: one byte at offset 4 on "01" gives "01", two NULs, then
  // the byte.
  if (content.size() < end)
    content.resize(end, '\0');
  std::memcpy(&content[static_cast<size_t>(offset)], data, size);
  return write_outcome::written;
}

void names_in(const fake_fs &the_fake, const std::string &dir, std::vector<std::string> *names) {
  std::string prefix = dir.empty() ? "" : dir + "/";
  for (const auto &file : the_fake.files) {
    if (file.first.compare(0, prefix.size(), prefix) != 0)
      continue;
    std::string rest = file.first.substr(prefix.size());
    std::string name = rest.substr(0, rest.find('/'));
    // Map order keeps paths under one subfolder together, so comparing with the last name gives
    // "x" once for "x/a" and "x/b".
    if (names->empty() || names->back() != name)
      names->push_back(name);
  }
}

// A folder's times change with its entries; here its status is made of them.
reach stat_directory(void *context, std::string_view path, dir_status *status) {
  const fake_fs &the_fake = of(context);
  std::string dir = clean(path);
  if (!dir.empty() && !is_directory(the_fake, dir))
    return stored(the_fake, dir).empty() ? reach::none : reach::dead_end;
  std::vector<std::string> names;
  names_in(the_fake, dir, &names);
  std::string all;
  for (const std::string &name : names)
    all += name + '/';
  auto stamp = static_cast<int64_t>(std::hash<std::string>()(all) % 1000);
  *status = {id_of(dir), {stamp, 1}, {stamp, 1}, the_fake.now};
  return reach::found;
}

// A failing listing fails part way: it has given some names already.
bool list_directory(void *context, std::string_view path, dir_status *status, std::vector<std::string> *names) {
  fake_fs &the_fake = of(context);
  std::string dir = clean(path);
  the_fake.listed.push_back(dir.empty() ? "." : dir);
  names_in(the_fake, dir, names);
  if (the_fake.failing == fault::listing && !names->empty())
    names->pop_back();
  return the_fake.failing != fault::listing && stat_directory(context, dir, status) == reach::found;
}

}  // namespace

file_ops fake_fs::ops() {
  // Where case is ignored, the tool gets no folder status or listing.
  if (!names_differ_by_case)
    return {this, paths, pin, open_for_writing, write_at, nullptr, nullptr};
  return {this, paths, pin, open_for_writing, write_at, stat_directory, list_directory};
}

patch_run fake_fs::run(const std::string &report_to) {
  std::optional<file_id> report;
  if (!report_to.empty())
    report = id_of(report_to);
  return {ops(), report, {}};
}
