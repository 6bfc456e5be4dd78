// The argument the viewer forms from the DOS command tail.
#include "command_tail.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandTail, IsNormalisedAsTheViewerReadsIt) {
  struct Row {
    std::string tail;
    std::string argument;
  };
  const Row rows[] = {
      {"", ""},
      {"   ", ""},
      {"/ns", "/NS"},
      {"   /Ns", "/NS"},
      {"/ns ", "/NS "},  // a trailing blank stays: a file name, not the switch
      {"/ns pic", "/NS PIC"},
      {"pic1.scr", "PIC1.SCR"},
      {" c:\\pics\\pic1.scr  ", "C:\\PICS\\PIC1.SCR  "},
      {"a.scr\rjunk", "A.SCR"},
      {std::string("b.scr\0junk", 10), "B.SCR"},
      {"\xA7lu\x9Ds.scr", "\xA7LU\x9DS.SCR"},  // Kamenicky letters unchanged
      {"[x]{y}", "[X]{Y}"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(viewer::NormaliseCommandTail(r.tail), r.argument) << "tail \"" << r.tail << "\"";
  }
}

}  // namespace
