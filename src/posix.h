// What the POSIX files share: the interrupts, which the report's writes
// heed, and the folder of the process's own descriptors.
#pragma once

#include <signal.h>

// The signals that interrupt a run.
sigset_t interrupt_signals();
// Whether another interrupt came since the one that stopped the batch.
bool interrupted_again();
// Ends the process as the interrupt that stopped the batch ends it.
[[noreturn]] void end_by_interrupt();

// This process's own descriptors as a folder (Linux: /proc/self/fd, proven
// so), held from the first call on; -1 where it cannot be had. An entry
// there opens the file that the descriptor of its number holds.
int own_descriptor_folder();
