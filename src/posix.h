// What the POSIX files share: the interrupts, which the report's writes heed.
#pragma once

// Whether another interrupt came since the one that stopped the batch.
bool interrupted_again();
// Ends the process as the interrupt that stopped the batch ends it.
[[noreturn]] void end_by_interrupt();
