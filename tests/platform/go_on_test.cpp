// The go-on policy: a failing step ends there, the caller goes on, and the trace
// tells what was swallowed.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/GoOn.h"

namespace kvo::plat {
namespace {

TEST(GoOn, RecordsWhatEachFailingStepThrewAndGoesOn) {
  ClearSwallowedTrace();
  int ran = 0;
  EXPECT_TRUE(GoOnRegardless("fine", [&] { ++ran; }));
  EXPECT_FALSE(GoOnRegardless("std", [&] { throw std::runtime_error("disk gone"); }));
  EXPECT_FALSE(GoOnRegardless("other", [&] { throw 42; }));
  try {
    throw std::out_of_range("row 7");
  } catch (...) {
    GoOnRegardless("in a catch block");
  }
  EXPECT_EQ(ran, 1);
  const auto trace = SwallowedTrace();
  ASSERT_EQ(trace.size(), 3u);
  EXPECT_EQ(trace[0].where, "std");
  EXPECT_EQ(trace[0].what, "disk gone");
  EXPECT_EQ(trace[1].where, "other");
  EXPECT_EQ(trace[1].what, "unknown error");
  EXPECT_EQ(trace[2].where, "in a catch block");
  EXPECT_EQ(trace[2].what, "row 7");
}

TEST(GoOn, TraceKeepsTheLatestOnly) {
  ClearSwallowedTrace();
  for (int i = 0; i < 1000; ++i) GoOnRegardless("step", [i] { throw std::runtime_error(std::to_string(i)); });
  const auto trace = SwallowedTrace();
  ASSERT_FALSE(trace.empty());
  EXPECT_LT(trace.size(), 1000u);
  EXPECT_EQ(trace.back().what, "999");
  ClearSwallowedTrace();
  EXPECT_TRUE(SwallowedTrace().empty());
}

}  // namespace
}  // namespace kvo::plat
