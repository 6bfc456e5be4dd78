#include "monkey_tree.h"

#include <sys/stat.h>

#include <fstream>

#include "tests/e2e/scr_pictures.h"

namespace scrview_test {
namespace {

namespace fs = std::filesystem;

constexpr int kDeepLevels = 30;
constexpr int kLargeEntries = 400;

void Write(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// A picture whose palette asks for colour 255, which the adapter refuses.
std::string PictureWithBadPalette() {
  std::string picture = SolidPicture(3);
  picture[7] = '\xFF';
  return picture;
}

void MakeNames(const fs::path& c) {
  Write(c / "pic1.scr", SolidPicture(1));
  Write(c / "PIC2.SCR", SolidPicture(2));
  Write(c / "Pic.scr", SolidPicture(4));  // differs from pic.scr only in case
  Write(c / "pic.scr", SolidPicture(5));
  for (const char* name : {"longname_one.scr", "longname_two.scr", "LONGNAME_three.scr",
                           "longname.scr", "long name.scr", "a.b.c.scr", "noext", ".hidden.scr"}) {
    Write(c / name, SolidPicture(6));
  }
  Write(c / "\xC5\xBElu\xC5\xA5ou\xC4\x8Dk\xC3\xBD k\xC5\xAF\xC5\x88.scr",  // žluťoučký kůň
        SolidPicture(7));
  fs::create_directory(c /
                       "ko\xC5\x99"
                       "en");  // kořen
  Write(c /
            "ko\xC5\x99"
            "en" /
            "\xC4\x8D"
            "aj.scr",
        SolidPicture(8));                     // čaj
  Write(c / "bad\xFF.scr", SolidPicture(9));  // invalid UTF-8
  Write(c / "\xC3\x28.scr", SolidPicture(10));
  fs::create_directory(c / "\xE2\x82.dir");
}

void MakeDamagedPictures(const fs::path& c) {
  Write(c / "empty.scr", "");
  Write(c / "header.scr", SolidPicture(11).substr(0, 16));
  Write(c / "short.scr", SolidPicture(12).substr(0, 5000));
  Write(c / "long.scr", SolidPicture(13) + std::string(90000, '\x55'));
  Write(c / "badpal.scr", PictureWithBadPalette());
  Write(c / "text.scr", "not a picture at all\n");
  fs::create_directory(c / "dir.scr");  // a directory that matches the mask
  Write(c / "readonly.scr", SolidPicture(14));
  fs::permissions(c / "readonly.scr", fs::perms::owner_read | fs::perms::group_read);
  Write(c / "locked.scr", SolidPicture(15));
  fs::permissions(c / "locked.scr", fs::perms::none);
  mkfifo((c / "pipe.scr").c_str(), 0644);
}

void MakeLinks(const fs::path& c, const fs::path& outside) {
  fs::create_symlink("pic1.scr", c / "in.scr");
  fs::create_directory_symlink(
      "ko\xC5\x99"
      "en",
      c / "indir");
  fs::create_directory_symlink("..", c / "UPDIR");
  fs::create_symlink("../outside/secret.scr", c / "out.scr");
  fs::create_directory_symlink(outside, c / "outdir");  // an absolute target
  fs::create_symlink("nothere.scr", c / "dangling.scr");
  fs::create_symlink("loop.scr", c / "loop.scr");
}

fs::path MakeDeep(const fs::path& c) {
  fs::path dir = c / "deep";
  for (int level = 1; level <= kDeepLevels; ++level) {
    dir /= "d" + std::to_string(level);
  }
  fs::create_directories(dir);
  Write(dir / "bottom.scr", SolidPicture(20));
  return dir;
}

void MakeLarge(const fs::path& c) {
  const fs::path big = c / "big";
  fs::create_directory(big);
  for (int i = 0; i < kLargeEntries; ++i) {
    const std::string number = std::to_string(1000 + i);
    if (i % 40 == 0) {
      fs::create_directory(big / ("sub" + number));
    } else {
      // Most pictures are short; a few are whole.
      Write(big / ("f" + number + ".scr"), i % 50 == 1 ? SolidPicture(21) : "x");
    }
  }
}

}  // namespace

MonkeyTree MakeMonkeyTree(const fs::path& root) {
  MonkeyTree tree;
  tree.root = root;
  const fs::path c = root / "c", d = root / "d", floppy = root / "floppy",
                 outside = root / "outside";
  for (const fs::path& dir : {c, d, floppy, outside}) fs::create_directories(dir);
  Write(outside / "secret.scr", SolidPicture(30));
  fs::create_directory(outside / "sub");
  Write(d / "a.scr", SolidPicture(31));
  Write(floppy / "b.scr", SolidPicture(32));
  MakeNames(c);
  MakeDamagedPictures(c);
  MakeLinks(c, outside);
  const fs::path deep = MakeDeep(c);
  MakeLarge(c);
  fs::create_directory(c / "fontdir");
  Write(c / "fontdir" / "kamenic.fon", std::string(1000, '\x81'));  // a short font
  Write(c / "fontdir" / "f.scr", SolidPicture(33));

  tree.drive_options = {"--drive",         "C=" + c.string(), "--drive",
                        "D=" + d.string(), "--drive",         "A=" + floppy.string()};
  tree.working_dirs = {c,
                       c,
                       c / "ko\xC5\x99"
                           "en",
                       c / "fontdir",
                       c / "big",
                       deep,
                       outside,
                       c / "UPDIR",
                       c / "dir.scr"};
  tree.file_arguments = {"pic1.scr",
                         "PIC2.SCR",
                         "pic.scr",
                         "longna~1.scr",
                         "longname_one.scr",
                         "\xC5\xBElu\xC5\xA5ou~1.scr",
                         "ko\xC5\x99"
                         "en\\\xC4\x8D"
                         "aj.scr",
                         "short.scr",
                         "long.scr",
                         "badpal.scr",
                         "dir.scr",
                         "pipe.scr",
                         "locked.scr",
                         "out.scr",
                         "dangling.scr",
                         "loop.scr",
                         "UPDIR\\OUTSIDE\\SECRET.SCR",
                         "..\\..\\..\\x.scr",
                         "big\\f1001.scr",
                         "d:\\a.scr",
                         "a:b.scr",
                         "b:x.scr",
                         "*.scr",
                         "con",
                         "nul.scr",
                         "\\",
                         "nothere.scr",
                         "/ns x"};
  return tree;
}

}  // namespace scrview_test
