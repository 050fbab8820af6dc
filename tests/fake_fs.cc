#include "fake_fs.h"

#include <cstring>
#include <functional>
#include <new>

namespace {

fake_fs the_fake;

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
std::string stored(std::string_view path) {
  std::string want = clean(path);
  for (const auto &file : the_fake.files)
    if (file.first == want || (!the_fake.names_differ_by_case && upper(file.first) == upper(want)))
      return file.first;
  return "";
}

bool is_directory(std::string_view path) {
  std::string want = clean(path) + "/";
  for (const auto &file : the_fake.files)
    if (file.first.compare(0, want.size(), want) == 0)
      return true;
  return false;
}

file_id id_of(const std::string &name) { return {0, std::hash<std::string>()(name)}; }

std::vector<std::string> handles;  // the stored path behind each handle

os_handle new_handle(const std::string &name) {
  ++the_fake.held;
  handles.push_back(name);
  return static_cast<os_handle>(handles.size() - 1);
}

reached_entry pin(std::string_view path) {
  ++the_fake.pins;
  std::string name = stored(path);
  std::string locked = the_fake.unsearchable + "/";
  reached_entry entry;
  entry.reached = !the_fake.unsearchable.empty() && clean(path).compare(0, locked.size(), locked) == 0 ? reach::blocked
                                                                                                       : reach::none;
  if (the_fake.failing == fault::pin || entry.reached == reach::blocked || (name.empty() && !is_directory(path)))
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
  entry.pin = new_handle(name);
  return entry;
}

open_outcome open_for_writing(const reached_entry &entry, os_handle *file) {
  if (the_fake.failing == fault::open || the_fake.failing == fault::open_not_permitted)
    return the_fake.failing == fault::open ? open_outcome::failed : open_outcome::not_permitted;
  ++the_fake.opens;
  *file = new_handle(handles[static_cast<size_t>(entry.pin)]);
  return open_outcome::opened;
}

write_outcome write_at(os_handle file, uint64_t offset, const void *data, size_t size) {
  const std::string &name = handles[static_cast<size_t>(file)];
  if (name == the_fake.interrupt_at)
    the_fake.interrupted = true;
  if (the_fake.failing == fault::bad_offset)
    return write_outcome::bad_offset;
  if (the_fake.failing == fault::write)
    return write_outcome::failed;
  std::string &content = the_fake.files[name].data;
  size_t end = static_cast<size_t>(offset) + size;
  if (content.size() < end)
    content.resize(end, '\0');
  std::memcpy(&content[static_cast<size_t>(offset)], data, size);
  return write_outcome::written;
}

bool close(os_handle) {
  --the_fake.held;
  return the_fake.failing != fault::close;
}

void names_in(const std::string &dir, std::vector<std::string> *names) {
  std::string prefix = dir.empty() ? "" : dir + "/";
  for (const auto &file : the_fake.files) {
    if (file.first.compare(0, prefix.size(), prefix) != 0)
      continue;
    std::string rest = file.first.substr(prefix.size());
    std::string name = rest.substr(0, rest.find('/'));
    if (names->empty() || names->back() != name)
      names->push_back(name);
  }
}

// A directory's times change with its entries; here its status is made of them.
reach stat_directory(std::string_view path, dir_status *status) {
  std::string dir = clean(path);
  if (!dir.empty() && !is_directory(dir))
    return stored(dir).empty() ? reach::none : reach::dead_end;
  std::vector<std::string> names;
  names_in(dir, &names);
  std::string all;
  for (const std::string &name : names)
    all += name + '/';
  auto stamp = the_fake.coarse_clock ? 0 : static_cast<int64_t>(std::hash<std::string>()(all) % 1000);
  int64_t ns = the_fake.coarse_clock ? 0 : 1;
  *status = {id_of(dir), {the_fake.mtime_restored ? 0 : stamp, ns}, {stamp, ns}, the_fake.now};
  return reach::found;
}

// A failing listing fails part way: it has given some names already.
bool list_directory(std::string_view path, dir_status *status, std::vector<std::string> *names) {
  std::string dir = clean(path);
  the_fake.listed.push_back(dir.empty() ? "." : dir);
  if (the_fake.failing == fault::memory)
    throw std::bad_alloc();
  names_in(dir, names);
  if (the_fake.failing == fault::listing && !names->empty())
    names->pop_back();
  return the_fake.failing != fault::listing && stat_directory(dir, status) == reach::found;
}

}  // namespace

fake_fs &fake() { return the_fake; }

void reset_fake() {
  the_fake = fake_fs();
  handles.clear();
}

patch_run fake_run() {
  static const file_ops listing = {pin, open_for_writing, write_at, close, stat_directory, list_directory};
  static const file_ops no_listing = {pin, open_for_writing, write_at, close, nullptr, nullptr};
  std::optional<file_id> report;
  if (!the_fake.report_to.empty())
    report = id_of(the_fake.report_to);
  return {the_fake.names_differ_by_case ? listing : no_listing, report, {}};
}
