#include "fake_fs.h"

#include <cstring>
#include <functional>

namespace {

fake_fs &of(void *context) { return *static_cast<fake_fs *>(context); }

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
std::string stored(const fake_fs &fs, std::string_view path) {
  std::string want = clean(path);
  for (const auto &file : fs.files)
    if (file.first == want || (!fs.names_differ_by_case && upper(file.first) == upper(want)))
      return file.first;
  return "";
}

bool is_directory(const fake_fs &fs, std::string_view path) {
  std::string want = clean(path) + "/";
  for (const auto &file : fs.files)
    if (file.first.compare(0, want.size(), want) == 0)
      return true;
  return false;
}

bool close_handle(void *context, os_handle) {
  --of(context).held;
  return of(context).failing != fault::close;
}

seam_handle new_handle(fake_fs &fs, const std::string &name) {
  ++fs.held;
  fs.handles.push_back(name);
  return seam_handle(static_cast<os_handle>(fs.handles.size() - 1), {close_handle, &fs});
}

reached_entry pin(void *context, std::string_view path) {
  fake_fs &fs = of(context);
  ++fs.pins;
  std::string name = stored(fs, path);
  reached_entry entry;
  if (fs.failing == fault::pin || (name.empty() && !is_directory(fs, path)))
    return entry;
  fake_entry folder;  // implied by the paths below it
  folder.kind = entry_kind::directory;
  const fake_entry &file = name.empty() ? folder : fs.files[name];
  entry.reached = file.leads_nowhere ? reach::dead_end : reach::found;
  if (file.leads_nowhere)
    return entry;
  entry.kind = file.kind;
  entry.writable = !file.read_only;
  if (!file.name_untold)
    entry.own_name = file.own_name.value_or(name.empty() ? clean(path) : name);
  entry.id = fake_id(name);
  entry.pin = new_handle(fs, name);
  return entry;
}

open_outcome open_for_writing(void *context, const reached_entry &entry, seam_handle *file) {
  fake_fs &fs = of(context);
  if (fs.failing == fault::open || fs.failing == fault::open_not_permitted)
    return fs.failing == fault::open ? open_outcome::failed : open_outcome::not_permitted;
  ++fs.opens;
  *file = new_handle(fs, fs.handles[static_cast<size_t>(entry.pin.get())]);
  return open_outcome::opened;
}

write_outcome write_at(void *context, os_handle file, uint64_t offset, const void *data, size_t size) {
  fake_fs &fs = of(context);
  const std::string name = fs.handles[static_cast<size_t>(file)];
  fs.written.push_back(name);
  if (fs.failing == fault::bad_offset)
    return write_outcome::bad_offset;
  if (fs.failing == fault::write)
    return write_outcome::failed;
  std::string &content = fs.files[name].data;
  size_t end = static_cast<size_t>(offset) + size;
  if (content.size() < end)
    content.resize(end, '\0');
  std::memcpy(&content[static_cast<size_t>(offset)], data, size);
  return write_outcome::written;
}

void names_in(const fake_fs &fs, const std::string &dir, std::vector<std::string> *names) {
  std::string prefix = dir.empty() ? "" : dir + "/";
  for (const auto &file : fs.files) {
    if (file.first.compare(0, prefix.size(), prefix) != 0)
      continue;
    std::string rest = file.first.substr(prefix.size());
    std::string name = rest.substr(0, rest.find('/'));
    if (names->empty() || names->back() != name)
      names->push_back(name);
  }
}

// A folder's times change with its entries; here its status is made of them.
reach stat_directory(void *context, std::string_view path, dir_status *status) {
  const fake_fs &fs = of(context);
  std::string dir = clean(path);
  if (!dir.empty() && !is_directory(fs, dir))
    return stored(fs, dir).empty() ? reach::none : reach::dead_end;
  std::vector<std::string> names;
  names_in(fs, dir, &names);
  std::string all;
  for (const std::string &name : names)
    all += name + '/';
  auto stamp = static_cast<int64_t>(std::hash<std::string>()(all) % 1000);
  *status = {fake_id(dir), {stamp, 1}, {stamp, 1}, fs.now};
  return reach::found;
}

// A failing listing fails part way: it has given some names already.
bool list_directory(void *context, std::string_view path, dir_status *status, std::vector<std::string> *names) {
  fake_fs &fs = of(context);
  std::string dir = clean(path);
  fs.listed.push_back(dir.empty() ? "." : dir);
  names_in(fs, dir, names);
  if (fs.failing == fault::listing && !names->empty())
    names->pop_back();
  return fs.failing != fault::listing && stat_directory(context, dir, status) == reach::found;
}

}  // namespace

file_id fake_id(const std::string &path) { return {0, std::hash<std::string>()(path)}; }

file_ops fake_fs::ops() {
  bool listing = names_differ_by_case;
  return {this,
          paths,
          pin,
          open_for_writing,
          write_at,
          listing ? stat_directory : nullptr,
          listing ? list_directory : nullptr};
}

patch_run fake_fs::run(const std::string &report_to) {
  std::optional<file_id> report;
  if (!report_to.empty())
    report = fake_id(report_to);
  return {ops(), report, {}};
}
