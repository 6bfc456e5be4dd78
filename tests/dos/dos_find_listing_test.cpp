// Searches over listings that change, large listings, and host entries that
// are not plain files or directories: every record a search gives must tell
// the host as it is when the search comes to that entry.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "dos_test_util.h"
#include "platform/dos/dos.h"
#include "tests/support/machine_fixture.h"

namespace {

using scrview_test::DosSearcher;
using scrview_test::Found;
namespace fs = std::filesystem;

// What the record says of the entry it holds now.
struct Record {
  std::string name;
  uint8_t attribute = 0;
  uint16_t time = 0;
  uint16_t date = 0;
  uint32_t size = 0;
  friend bool operator==(const Record&, const Record&) = default;
};

std::ostream& operator<<(std::ostream& out, const Record& r) {
  return out << r.name << " attr " << int{r.attribute} << " time " << r.time << " date " << r.date
             << " size " << r.size;
}

class DosFindListingTest : public scrview_test::MachineTest {
 protected:
  Record Current(const DosSearcher& dos) const {
    const uint32_t at = dos.dta().Linear();
    Record r;
    r.name = dos.Current().name;
    r.attribute = machine_->Peek(at + 21);
    r.time = machine_->PeekWord(at + 22);
    r.date = machine_->PeekWord(at + 24);
    r.size = machine_->PeekWord(at + 26) | uint32_t{machine_->PeekWord(at + 28)} << 16;
    return r;
  }
  std::vector<Record> AllRecords(DosSearcher& dos, const std::string& search_path, uint16_t mask) {
    std::vector<Record> records;
    for (uint16_t ax = dos.First(search_path, mask); ax == 0; ax = dos.Next()) {
      records.push_back(Current(dos));
    }
    return records;
  }
  // Sets the host time of a file to a local time, whole seconds.
  void SetLocalTime(const std::string& relative, int year, int month, int day, int hour, int minute,
                    int second) {
    tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    const timeval times[2] = {{mktime(&local), 0}, {mktime(&local), 0}};
    ASSERT_EQ(utimes((root_ / relative).c_str(), times), 0) << relative;
  }
};

// More entries than the host is asked about at a time: each record has the
// size and time of its own entry, in the order of the host names.
TEST_F(DosFindListingTest, EveryEntryOfALargeListingHasItsOwnSizeAndTime) {
  constexpr int kFiles = 300;
  std::vector<Record> expected;
  for (int i = 0; i < kFiles; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "big/picture number %03d.scr", i);
    WriteHostFile(name, std::string(static_cast<size_t>(i * 7 + 1), 'x'));
    const int month = 1 + i % 12, day = 1 + i % 28, hour = 8 + i % 12, minute = i % 60;
    const int second = (i % 30) * 2;
    SetLocalTime(name, 2001 + i % 20, month, day, hour, minute, second);
    Record r;
    r.time = static_cast<uint16_t>(hour << 11 | minute << 5 | second / 2);
    r.date = static_cast<uint16_t>((2001 + i % 20 - 1980) << 9 | month << 5 | day);
    r.size = static_cast<uint32_t>(i * 7 + 1);
    expected.push_back(r);
  }
  fs::create_directory(root_ / "big" / "picture folder.scr");
  SetLocalTime("big/picture folder.scr", 1999, 12, 31, 23, 58, 58);

  DosSearcher dos(*machine_);
  std::vector<Record> records = AllRecords(dos, "C:\\BIG\\*.SCR", 0x10);
  // Host order puts "picture folder.scr" before "picture number ...".
  ASSERT_EQ(records.size(), static_cast<size_t>(kFiles + 1));
  EXPECT_EQ(records.front(),
            (Record{"PICTUR~1.SCR", 0x10, 23 << 11 | 58 << 5 | 29, 19 << 9 | 12 << 5 | 31, 0}));
  records.erase(records.begin());
  for (size_t i = 0; i < records.size(); ++i) {
    expected[i].name = records[i].name;  // the aliases are pinned below
    EXPECT_EQ(records[i], expected[i]) << "host file number " << i;
  }
  EXPECT_EQ(records[0].name, "PICTUR~2.SCR");
  EXPECT_EQ(records[7].name, "PICTUR~9.SCR");
  EXPECT_EQ(records[8].name, "PICTU~10.SCR");
  EXPECT_EQ(records.back().name, "PICT~301.SCR");
}

