// Names and paths: their parts, their order and sort, masks over them.
#include "platform/names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zq {
namespace {

using Names = std::vector<std::string>;

TEST(Names, BareNameAndDirPart) {
  struct Case {
    const char* path;
    const char* bare;
    const char* dir;
  } cases[] = {
      {"a/b", "b", "a/"},
      {"abc", "abc", ""},
      {"/x", "x", "/"},
      {"/", "", "/"},
      {"dir/", "", "dir/"},
      {"/usr/share/doc/x.txt", "x.txt", "/usr/share/doc/"},
      {"sub\\a.txt", "sub\\a.txt", ""},  // "\" and ":" are ordinary characters here
      {"c:a.txt", "c:a.txt", ""},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BareName(c.path), c.bare) << c.path;
    EXPECT_EQ(DirPart(c.path), c.dir) << c.path;
    EXPECT_EQ(DirPart(c.path) + BareName(c.path), c.path);
  }
}

TEST(Names, JoinPath) {
  EXPECT_EQ(JoinPath("/", "a"), "/a");
  EXPECT_EQ(JoinPath("/d", "a"), "/d/a");
  EXPECT_EQ(JoinPath("/d/", "a"), "/d/a");
  EXPECT_EQ(JoinPath("", "a"), "a");
}

TEST(Names, EqualityIsByteForByte) {
  EXPECT_TRUE(NamesEqual("readme.txt", "readme.txt"));
  EXPECT_FALSE(NamesEqual("README.TXT", "readme.txt"));
  EXPECT_FALSE(NamesEqual("a.txt", "a.txt "));
}

TEST(Names, OrderFoldsAsciiLettersThenBytes) {
  std::vector<std::string> names = {"b.txt", "\xc3\xa9t\xc3\xa9.txt", "a.txt", "B.TXT", "A.txt",
                                    "c",     "Readme",                 "_x",    "10.dat", "9.dat", "a"};
  std::stable_sort(names.begin(), names.end(), NameLess);
  const std::vector<std::string> expected = {"10.dat", "9.dat", "_x", "a", "A.txt", "a.txt",
                                             "B.TXT",  "b.txt", "c",  "Readme", "\xc3\xa9t\xc3\xa9.txt"};
  EXPECT_EQ(names, expected);

  // A total order: antisymmetric, zero only for equal bytes.
  for (const auto& x : names)
    for (const auto& y : names) {
      EXPECT_EQ(CompareNames(x, y), -CompareNames(y, x)) << x << " " << y;
      EXPECT_EQ(CompareNames(x, y) == 0, x == y) << x << " " << y;
    }
}

// Pairs that share beginnings of every length up to 20 bytes and then differ
// in case only, in letters, or in the bytes around the letters: the result
// must be what folding every byte and comparing one by one gives.
TEST(Names, CompareNamesAgreesWithFoldingByteByByte) {
  const auto reference = [](const std::string& a, const std::string& b) {
    const auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
      const int x = fold(static_cast<unsigned char>(a[i])), y = fold(static_cast<unsigned char>(b[i]));
      if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a == b ? 0 : (a < b ? -1 : 1);
  };
  const std::string alphabet = std::string("aAzZ@[`{_.\x01\xff", 12);
  unsigned seed = 777;
  const auto next = [&seed](unsigned range) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % range;
  };
  for (int i = 0; i < 20000; ++i) {
    std::string shared;
    for (unsigned k = next(21); k > 0; --k) shared += alphabet[next(12)];
    std::string a = shared, b = shared;
    for (unsigned k = next(12); k > 0; --k) a += alphabet[next(12)];
    for (unsigned k = next(12); k > 0; --k) b += alphabet[next(12)];
    if (next(3) == 0 && !a.empty()) b = a, b[next(static_cast<unsigned>(a.size()))] ^= 0x20;
    EXPECT_EQ(CompareNames(a, b), reference(a, b)) << a << " " << b;
  }
}

// The sort used by every list must give exactly the comparison's order; the
// alphabet holds letters of both cases and the bytes on either side of them,
// and the lengths straddle the eight bytes that the sort compares first.
TEST(Names, SortNamesGivesTheComparisonsOrder) {
  std::vector<std::string> names = {"", "a", "A", "abcdefgh", "ABCDEFGH", "abcdefg", "abcdefghi", "ABCDEFGHi",
                                    "abcdefgh\x01", "abcdefgh\xff", "a\xff", "[", "`", "@", "{", "a.txt", "A.TXT"};
  const std::string alphabet = std::string("aAzZ@[`{_.\x01\xff", 12);
  unsigned seed = 12345;
  for (int i = 0; i < 3000; ++i) {
    std::string name;
    seed = seed * 1103515245u + 12345u;
    const size_t length = (seed >> 16) % 14;
    for (size_t k = 0; k < length; ++k) {
      seed = seed * 1103515245u + 12345u;
      name += alphabet[(seed >> 16) % alphabet.size()];
    }
    names.push_back(name);
    if (i % 7 == 0) names.push_back(name);  // duplicates too
  }
  std::vector<std::string> expected = names;
  std::stable_sort(expected.begin(), expected.end(), NameLess);
  const std::vector<std::string> given = names;
  std::vector<std::string> told = names;
  std::vector<size_t> from;
  SortNames(told, from);  // telling where each name stood
  SortNames(names);
  EXPECT_EQ(names, expected);
  EXPECT_EQ(told, expected);
  ASSERT_EQ(from.size(), given.size());
  std::vector<char> seen(given.size(), 0);
  for (size_t i = 0; i < told.size(); ++i) {
    ASSERT_EQ(given[from[i]], told[i]);
    ASSERT_FALSE(seen[from[i]]++);
  }
}

