// Whole trees: the walk, the order of paths, masks over paths, and opening a
// path beneath a folder without leaving it.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/error.h"
#include "platform/fs.h"
#include "platform/names.h"
#include "platform/read_file.h"
#include "test_support.h"

namespace zq {
namespace {

using test::TempDir;
using Names = std::vector<std::string>;

void Link(const std::string& target, const std::string& at) { ASSERT_EQ(::symlink(target.c_str(), at.c_str()), 0); }

// Every kind of entry a walk must tell apart, at several depths.
class Tree : public ::testing::Test {
 protected:
  void SetUp() override {
    tmp.Write("top.txt", "t");
    tmp.Write("a/b", "ab");
    tmp.Write("a-b", "");
    tmp.Write("A/c", "");                      // a folder that differs from "a" in case only
    tmp.Write("bin/tool", "x");
    tmp.Write("share/doc/html/index.html", "<p>");
    tmp.Write("share/doc/.hidden.txt", "");    // hidden file
    tmp.Write("share/.cache/x/y.txt", "");     // hidden folder: nothing below it
    tmp.Write("odd/sp ace/\xe9t\xe9 %1 'q\".txt", "");  // odd bytes at depth
    tmp.Write("odd/line\nbreak/inside.txt", "");        // a folder whose name holds a line break
    tmp.Mkdir("empty/deeper");                 // folders alone are no names
    Link("../top.txt", tmp / "bin/link-to-file");
    Link("../share", tmp / "bin/link-to-folder");  // not followed
    Link(".", tmp / "bin/loop");                   // a loop: not followed either
    Link("missing", tmp / "bin/dangling");
    Link(tmp.path(), tmp / "share/abs-up");        // absolute link back up
    ASSERT_EQ(::mkfifo((tmp / "bin/pipe").c_str(), 0600), 0);
  }
  TempDir tmp;
};

TEST_F(Tree, WalkListsFilesBelowInPathOrder) {
  Names broken;
  const Names paths = ListTree(tmp.path(), &broken);
  const Names expected = {"a/b", "A/c", "a-b", "bin/link-to-file", "bin/tool", "odd/sp ace/\xe9t\xe9 %1 'q\".txt",
                          "share/doc/html/index.html", "top.txt"};
  // "A/c" and "a/b": the folders compare by today's rule ("A" < "a" by bytes
  // once folded equal), so "A/c" comes first.
  Names sorted = expected;
  std::sort(sorted.begin(), sorted.end(), NameOrder());
  EXPECT_EQ(paths, sorted);
  EXPECT_THAT(paths, ::testing::UnorderedElementsAreArray(expected));
  EXPECT_EQ(broken, Names{"odd/line\nbreak/inside.txt"});
}

TEST_F(Tree, WalkOfAMissingOrUnreadableFolderFails) {
  EXPECT_THAT([&] { ListTree(tmp / "missing"); }, ::testing::Throws<IoError>());
  EXPECT_THAT([&] { ListTree(tmp / "top.txt"); }, ::testing::Throws<IoError>());
}

TEST(TreeMount, OtherFileSystemsInsideAreNotEntered) {
  TempDir tmp;
  tmp.Write("inside/file.txt");
  tmp.Mkdir("mnt");
  if (::mount("tmpfs", (tmp / "mnt").c_str(), "tmpfs", 0, "size=1m") != 0)
    GTEST_SKIP() << "no mount possible here";
  tmp.Write("mnt/on-other-fs.txt");
  const Names paths = ListTree(tmp.path());
  ::umount2((tmp / "mnt").c_str(), MNT_DETACH);
  EXPECT_EQ(paths, Names{"inside/file.txt"});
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

TEST(PathMasks, WildcardsCrossFoldersOnlyWhenAsked) {
  struct Case {
    const char* pattern;
    const char* name;
    bool flat, across;
  } cases[] = {
      {"*.*", "doc/a.txt", false, true},
      {"*", "doc/a", false, true},
      {"doc/*", "doc/html/index.html", false, true},
      {"doc/*", "docs/x", false, false},
      {"*.html", "doc/html/index.html", false, true},
      {"*.html", "index.html", true, true},
      {"a?b", "a/b", false, true},
      {"doc/?.txt", "doc/a.txt", false, true},
      {"DOC/*", "doc/a", false, false},  // case tells names apart
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.flat) << c.pattern << " ~ " << c.name;
    EXPECT_EQ(WildcardMatch(c.pattern, c.name, true), c.across) << c.pattern << " ~ " << c.name;
  }
}

TEST_F(Tree, OpenBeneathStaysInsideTheFolder) {
  const int dir = ::open(tmp.path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(dir, 0);
  Link("../share/doc", tmp / "a/doclink");
  struct Case {
    const char* path;
    const char* reason;  // empty: opens
  } cases[] = {
      {"share/doc/html/index.html", ""},
      {"bin/link-to-file", ""},  // the last component may lead to a file, as listed
      {"bin/link-to-folder/doc/html/index.html", "the folder \"bin/link-to-folder\" is a link"},
      {"a/doclink/html/index.html", "the folder \"a/doclink\" is a link"},
      {"share/abs-up/top.txt", "the folder \"share/abs-up\" is a link"},
      {"top.txt/x", "\"top.txt\" is no folder"},
      {"../etc/passwd", "Invalid argument"},
      {"/etc/passwd", "Invalid argument"},
      {"a//b", "Invalid argument"},
      {"a/./b", "Invalid argument"},
      {"", "Invalid argument"},
      {"share/missing/x", "No such file or directory"},
  };
  for (const auto& c : cases) {
    std::string reason;
    const int fd = OpenBeneath(dir, c.path, reason);
    if (*c.reason == '\0') {
      EXPECT_GE(fd, 0) << c.path << ": " << reason;
    } else {
      EXPECT_EQ(fd, -1) << c.path;
      EXPECT_EQ(reason, c.reason) << c.path;
    }
    if (fd >= 0) ::close(fd);
  }
  // A pipe is opened without hanging and refused as no regular file.
  InputFile in;
  EXPECT_FALSE(in.OpenBeneath(dir, "bin/pipe"));
  EXPECT_TRUE(in.OpenBeneath(dir, "a/b"));
  char buf[4];
  EXPECT_EQ(in.Read(buf, sizeof buf), 2);
  FileFacts facts;
  std::string reason;
  EXPECT_TRUE(StatRegularFileBeneath(dir, "share/doc/html/index.html", facts, reason));
  EXPECT_EQ(facts.size, 3u);
  EXPECT_FALSE(StatRegularFileBeneath(dir, "bin/link-to-folder/doc/html/index.html", facts, reason));
  ::close(dir);
}

}  // namespace
}  // namespace zq
