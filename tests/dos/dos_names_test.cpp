#include "platform/dos/dos_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

using platform::dos::ElevenByteForm;
using platform::dos::MatchesPattern;
using platform::dos::NameEntries;

std::map<std::string, std::string> DosNames(const std::vector<std::string>& host_names) {
  std::map<std::string, std::string> names;
  for (const auto& e : NameEntries(host_names)) names[e.host_name] = e.dos_name();
  return names;
}

TEST(DosNames, ShortNamesKeptOthersAliasedInSortedHostOrder) {
  const std::vector<std::string> host = {
      "readme.txt",
      "PIC1.SCR",
      "alphabetical.txt",
      "alpha gamma.txt",
      "alpha beta.txt",
      "a.txt",
      "A.TXT",
      ".bashrc",
      "ALPHAB~1.TXT",
      "čtení.scr",
      "日本.scr",
      "中国.scr",
      "name.with.dots.scr",
      "toolong.html",
      "a+b.scr",
      "x y",
  };
  const std::map<std::string, std::string> expected = {
      {"readme.txt", "README.TXT"},
      {"PIC1.SCR", "PIC1.SCR"},
      // "ALPHAB~1.TXT" is a short name already, so the aliases start at 2.
      {"ALPHAB~1.TXT", "ALPHAB~1.TXT"},
      {"alpha beta.txt", "ALPHAB~2.TXT"},
      {"alpha gamma.txt", "ALPHAG~1.TXT"},
      {"alphabetical.txt", "ALPHAB~3.TXT"},
      // Differ only in case: the first in byte order keeps the name.
      {"A.TXT", "A.TXT"},
      {"a.txt", "A~1.TXT"},
      {".bashrc", "BASHRC~1"},
      {"čtení.scr", "\x80TEN\x8B.SCR"},  // upper case through the code page: ČTENÍ
      // Letters the code page lacks: an alias of '_', numbered by host bytes.
      {"中国.scr", "__~1.SCR"},
      {"日本.scr", "__~2.SCR"},
      {"name.with.dots.scr", "NAMEWI~1.SCR"},
      {"toolong.html", "TOOLON~1.HTM"},
      {"a+b.scr", "A_B~1.SCR"},
      {"x y", "XY~1"},
  };
  EXPECT_EQ(DosNames(host), expected);

  // Any order of the host listing gives the same names.
  std::vector<std::string> shuffled = host;
  std::reverse(shuffled.begin(), shuffled.end());
  EXPECT_EQ(DosNames(shuffled), expected);
}

TEST(DosNames, NumbersPastNineShortenTheStem) {
  std::vector<std::string> host;
  for (int i = 1; i <= 11; ++i) host.push_back("longname " + std::to_string(100 + i) + ".txt");
  const auto names = DosNames(host);
  EXPECT_EQ(names.at("longname 101.txt"), "LONGNA~1.TXT");
  EXPECT_EQ(names.at("longname 109.txt"), "LONGNA~9.TXT");
  EXPECT_EQ(names.at("longname 110.txt"), "LONGN~10.TXT");
  EXPECT_EQ(names.at("longname 111.txt"), "LONGN~11.TXT");
}

// The alias comes from the name in the code page; letters it lacks are '_'.
TEST(DosNames, AliasesComeFromTheCodePageNameWithUnknownLettersAsUnderscores) {
  const auto entries = NameEntries({"Long Name.scr", "日本.scr", "kořen dlouhý.txt"});
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].dos_name(), "LONGNA~1.SCR");
  EXPECT_EQ(entries[1].dos_name(),
            "KO\x9E"
            "END~1.TXT");
  EXPECT_EQ(entries[2].dos_name(), "__~1.SCR");
}

TEST(DosWildcards, MatchAsDosDoesOnNameAndExtension) {
  const struct {
    const char* pattern;
    const char* name;
    bool matches;
  } rows[] = {
      {"*.*", "README.TXT", true},
      {"*.*", "README", true},
      {"*.*", "..", true},
      {"*", "README", true},
      {"*", "README.TXT", false},
      {"*.", "README", true},
      {"*.", "README.TXT", false},
      {"*.scr", "PIC1.SCR", true},
      {"*.SCR", "PIC1.SC", false},
      {"PIC?.SCR", "PIC1.SCR", true},
      {"PIC?.SCR", "PIC.SCR", true},
      {"PIC?.SCR", "PIC12.SCR", false},
      {"P*1.SCR", "PXYZ.SCR", true},
      {"*.S*", "A.SCR", true},
      {"*.S*", "A.TXT", false},
      {"?.*", "A.TXT", true},
      {"?.*", "AB.TXT", false},
      {"????????.???", "ANYNAME.EXT", true},
      {"LONGFILENAME.TXT", "LONGFILE.TXT", true},
      {"README.TXT", "README.TXT", true},
      {"README.TXT", "README.TX", false},
      {"A.B.C", "A.B", false},
  };
  for (const auto& row : rows) {
    const auto pattern = ElevenByteForm(row.pattern);
    const auto name = ElevenByteForm(row.name);
    ASSERT_TRUE(name.has_value()) << row.name;
    EXPECT_EQ(pattern.has_value() && MatchesPattern(*pattern, *name), row.matches)
        << row.pattern << " vs " << row.name;
  }
}

}  // namespace