// `flat`: what a name of the source directory matches; `across`: what a path
// below it matches, where "*" and "?" match "/" too.
TEST(Names, Wildcards) {
  struct Case {
    const char* pattern;
    const char* name;
    bool flat, across;
  } cases[] = {
      {"*.*", "readme", true, true},  // with or without a dot
      {"*.*", "a.b.c", true, true},
      {"*.*", "", true, true},
      {"*", "anything.at.all", true, true},
      {"*.txt", "a.txt", true, true},
      {"*.txt", ".txt", true, true},
      {"*.txt", "a.TXT", false, false},  // names are told apart by case
      {"*.txt", "a.txt.bak", false, false},
      {"a?c", "abc", true, true},
      {"a?c", "ac", false, false},
      {"a?c", "abbc", false, false},
      {"?", "", false, false},
      {"*a*b", "xaab", true, true},
      {"*a*b", "xaba", false, false},
      {"**x", "x", true, true},
      {"a*b*c", "aXbYbZc", true, true},
      {"file*.dat", "file000123_data.dat", true, true},
      {"exact", "exact", true, true},
      {"exact", "exacT", false, false},
      {"", "", true, true},
      {"", "a", false, false},
      {"*.*", "a/b", false, true},  // a flat name never holds "/"
      {"a*", "a/b", false, true},
      {"a?b", "a/b", false, true},
      {"*.*", "doc/a.txt", false, true},
      {"*", "doc/a", false, true},
      {"doc/*", "doc/html/index.html", false, true},
      {"doc/*", "docs/x", false, false},
      {"*.html", "doc/html/index.html", false, true},
      {"*.html", "index.html", true, true},
      {"doc/?.txt", "doc/a.txt", false, true},
      {"DOC/*", "doc/a", false, false},  // case tells names apart
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.flat) << c.pattern << " ~ " << c.name;
    EXPECT_EQ(WildcardMatch(c.pattern, c.name, true), c.across) << c.pattern << " ~ " << c.name;
  }
  EXPECT_TRUE(HasWildcard("*.txt"));
  EXPECT_TRUE(HasWildcard("a?"));
  EXPECT_FALSE(HasWildcard("a.txt"));
}

TEST(Names, ClimbPath) {
  struct Case {
    const char* dir;
    const char* relative;
    const char* path;
  };
  const Case cases[] = {
      {"/usr/bin/", "../share/zipquillon/help", "/usr/share/zipquillon/help"},
      {"/usr/bin", "../share/zipquillon/help", "/usr/share/zipquillon/help"},
      {"/home/u/.local/bin/", "./../share/x", "/home/u/.local/share/x"},
      {"/opt/zq/bin/", "../../lib", "/opt/lib"},
      {"/bin/", "../share", "/share"},
      {"/", "../../share", "/share"},  // no step above the root
      {"/usr/bin/", "help", "/usr/bin/help"},
      {"/usr/bin/", "", "/usr/bin"},
      {"/usr/bin/", "..", "/usr"},
      {"/a/b/", "x/../y", "/a/b/x/../y"},  // only leading steps are worked out
      // A relative directory climbs above itself by "..".
      {"bin/", "../share", "share"},
      {"bin/", "..", "."},
      {"./", "../share", "../share"},
      {"", "../share", "../share"},
      {"../", "../share", "../../share"},
  };
  for (const Case& c : cases) EXPECT_EQ(ClimbPath(c.dir, c.relative), c.path) << c.dir << " + " << c.relative;
}

TEST(PathOrder, ComponentByComponent) {
  // Each list is in order; every earlier entry must sort before every later one.
  const std::vector<Names> chains = {
      {"a/b", "a-b", "a.txt", "ab"},        // a folder's files before a sibling that starts the same
      {"A/z", "a/b"},                       // folder "A" whole before folder "a"
      {"a", "a/b", "a/b/c", "a/c"},         // fewer components first
      {"doc/x", "Doc.txt", "docs/a"},
      {"x/Y/p", "x/Y/r", "x/y/q"},          // folders that differ in case never interleave
  };
  for (const Names& chain : chains) {
    for (size_t i = 0; i < chain.size(); ++i)
      for (size_t j = 0; j < chain.size(); ++j)
        EXPECT_EQ(CompareNames(chain[i], chain[j]) < 0, i < j) << chain[i] << " vs " << chain[j];
    Names shuffled(chain.rbegin(), chain.rend());
    SortNames(shuffled);
    EXPECT_EQ(shuffled, chain);
  }
  // Mixed with plain names, the sort agrees with the comparison.
  Names names = {"b", "a/b", "A", "a-b", "a", "B/c", "b/C", "x/y/z", "X/y", "x/Y/z", "a/b"};
  Names expected = names;
  std::stable_sort(expected.begin(), expected.end(), NameLess);
  SortNames(names);
  EXPECT_EQ(names, expected);
}

}  // namespace
}  // namespace zq
