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

}  // namespace
}  // namespace zq
