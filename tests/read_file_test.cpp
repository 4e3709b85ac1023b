#include "platform/read_file.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/error.h"
#include "test_support.h"

namespace zq {
namespace {

using ::testing::ThrowsMessage;
using test::TempDir;

TEST(ReadFile, WholeFile) {
  TempDir tmp;
  const std::string bytes("a\0b\r\n\xff", 6);
  tmp.Write("f", bytes);
  EXPECT_EQ(ReadWholeFile(tmp / "f"), bytes);
  std::string out = "unchanged";
  EXPECT_FALSE(TryReadWholeFile(tmp / "missing", out));
  EXPECT_FALSE(TryReadWholeFile(tmp.path(), out));
  // A pipe with no writer would block a reader for ever; it is no file to read.
  ASSERT_EQ(::mkfifo((tmp / "pipe").c_str(), 0644), 0);
  EXPECT_FALSE(TryReadWholeFile(tmp / "pipe", out));
  EXPECT_THAT([&] { ReadWholeFile(tmp / "missing"); }, ThrowsMessage<Error>("Cannot open file " + (tmp / "missing")));
}

TEST(ReadFile, FileOverTheLimitIsRefusedUnread) {
  TempDir tmp;
  const std::string name = tmp / "huge.qln";
  tmp.Write("huge.qln");
  ASSERT_EQ(::truncate(name.c_str(), static_cast<off_t>(kMaxReadSize) + 1), 0);  // sparse: costs no disk
  std::string out = "unchanged";
  EXPECT_THAT([&] { TryReadWholeFile(name, out); },
              ThrowsMessage<FileTooLargeError>("File " + name + " is larger than 1 GiB and was not read"));
  EXPECT_EQ(out, "unchanged");
  EXPECT_THROW(ReadWholeFile(name), FileTooLargeError);
}

// The packer's way in: a file beneath the source directory, through no
// folder that is a link.
TEST(ReadFile, BeneathAFolder) {
  TempDir tmp;
  tmp.Write("a/b", "ab");
  tmp.Write("share/doc/html/index.html", "<p>");
  tmp.Mkdir("bin");
  ASSERT_EQ(::symlink("../share", (tmp / "bin/link-to-folder").c_str()), 0);
  ASSERT_EQ(::mkfifo((tmp / "bin/pipe").c_str(), 0600), 0);
  const int dir = ::open(tmp.path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(dir, 0);
  // A pipe is opened without hanging and refused as no regular file.
  InputFile in;
  EXPECT_FALSE(in.OpenBeneath(dir, "bin/pipe"));
  EXPECT_TRUE(in.OpenBeneath(dir, "a/b"));
  char buf[4];
  EXPECT_EQ(in.Read(buf, sizeof buf), 2);
  FileFacts facts;
  Message reason;
  EXPECT_TRUE(StatRegularFileBeneath(dir, "share/doc/html/index.html", facts, reason));
  EXPECT_EQ(facts.size, 3u);
  EXPECT_FALSE(StatRegularFileBeneath(dir, "bin/link-to-folder/doc/html/index.html", facts, reason));
  ::close(dir);
}

// The quick look at many names gives what the full one gives, name by name,
// whatever stands there, in folders taken in turn and taken again.
TEST(ReadFile, ManyFilesBeneathAFolderAsEachAlone) {
  TempDir tmp;
  tmp.Write("a/b", "ab");
  tmp.Write("a/c", "abc");
  tmp.Write("top", "t");
  tmp.Write("share/doc/index.html", "<p>");
  tmp.Mkdir("a/folder");
  ASSERT_EQ(::symlink("../top", (tmp / "a/to-top").c_str()), 0);
  ASSERT_EQ(::symlink("/etc/passwd", (tmp / "a/out").c_str()), 0);
  ASSERT_EQ(::symlink("a", (tmp / "linked").c_str()), 0);
  ASSERT_EQ(::mkfifo((tmp / "a/pipe").c_str(), 0600), 0);
  const int dir = ::open(tmp.path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(dir, 0);
  FilesBeneath files(dir);
  for (const char* name : {"a/b", "a/c", "a/to-top", "a/out", "a/pipe", "a/folder", "a/missing", "top",
                           "share/doc/index.html", "a/b", "linked/b", "linked/c", "a/../top", "a/./b", "a/", "",
                           "/etc/passwd", "top/x", "missing/x", "share/doc/index.html"}) {
    FileFacts quick, each;
    Message quick_reason, each_reason;
    const bool quick_ok = files.Facts(name, quick, quick_reason);
    EXPECT_EQ(quick_ok, StatRegularFileBeneath(dir, name, each, each_reason)) << name;
    EXPECT_EQ(quick_reason, each_reason) << name;
    if (quick_ok) {
      EXPECT_EQ(quick.size, each.size) << name;
      EXPECT_EQ(quick.mtime, each.mtime) << name;
      EXPECT_EQ(quick.mode, each.mode) << name;
    }
  }
  ::close(dir);
}

}  // namespace
}  // namespace zq
