/*
 * Maps each interrupt to a response: a finished run, or a stuck report after an earlier interrupt,
 * ends now; an ending holds the process; a repeated request changes nothing.
 */
#include "interrupts.h"

interrupt_response respond_to_interrupt(interrupt_kind kind, const interrupt_state &state) {
  if (state.run_over || (state.stopping && state.report_stuck))
    return interrupt_response::end_now;
  if (kind == interrupt_kind::ending)
    return interrupt_response::stop_and_hold;
  return state.stopping ? interrupt_response::none : interrupt_response::stop_batch;
}

bool report_goes_on(bool interrupted_again, bool report_stuck) {
  // A further request after a first one: only a stuck report makes it end_now.
  interrupt_state state{true, report_stuck, false};
  return !interrupted_again || respond_to_interrupt(interrupt_kind::request, state) != interrupt_response::end_now;
}
