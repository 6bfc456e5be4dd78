#include "frontend/run_on_host.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/errors.h"

namespace {

// What a program run headless on the host leaves: its status and what it
// wrote to the standard error's descriptor.
struct Outcome {
  int status = -1;
  std::string err;
};

Outcome RunHeadless(const std::function<void()>& program) {
  frontend::HostOptions options;
  options.display = frontend::Display::kHeadless;
  testing::internal::CaptureStderr();
  const int status = frontend::RunOnHost(options, "prog", program);
  return {status, testing::internal::GetCapturedStderr()};
}

TEST(RunOnHostTest, ARuntimeErrorEndsWithItsMessageAndItsDetailOnASecondLine) {
  const Outcome plain = RunHeadless([] { platform::Fail("Division by zero"); });
  EXPECT_EQ(plain.status, 1);
  EXPECT_EQ(plain.err, "prog: Division by zero\n");
  const Outcome detailed = RunHeadless([] {
    throw platform::RuntimeError("Illegal function call", "unknown 8086 instruction at 1000:0002");
  });
  EXPECT_EQ(detailed.status, 1);
  EXPECT_EQ(detailed.err,
            "prog: Illegal function call\nprog: unknown 8086 instruction at 1000:0002\n");
}

}  // namespace