// A search sees the directory as it is when it starts: added, removed and
// renamed entries and changed sizes show, and the aliases are numbered anew.
TEST_F(DosFindListingTest, EachSearchSeesTheListingAsItIsNow) {
  WriteHostFile("long name b.txt", "bb");
  DosSearcher dos(*machine_);
  const auto names_and_sizes = [&] {
    std::vector<std::string> out;
    for (const Record& r : AllRecords(dos, "*.TXT", 0)) {
      out.push_back(r.name + " " + std::to_string(r.size));
    }
    return out;
  };
  using Names = std::vector<std::string>;
  EXPECT_EQ(names_and_sizes(), (Names{"LONGNA~1.TXT 2"}));
  EXPECT_EQ(names_and_sizes(), (Names{"LONGNA~1.TXT 2"}));  // the same listing again
  WriteHostFile("long name a.txt", "a");
  EXPECT_EQ(names_and_sizes(), (Names{"LONGNA~1.TXT 1", "LONGNA~2.TXT 2"}));
  WriteHostFile("long name b.txt", "bbbb");
  EXPECT_EQ(names_and_sizes(), (Names{"LONGNA~1.TXT 1", "LONGNA~2.TXT 4"}));
  fs::remove(root_ / "long name a.txt");
  EXPECT_EQ(names_and_sizes(), (Names{"LONGNA~1.TXT 4"}));
  fs::rename(root_ / "long name b.txt", root_ / "SHORT.TXT");
  EXPECT_EQ(names_and_sizes(), (Names{"SHORT.TXT 4"}));
  // A file replaced by a directory of the same name.
  fs::remove(root_ / "SHORT.TXT");
  fs::create_directory(root_ / "SHORT.TXT");
  EXPECT_EQ(names_and_sizes(), (Names{}));
  EXPECT_EQ(dos.All("*.TXT", 0x10), (std::vector<Found>{{"SHORT.TXT", 0x10}}));
}

// Within one search an entry is asked of the host when the search comes to
// it: one removed meanwhile is not given, one that grew gives its new size.
TEST_F(DosFindListingTest, ALongSearchTellsLaterEntriesAsTheyAreThen) {
  for (int i = 0; i < 100; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "F%03d.DAT", i);
    WriteHostFile(name, "x");
  }
  DosSearcher dos(*machine_);
  ASSERT_EQ(dos.First("*.DAT", 0), 0);
  fs::remove(root_ / "F095.DAT");
  WriteHostFile("F090.DAT", "grown");
  std::vector<Record> records{Current(dos)};
  while (dos.Next() == 0) records.push_back(Current(dos));
  ASSERT_EQ(records.size(), 99u);
  EXPECT_EQ(records[90].name, "F090.DAT");
  EXPECT_EQ(records[90].size, 5u);
  EXPECT_EQ(records[94].name, "F094.DAT");
  EXPECT_EQ(records[95].name, "F096.DAT");
}

// Links count as what they lead to; the host's pipes and links to nowhere
// are not shown.
TEST_F(DosFindListingTest, LinksAndSpecialHostEntries) {
  WriteHostFile("target.txt", "12345678");
  fs::create_directory(root_ / "folder");
  fs::create_symlink(root_ / "target.txt", root_ / "LINK.TXT");
  fs::create_directory_symlink(root_ / "folder", root_ / "LINKDIR");
  fs::create_symlink(root_ / "missing.txt", root_ / "DANGLING.TXT");
  ASSERT_EQ(mkfifo((root_ / "PIPE").c_str(), 0600), 0);

  DosSearcher dos(*machine_);
  // Host order: "DANGLING.TXT" "LINK.TXT" "LINKDIR" "PIPE" "folder" "target.txt".
  EXPECT_EQ(dos.All("*.*", 0x10),
            (std::vector<Found>{
                {"LINK.TXT", 0}, {"LINKDIR", 0x10}, {"FOLDER", 0x10}, {"TARGET.TXT", 0}}));
  EXPECT_EQ(dos.Names("*.*", 0), (std::vector<std::string>{"LINK.TXT", "TARGET.TXT"}));
  ASSERT_EQ(dos.First("LINK.TXT", 0), 0);
  EXPECT_EQ(Current(dos).size, 8u);
  EXPECT_EQ(dos.First("PIPE", 0x10), 18);
}

