// Buffered report output: immediate on a console, otherwise blocks of whole
// lines, and a failing sink never stops the caller.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "file_id.h"

struct output {
  // Writes all of the bytes or reports failure.
  bool (*sink)(void *context, const char *data, size_t size);
  // Whether the sink takes size bytes more at once, without waiting; with
  // wait, waits until it does, or is false once an interrupt has come. None
  // for a sink that never waits (a file).
  bool (*room)(void *context, size_t size, bool wait);
  void *context;
  bool immediate;  // flush after every text, so a console shows it at once
  bool crlf;       // text-mode line ends: each "\n" is written as "\r\n"
  bool failed;     // some text could not be written; later texts are dropped
  std::string pending;
};

constexpr size_t OUTPUT_BLOCK = size_t{64} * 1024;

output make_output(bool (*sink)(void *, const char *, size_t), void *context, bool immediate, bool crlf);
// A text is written in pieces, then ended: a console shows it once it ends.
void append_text(output &out, std::string_view piece);
void end_text(output &out);
void write_text(output &out, std::string_view text);  // one whole text
// True when everything written so far reached the sink.
bool flush_output(output &out);
// Readies the output for a line of at most size bytes, before anything it
// tells of is done: the sink then takes it and all before it without
// waiting, so that no line waits on a reader once its map is patched. False
// where an interrupt came while the sink had no room; then nothing of the
// line may be begun.
bool make_room(output &out, size_t size);

// How much of data to write at once, where each write ends a line and holds
// at most limit bytes (what a pipe takes whole or not at all): the whole
// lines that fit, or the first line alone where even that does not fit.
size_t whole_lines_within(std::string_view data, size_t limit);

// Standard output, set up for the console or a redirection: each platform's
// own (output-posix.cc, output-win32.cc).
output platform_stdout();
// The file that standard output writes to, where it is one the system can tell.
std::optional<file_id> platform_stdout_file();
