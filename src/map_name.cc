#include "map_name.h"

#include <algorithm>

#include "win32_paths.h"
#include "wtf8.h"

namespace {

bool is_drive(std::string_view start) {
  char c = start.size() == 2 ? upper_byte(start[0]) : '\0';
  return c >= 'A' && c <= 'Z' && start[1] == ':';
}

// The last component's extension, after its last dot; none where the
// component has no dot but at its first byte, which starts a name, not an
// extension. A drive ("Z:") stands before the first component, not in it.
bool find_extension(std::string_view name, path_syntax paths, std::string_view *extension) {
  // The part before the extension ends after the last dot or separator.
  auto last = std::find_if(name.rbegin(), name.rend(), [paths](char c) { return c == '.' || is_separator(c, paths); });
  size_t end = static_cast<size_t>(name.rend() - last);
  if (end < 2 || name[end - 1] != '.')
    return false;
  size_t before = end - 2;  // the byte before the dot
  if (is_separator(name[before], paths) || (paths == path_syntax::win32 && is_drive(name.substr(0, end - 1))))
    return false;
  *extension = name.substr(end);
  return true;
}

}  // namespace

bool has_extension(std::string_view name, path_syntax paths) {
  std::string_view extension;
  return find_extension(name, paths, &extension);
}

std::string make_working_name(std::string_view argument, path_syntax paths) {
  map_names names;
  make_map_names(argument, paths, &names);
  return names.working;
}

bool is_map_name(std::string_view working_name, path_syntax paths) {
  std::string_view extension;
  return find_extension(working_name, paths, &extension) && extension == MAP_TAG;
}

bool is_map_file_name(std::string_view name, path_syntax paths) {
  std::string_view extension;
  if (!find_extension(name, paths, &extension))
    return false;
  return std::equal(extension.begin(), extension.end(), MAP_TAG.begin(), MAP_TAG.end(),
                    [](char c, char tag) { return upper_byte(c) == tag; });
}

void make_map_names(std::string_view argument, path_syntax paths, map_names *names) {
  names->in_typed_case.assign(argument);
  if (!has_extension(argument, paths)) {
    names->in_typed_case += '.';
    for (char c : MAP_EXTENSION)  // as people type it, in lower case
      names->in_typed_case += static_cast<char>(c - 'A' + 'a');
  }
  names->working.resize(names->in_typed_case.size());
  std::transform(names->in_typed_case.begin(), names->in_typed_case.end(), names->working.begin(), upper_byte);
}

bool names_a_device(std::string_view name, path_syntax paths) {
  std::u16string units;
  return paths == path_syntax::win32 && utf16_from_wtf8(name, &units) && kind_of_path(units) == name_kind::device;
}