// A listing that reads names and kinds only takes them from the directory
// where it tells them: the same entries are found, with the directory and
// hidden bits, and no size, time or read-only bit; what the directory cannot
// tell (links) is looked at as in every search.
TEST_F(DosFindListingTest, NamesAndKindsOnlyListingsReadNoMoreOfTheHost) {
  WriteHostFile("FILE.TXT", "12345678");
  WriteHostFile(".HIDDEN", "x");
  WriteHostFile("target.txt", "123");
  fs::create_directory(root_ / "folder");
  fs::create_symlink(root_ / "target.txt", root_ / "LINK.TXT");
  fs::create_symlink(root_ / "missing.txt", root_ / "DANGLING.TXT");
  ASSERT_EQ(mkfifo((root_ / "PIPE").c_str(), 0600), 0);
  ASSERT_EQ(chmod((root_ / "FILE.TXT").c_str(), 0444), 0);

  const struct {
    platform::ListingUse use;
    std::vector<Record> records;
  } rows[] = {
      {platform::ListingUse::kNamesAndKinds,
       {{"HIDDEN~1", 0x02, 0, 0, 0},
        {"FILE.TXT", 0, 0, 0, 0},
        {"LINK.TXT", 0, 0, 0, 3},  // looked at: a link
        {"FOLDER", 0x10, 0, 0, 0},
        {"TARGET.TXT", 0, 0, 0, 0}}},
      {platform::ListingUse::kWhole,
       {{"HIDDEN~1", 0x02, 0, 0, 1},
        {"FILE.TXT", 0x01, 0, 0, 8},
        {"LINK.TXT", 0, 0, 0, 3},
        {"FOLDER", 0x10, 0, 0, 0},
        {"TARGET.TXT", 0, 0, 0, 3}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.use == platform::ListingUse::kWhole ? "whole" : "names and kinds");
    const platform::SharedListingScope scope(row.use);
    DosSearcher dos(*machine_);
    std::vector<Record> records = AllRecords(dos, "*.*", 0x12);
    ASSERT_EQ(records.size(), row.records.size());
    EXPECT_EQ(records[1].date != 0, row.use == platform::ListingUse::kWhole);
    for (Record& r : records) {
      r.time = 0;  // the host's times are the test's own moment
      r.date = 0;
    }
    EXPECT_EQ(records, row.records);
  }
}

// A record that does not fit in ordinary memory in one piece (it runs past
// the end of its segment) is written as well.
TEST_F(DosFindListingTest, RecordAtTheEndOfItsSegment) {
  WriteHostFile("plain.txt", "12345");
  DosSearcher dos(*machine_);
  const platform::FarPtr area{0x3000, 0xFFF0};
  platform::Registers regs;
  regs.ax = 0x1A00;
  regs.ds = area.segment;
  regs.dx = area.offset;
  platform::Interrupt(0x21, regs);
  const platform::FarPtr search_path{0x2000, 0};
  machine_->WriteBlock(search_path, std::string("PLAIN.TXT", 10));
  regs = {};
  regs.ax = 0x4E00;
  regs.ds = search_path.segment;
  regs.dx = search_path.offset;
  platform::Interrupt(0x21, regs);
  ASSERT_EQ(regs.ax, 0);
  // Offsets past FFFF wrap to the segment's start: the attribute (21) at
  // 0005, the size (26) at 000A, the name (30) at 000E.
  EXPECT_EQ(machine_->Peek({0x3000, 0x0005}), 0);
  EXPECT_EQ(machine_->PeekWord((0x3000u << 4) + 0x000A), 5);
  EXPECT_EQ(machine_->ReadAsciiz({0x3000, 0x000E}, 13), "PLAIN.TXT");
  regs = {};
  regs.ax = 0x4F00;
  platform::Interrupt(0x21, regs);
  EXPECT_EQ(regs.ax, 18);
}

}  // namespace
