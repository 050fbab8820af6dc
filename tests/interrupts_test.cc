#include "interrupts.h"

#include <gtest/gtest.h>

namespace {

using response = interrupt_response;

// Each kind of interrupt in each state of a run: a closing console, a logoff
// and a shutdown keep the process until the report is out; only a report
// stuck on its output, or a run that is over, ends it at once.
TEST(interrupts, every_kind_in_every_state) {
  const interrupt_state running{false, false, false}, stopping{true, false, false}, stuck{true, true, false},
      over{false, false, true};
  struct kind_case {
    interrupt_kind kind;
    response running, stopping, stuck, over;
  };
  const kind_case cases[] = {
      {interrupt_kind::request, response::stop_batch, response::none, response::end_now, response::end_now},
      {interrupt_kind::ending, response::stop_and_hold, response::stop_and_hold, response::end_now, response::end_now},
  };
  for (const kind_case &c : cases) {
    EXPECT_EQ(respond_to_interrupt(c.kind, running), c.running);
    EXPECT_EQ(respond_to_interrupt(c.kind, stopping), c.stopping);
    EXPECT_EQ(respond_to_interrupt(c.kind, stuck), c.stuck);
    EXPECT_EQ(respond_to_interrupt(c.kind, over), c.over);
  }
}

TEST(interrupts, the_report_is_given_up_only_where_stuck_after_a_further_interrupt) {
  EXPECT_TRUE(report_goes_on(false, true));
  EXPECT_TRUE(report_goes_on(true, false));
  EXPECT_FALSE(report_goes_on(true, true));
}

}  // namespace
