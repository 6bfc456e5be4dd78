// DirList over host directory trees on drive C: (the fixture's root_).
#include "sluzby/dir_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "sluzby/drives.h"
#include "tests/support/machine_fixture.h"

namespace {

// A field as DirList writes it: the name filled up with spaces to 12 bytes.
std::string Field(const std::string& name) { return name + std::string(12 - name.size(), ' '); }

// The list DirList gives for these directories and files, in this order.
std::string List(const std::vector<std::string>& directories,
                 const std::vector<std::string>& files) {
  std::string list;
  for (const auto& d : directories) list += Field(d);
  for (const auto& f : files) list += Field(f);
  list += std::string(directories.size(), '\1');
  list += std::string(files.size(), '\0');
  return list;
}

class DirListTest : public scrview_test::MachineTest {
 protected:
  void MakeDir(const std::string& relative) {
    std::filesystem::create_directories(root_ / relative);
  }
  void MakeFile(const std::string& relative) { WriteHostFile(relative, "x"); }

  std::string Listed(std::string path, std::string mask = "*.*") {
    return sluzby::DirList(path, mask);
  }
};

TEST_F(DirListTest, GivesFieldsThenFlagsDirectoriesFirst) {
  MakeDir("PICS");
  MakeDir("DOCS");
  MakeFile("README.TXT");
  MakeFile("A.SCR");
  MakeFile("Z");
  const std::string list = Listed("C:\\");
  EXPECT_EQ(list, List({"DOCS", "PICS"}, {"a.scr", "readme.txt", "z"}));
  ASSERT_EQ(list.size(), 65u);
  EXPECT_EQ(list.substr(60), std::string("\1\1\0\0\0", 5));
  EXPECT_EQ(list.substr(12, 12), "PICS        ");
  EXPECT_EQ(list.substr(36, 12), "readme.txt  ");
}

TEST_F(DirListTest, EmptyMaskListsAllFilesAndIsWrittenBack) {
  MakeFile("A.SCR");
  MakeFile("B.TXT");
  MakeFile("NOEXT");
  std::string path = "C:\\", mask;
  EXPECT_EQ(sluzby::DirList(path, mask), List({}, {"a.scr", "b.txt", "noext"}));
  EXPECT_EQ(mask, "*.*");
}

TEST_F(DirListTest, PathIsNormalisedInCallersVariable) {
  struct Row {
    std::string path, written_back;
  };
  for (const Row& row : {Row{"C:\\PICS", "C:\\PICS\\"}, Row{"C:\\PICS\\", "C:\\PICS\\"},
                         Row{".", ".\\"}, Row{"", "\\"}, Row{"C:", "C:"}, Row{"C:\\", "C:\\"}}) {
    std::string path = row.path, mask = "*.*";
    sluzby::DirList(path, mask);
    EXPECT_EQ(path, row.written_back) << "path \"" << row.path << "\"";
  }
}

TEST_F(DirListTest, PathFormsNameTheDirectoriesDosWould) {
  MakeFile("ROOT.TXT");
  MakeFile("PICS/IN.SCR");
  MakeDir("PICS/OLD");
  MakeFile("PICS/OLD/DEEP.SCR");
  platform::MachineConfig config;
  config.drives.push_back({'C', root_});
  config.host_cwd = root_ / "PICS";
  Reboot(config);

  const std::string root = List({"PICS"}, {"root.txt"});
  const std::string pics = List({"OLD"}, {"in.scr"});
  struct Row {
    std::string path, list;
  };
  for (const Row& row :
       {Row{"", root}, Row{"\\", root}, Row{"C:\\", root}, Row{"c:\\", root}, Row{"C:", pics},
        Row{".", pics}, Row{"C:\\PICS", pics}, Row{"C:\\PICS\\", pics},
        Row{"OLD", List({}, {"deep.scr"})}, Row{"..", root}, Row{"C:\\PICS\\OLD\\..", pics}}) {
    EXPECT_EQ(Listed(row.path), row.list) << "path \"" << row.path << "\"";
  }
}

TEST_F(DirListTest, NothingListableGivesEmptyList) {
  MakeDir("EMPTY");
  MakeFile("FILE.TXT");
  MakeDir("ONLYDIR/SUB");
  // A live search left in the shared search record must not leak into a
  // listing whose own search finds nothing.
  EXPECT_EQ(sluzby::FileExists("C:\\*.*"), -1);
  EXPECT_EQ(Listed("C:\\MISSING"), "");
  EXPECT_EQ(Listed("C:\\EMPTY"), "");
  EXPECT_EQ(Listed("C:\\FILE.TXT"), "");
  EXPECT_EQ(Listed("Q:\\"), "");
  EXPECT_EQ(Listed("C:\\ONLYDIR", "*.scr"), List({"SUB"}, {}));
}

TEST_F(DirListTest, DirectoriesIgnoreTheMaskAndFilesFollowIt) {
  MakeDir("PICS");
  MakeDir("DOCS.OLD");
  MakeFile("A.SCR");
  MakeFile("B.TXT");
  MakeFile("C.SCR");
  EXPECT_EQ(Listed("C:\\", "*.scr"), List({"DOCS.OLD", "PICS"}, {"a.scr", "c.scr"}));
  EXPECT_EQ(Listed("C:\\", "*.bmp"), List({"DOCS.OLD", "PICS"}, {}));
}

TEST_F(DirListTest, HiddenFileIsListedHiddenDirectoryIsNot) {
  MakeDir("VISIBLE");
  MakeDir(".hiddendir");
  MakeFile(".hiddendir/INSIDE.TXT");
  MakeFile("HID/.secret");
  const std::string root = Listed("C:\\");
  EXPECT_EQ(root, List({"HID", "VISIBLE"}, {}));
  // The hidden file is the one file entry of HID, whatever DOS calls it.
  const std::string hid = Listed("C:\\HID");
  ASSERT_EQ(hid.size(), 13u);
  EXPECT_EQ(hid[12], '\0');
  EXPECT_NE(hid.substr(0, 12), std::string(12, ' '));
}

TEST_F(DirListTest, EachGroupIsInByteOrderWithTheSpaceFiller) {
  for (const char* name : {"AB.C", "AX", "AB", "AA", "_X", "A.B", "1.TXT", "Z9"}) MakeFile(name);
  for (const char* name : {"BB", "B.A", "B", "9"}) MakeDir(name);
  EXPECT_EQ(Listed("C:\\"),
            List({"9", "B", "B.A", "BB"}, {"1.txt", "_x", "a.b", "aa", "ab", "ab.c", "ax", "z9"}));
}

// Host names in UTF-8 reach DOS in the Kamenicky code page, upper-cased
// through it (c with caron 87h as C with caron 80h, a with acute A0h as
// A with acute 8Fh): bytes from 80h up sort after ASCII, directories keep
// DOS's case, and file names are lowered through the code page as DOS
// upper-cased them, so they come back as the host spells them.
TEST_F(DirListTest, CodePageLettersSortUnsignedAndFileNamesAreLowered) {
  MakeFile(
      "\xC4\x8D"
      "aj.txt");  // U+010D
  MakeFile(
      "\xC3\xA1"
      "b.txt");  // U+00E1
  MakeFile("zz.txt");
  MakeDir(
      "\xC4\x8C"
      "ASY");  // U+010C, 80h
  MakeDir("ZED");
  EXPECT_EQ(Listed("C:\\"), List({"ZED",
                                  "\x80"
                                  "ASY"},
                                 {"zz.txt",
                                  "\x87"
                                  "aj.txt",
                                  "\xA0"
                                  "b.txt"}));
}

TEST_F(DirListTest, CzechCapitalsOfFileNamesAreLowered) {
  struct Row {
    std::string host_name;  // UTF-8
    std::string field;      // Kamenicky
  };
  const Row rows[] = {
      {"obr\xC3\xA1zek.scr", "obr\xA0zek.scr"},              // OBRÁZEK.SCR to DOS
      {"\xC5\x98\xC3\x8D\xC5\xA0.SCR", "\xA9\xA1\xA8.scr"},  // ŘÍŠ.SCR, already upper
      {"\xC5\xAF\xC5\xBE.scr", "\x96\x91.scr"},              // ůž
  };
  for (const Row& row : rows) {
    const std::filesystem::path dir = root_ / "ONE";
    std::filesystem::remove_all(dir);
    MakeFile("ONE/" + row.host_name);
    EXPECT_EQ(Listed("C:\\ONE"), List({}, {row.field})) << row.host_name;
  }
}

TEST_F(DirListTest, ManyEntriesComeSorted) {
  std::vector<std::string> files;
  for (int i = 999; i >= 0; --i) {
    const std::string name = "F" + std::to_string(i * 7919 % 1000) + ".SCR";
    MakeFile(name);
  }
  for (int i = 0; i < 1000; ++i) {
    std::string name = "f" + std::to_string(i) + ".scr";
    files.push_back(name);
  }
  std::sort(files.begin(), files.end(),
            [](const std::string& a, const std::string& b) { return Field(a) < Field(b); });
  EXPECT_EQ(Listed("C:\\", "*.SCR"), List({}, files));
}

// A search specification holds 64 characters: a pass whose specification is
// longer lists nothing rather than some shortened path.
TEST_F(DirListTest, OverlongSpecificationGivesNoEntriesForItsPass) {
  const std::string deep = "AAAAAAAA/BBBBBBBB/CCCCCCCC/DDDDDDDD/EEEEEEEE/FFFFFFFF/GGGG";
  MakeFile(deep + "/PIC");  // "*" matches names without extension
  MakeDir(deep + "/SUB");
  std::string path = "C:\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF\\GGGG";
  ASSERT_EQ(path.size() + 1, 62u);
  // Directory pass: 62 + "*.*" = 65 characters. File pass: 62 + "*" = 63.
  EXPECT_EQ(Listed(path, "*"), List({}, {"pic"}));
  EXPECT_EQ(Listed(path, "*.*"), "");
  EXPECT_EQ(Listed(path + "\\SUB\\..", "*"), "");
}

// Both passes of one call share one reading of the directory; every call
// reads it afresh, so each change on disk shows in the next list.
TEST_F(DirListTest, EachCallSeesTheDirectoryAsItIsNow) {
  namespace fs = std::filesystem;
  const struct {
    const char* change;
    std::function<void()> make;
    std::string list;
  } rows[] = {
      {"start",
       [&] {
         MakeDir("d/A");
         MakeFile("d/b.scr");
       },
       List({"A"}, {"b.scr"})},
      {"a file added", [&] { MakeFile("d/c.scr"); }, List({"A"}, {"b.scr", "c.scr"})},
      {"a file made a directory",
       [&] {
         fs::remove(root_ / "d/b.scr");
         MakeDir("d/b.scr");
       },
       List({"A", "B.SCR"}, {"c.scr"})},
      {"a directory removed", [&] { fs::remove(root_ / "d/A"); }, List({"B.SCR"}, {"c.scr"})},
      {"links out and in",
       [&] {
         fs::create_symlink("../../outside.scr", root_ / "d/out.scr");
         fs::create_symlink("c.scr", root_ / "d/in.scr");
       },
       List({"B.SCR"}, {"c.scr", "in.scr"})},
  };
  for (const auto& row : rows) {
    row.make();
    EXPECT_EQ(Listed("C:\\D", "*.scr"), row.list) << row.change;
  }
}

}  // namespace
