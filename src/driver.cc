#include "driver.h"

#include <new>
#include <optional>

#include "report.h"

namespace {

// A vast folder can exhaust a tight memory limit. Then the map at hand
// counts as not found, as in a folder that cannot be listed, and the batch
// stops, as after an interrupt.
patch_result patch_within_memory(const map_names &names, patch_run &run, bool *memory_ran_out) {
  try {
    return patch_map(names, run);
  } catch (const std::bad_alloc &) {
    *memory_ran_out = true;
    return patch_result::not_found;
  }
}

// Everything that may ask for memory comes before a map is begun: its
// names, its shown name, and the report buffer's memory for its whole line. So
// memory that runs out stops the batch where it stands, with whole lines
// for every map handled.
bool run_batch(const std::vector<std::string_view> &arguments, patch_run &run, output &out, bool (*interrupted)()) {
  bool all_patched = true;
  bool memory_ran_out = false;
  map_names names;
  for (std::string_view argument : arguments) {
    if (interrupted() || memory_ran_out)
      break;
    make_map_names(argument, run.ops.paths, &names);
    size_t line_size = line_size_at_most(names.working);
    if (!make_room(out, line_size))
      break;
    out.pending.reserve(out.pending.size() + line_size + 1);  // a text-mode line end takes one more
    write_progress_text(out, names.working);
    if (out.failed && interrupted())
      break;                             // the report was given up: no map is begun whose line cannot go out
    std::optional<patch_result> result;  // none for a name that is no map name
    if (is_map_name(names.working, run.ops.paths))
      result = patch_within_memory(names, run, &memory_ran_out);
    write_text(out, verdict_text(result));
    all_patched = all_patched && result == patch_result::patched;
  }
  return all_patched;
}

}  // namespace

int run_tool(const std::string &program_path, const std::vector<std::string_view> &arguments, patch_run &run,
             output &out, bool (*interrupted)()) {
  if (arguments.empty()) {
    write_usage_text(out, program_path);
    flush_output(out);
    return EXIT_USAGE;
  }
  bool all_patched = false;
  try {
    size_t head_size = BANNER_TEXT.size() + SEPARATOR_TEXT.size();
    if (make_room(out, head_size)) {
      out.pending.reserve(out.pending.size() + 2 * head_size);  // text-mode line ends may double it
      write_text(out, BANNER_TEXT);
      write_text(out, SEPARATOR_TEXT);
    }
    all_patched = run_batch(arguments, run, out, interrupted);
  } catch (const std::bad_alloc &) {
    // The batch stops where it stands: not every name was patched.
  }
  bool output_complete = flush_output(out);
  return all_patched && output_complete ? EXIT_ALL_PATCHED : EXIT_SOME_FAILED;
}
