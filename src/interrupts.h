// What an interrupt does, by when it comes: one rule for every platform.
// The first stops the batch after the map at hand, and the report goes out
// with a whole line for every map handled. Any more count as one, however
// many and however fast they come (a signal to the tool and then to its
// group, Ctrl-C to a pipeline), but for one that finds the report stuck on
// its output (a paused terminal, a pipe that nobody reads): that one ends the
// tool at once, as the first would have ended it, and nothing more is
// patched. A report whose reader reads, however slowly, is never cut.
#pragma once

enum class interrupt_kind {
  request,  // Ctrl+C, Ctrl+Break, SIGINT, SIGTERM, SIGHUP
  ending,   // the console closes, the user logs off, the system shuts down: the process ends once told
};

enum class interrupt_response {
  none,           // counts as one that came before
  stop_batch,     // the batch stops after the map at hand
  stop_and_hold,  // the same, and the process is kept until the report is out
  end_now,
};

struct interrupt_state {
  bool stopping;      // an interrupt came before
  bool report_stuck;  // since then the report's output has taken nothing for REPORT_STUCK_MS
  bool run_over;      // the report is out and the tool waits for a key
};

// How long an output that takes nothing is waited on, once a further
// interrupt has come, before the report counts as stuck.
constexpr int REPORT_STUCK_MS = 500;

interrupt_response respond_to_interrupt(interrupt_kind kind, const interrupt_state &state);

// Whether the report goes on waiting for an output that takes nothing: not
// once a further interrupt has come and the report is stuck. Given up, it
// drops the rest, and the tool ends as the first interrupt would have
// ended it.
bool report_goes_on(bool interrupted_again, bool report_stuck);
