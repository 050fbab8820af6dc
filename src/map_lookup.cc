#include "map_lookup.h"

#include <algorithm>
#include <optional>

namespace {

bool less_ignoring_case(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(upper_byte(x)) < static_cast<unsigned char>(upper_byte(y));
  });
}

bool same_time(const file_time &a, const file_time &b) {
  return a.seconds == b.seconds && a.nanoseconds == b.nanoseconds;
}

bool same_status(const dir_status &a, const dir_status &b) {
  return same_file(a.id, b.id) && same_time(a.modified, b.modified) && same_time(a.changed, b.changed);
}

// A folder's times show a change only to the tick of its file system's
// clock: one changed in the tick in which it was listed may change again
// with the same times. Such a listing serves no later name (git's rule for
// "racily clean" entries). Times in whole seconds are taken for a clock of
// two seconds (FAT's); finer ones for the kernel's, which lags the system's
// clock by a few milliseconds.
constexpr int64_t NS_PER_S = 1'000'000'000;
constexpr int64_t COARSE_TICK_NS = 2 * NS_PER_S;
constexpr int64_t FINE_TICK_NS = NS_PER_S / 10;

// Whether b is later than a by more than tick_ns, for any times at all.
bool later_by_more_than(const file_time &a, const file_time &b, int64_t tick_ns) {
  if (b.seconds < a.seconds)
    return false;
  uint64_t seconds = static_cast<uint64_t>(b.seconds) - static_cast<uint64_t>(a.seconds);
  return seconds > 10 || static_cast<int64_t>(seconds) * NS_PER_S + (b.nanoseconds - a.nanoseconds) > tick_ns;
}

bool settled(const dir_status &s) {
  int64_t tick = s.modified.nanoseconds == 0 && s.changed.nanoseconds == 0 ? COARSE_TICK_NS : FINE_TICK_NS;
  return later_by_more_than(s.modified, s.read_at, tick) && later_by_more_than(s.changed, s.read_at, tick);
}

std::pair<uint64_t, uint64_t> key_of(const file_id &id) { return {id.volume, id.index}; }

// Pins what one path leads to; where something is there, it is the one found.
reach pin_path(const file_ops &ops, std::string_view path, reached_entry *found) {
  *found = ops.pin(ops.context, path);
  return found->reached;
}

// A walk through the components of an argument's two names. They pair up:
// the working name is the typed one upper-cased, so every separator stands
// at the same place in both.
struct component_walk {
  const file_ops &ops;
  folder_listings &listings;
  const map_names &names;            // the whole names, each tried before the walk
  std::string folder;                // resolved so far: "" (the current folder) or ending in a separator
  std::optional<dir_status> status;  // of folder, where known
  reached_entry *found;
};

std::string folder_name(const component_walk &w) { return w.folder.empty() ? "." : w.folder; }

// Lists the folder into the run's listings. A listing that fails, part way
// included, leaves no index: one that misses an entry could make a second
// match look like the only one.
const directory_index *list_afresh(component_walk &w) {
  directory_index index{};
  if (!w.ops.list_directory(w.ops.context, folder_name(w), &index.status, &index.names))
    return nullptr;
  std::sort(index.names.begin(), index.names.end(), less_ignoring_case);
  return &(w.listings[key_of(index.status.id)] = std::move(index));
}

// The one name of the index that matches without regard to case, or null.
const std::string *only_match(const directory_index *index, std::string_view name) {
  if (!index)
    return nullptr;
  auto matches = std::equal_range(index->names.begin(), index->names.end(), name, less_ignoring_case);
  return matches.second - matches.first == 1 ? &*matches.first : nullptr;
}

// Looks at one path in the folder: the last component by a pin, which
// leaves its answer in *found; a folder on the way by its status, which
// then serves the next component's listing.
reach try_path(component_walk &w, std::string path, bool last) {
  if (last)
    return pin_path(w.ops, path, w.found);
  dir_status status{};
  reach reached = w.ops.stat_directory(w.ops.context, path, &status);
  if (reached == reach::found) {
    w.folder = std::move(path) + '/';
    w.status = status;
  }
  return reached;
}

// Resolves one component: its exact names first, none twice, then the one
// match of the folder's listing.
bool resolve(component_walk &w, std::string_view typed_part, std::string_view working_part, bool last) {
  // A whole name was queried before the walk, and the working part may be
  // the typed part. A folder that may not be searched hides all it holds.
  const std::string_view exact[] = {typed_part, working_part};
  for (size_t i = 0; i < (working_part == typed_part ? 1 : 2); ++i) {
    std::string path = w.folder + std::string(exact[i]);
    reach reached =
        path == w.names.in_typed_case || path == w.names.working ? reach::none : try_path(w, std::move(path), last);
    if (reached == reach::found || reached == reach::blocked)
      return reached == reach::found;
  }
  dir_status status{};
  if (!w.status && w.ops.stat_directory(w.ops.context, folder_name(w), &status) == reach::found)
    w.status = status;
  if (!w.status)
    return false;
  auto known = w.listings.find(key_of(w.status->id));
  bool cached =
      known != w.listings.end() && same_status(known->second.status, *w.status) && settled(known->second.status);
  const std::string *match = only_match(cached ? &known->second : list_afresh(w), typed_part);
  if (!match)
    return false;
  reach reached = try_path(w, w.folder + *match, last);
  // What a cached index shows must still be there. Where it is gone although
  // the folder's status looked the same (a clock too coarse to show the
  // change), the folder is listed again, once. An entry that leads nowhere is
  // still there, and a folder that may not be searched hides every entry
  // alike: there the index was right.
  if (reached != reach::none || !cached)
    return reached == reach::found;
  match = only_match(list_afresh(w), typed_part);
  return match != nullptr && try_path(w, w.folder + *match, last) == reach::found;
}

bool walk_components(component_walk &w) {
  std::string_view typed = w.names.in_typed_case;
  if (is_separator(typed[0], w.ops.paths))
    w.folder = "/";
  for (size_t start = 0, end = 0; start < typed.size(); start = end + 1) {
    for (end = start; end < typed.size() && !is_separator(typed[end], w.ops.paths);)
      ++end;
    std::string_view part = typed.substr(start, end - start);
    if (part.empty() || part == ".")  // the folder it is in
      continue;
    if (part == "..") {
      w.folder.append("../");
      w.status.reset();
      continue;
    }
    // The typed name ends in its last component: it always has an extension.
    if (!resolve(w, part, std::string_view(w.names.working).substr(start, end - start), end == typed.size()))
      return false;
  }
  return w.found->reached == reach::found;
}

}  // namespace

bool find_file(const map_names &names, const file_ops &ops, folder_listings &listings, reached_entry *found) {
  if (pin_path(ops, names.in_typed_case, found) == reach::found)
    return true;
  // Where the name typed is there but leads nowhere, a match without regard
  // to case could only be that entry again, or a second one beside it.
  bool typed_leads_nowhere = found->reached == reach::dead_end;
  if (names.working != names.in_typed_case && pin_path(ops, names.working, found) == reach::found)
    return true;
  if (typed_leads_nowhere || ops.list_directory == nullptr)
    return false;
  component_walk w{ops, listings, names, "", std::nullopt, found};
  return walk_components(w);
}
