// Czech letters in DOS names are upper-cased through the code page, and
// every lookup ignores their case as it ignores the case of A-Z.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos_test_util.h"
#include "tests/support/machine_fixture.h"

namespace {

using scrview_test::DosSearcher;
using scrview_test::Found;
using scrview_test::ReadThrough;

class DosCodePageCaseTest : public scrview_test::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    WriteHostFile("kořen/x.txt", "x");
    WriteHostFile("Čaj.txt", "upper");
    WriteHostFile("čaj.txt", "lower");  // the same 8.3 name in DOS's case: an alias
    WriteHostFile("žluťoučký kůň.scr", "horse");
  }
};

TEST_F(DosCodePageCaseTest, NamesAreUpperCaseAndLookupsIgnoreCase) {
  DosSearcher dos(*machine_);
  // Host byte order: kořen, Čaj.txt, čaj.txt, žluťoučký kůň.scr.
  EXPECT_EQ(dos.All("*.*", 0x10), (std::vector<Found>{{"KO\x9E"
                                                       "EN",
                                                       0x10},
                                                      {"\x80"
                                                       "AJ.TXT",
                                                       0},
                                                      {"\x80"
                                                       "AJ~1.TXT",
                                                       0},
                                                      {"\x92LU\x86OU~1.SCR", 0}}));
  const struct {
    std::string name;
    std::string result;
  } rows[] = {
      {"\x92LU\x86OU~1.SCR", "horse"},  // ŽLUŤOU~1.SCR
      {"\x91lu\x9Fou~1.scr", "horse"},  // žluťou~1.scr
      {"\x92lu\x9FOU~1.Scr", "horse"},
      {"\x80"
       "AJ.TXT",
       "upper"},
      {"\x87"
       "aj.txt",
       "upper"},  // čaj.txt is ČAJ.TXT, the first host name's
      {"\x87"
       "aj~1.txt",
       "lower"},
      {"KO\x9E"
       "EN\\X.TXT",
       "x"},
      {"ko\xA9"
       "en\\x.txt",
       "x"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(ReadThrough(row.name), row.result) << row.name;
  }
  EXPECT_EQ(dos.Names("\x91lu\x9F*.*", 0), (std::vector<std::string>{"\x92LU\x86OU~1.SCR"}));
  EXPECT_EQ(dos.Names("\x87"
                      "AJ*.TXT",
                      0),
            (std::vector<std::string>{"\x80"
                                      "AJ.TXT",
                                      "\x80"
                                      "AJ~1.TXT"}));
}

}  // namespace
