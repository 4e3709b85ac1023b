// Files replaced whole or not at all: from a buffer, made while written, or
// as a stream; links, hard links, modes, owners and leftovers of killed runs.
#include "platform/replace_file.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "platform/error.h"
#include "platform/fs.h"
#include "test_support.h"

namespace zq {
namespace {

using ::testing::ThrowsMessage;

namespace fs = std::filesystem;
using test::FileSizeLimit;
using test::Sorted;
using test::TempDir;
// Every entry of a directory, dot files included (temporary files start with ".").
using test::DirectoryEntries;

mode_t ModeOf(const std::string& path) {
  struct stat st;
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

TEST(TextFile, LinesEndInCrLf) {
  EXPECT_EQ(JoinLinesCrLf({}), "");
  EXPECT_EQ(JoinLinesCrLf({"a", "", "b"}), "a\r\n\r\nb\r\n");
  TempDir tmp;
  const std::vector<std::string> lines = {"one", "", "\xe9t\xe9 (latin-1 bytes kept)", "last"};
  WriteTextFile(tmp / "out.txt", lines);
  EXPECT_EQ(test::CrLfLines(test::ReadFile(tmp / "out.txt")), lines);
}

class Replace : public ::testing::Test {
 protected:
  // Asserts the directory holds exactly these entries: no temporary left behind.
  void ExpectEntries(const std::string& dir, std::vector<std::string> names) {
    EXPECT_EQ(DirectoryEntries(dir), Sorted(names));
  }
  // Runs ReplaceFile and returns the failure it raised.
  static FileWriteError Failure(const std::string& name, const std::string& bytes) {
    try {
      ReplaceFile(name, bytes);
    } catch (const FileWriteError& e) {
      return e;
    }
    ADD_FAILURE() << "no failure for " << name;
    return FileWriteError(FileWriteError::kCreate, Message());
  }
  TempDir tmp;
};

TEST_F(Replace, NewFileTakesTheUmaskMode) {
  const mode_t old = ::umask(027);
  ReplaceFile(tmp / "new.txt", "hello");
  ::umask(old);
  EXPECT_EQ(test::ReadFile(tmp / "new.txt"), "hello");
  EXPECT_EQ(ModeOf(tmp / "new.txt"), 0640u);
  ExpectEntries(tmp.path(), {"new.txt"});
}

TEST_F(Replace, ReplacesWholeAndKeepsTheMode) {
  tmp.Write("f.txt", "a much longer old content\r\n");
  ::chmod((tmp / "f.txt").c_str(), 0604);
  ReplaceFile(tmp / "f.txt", "ab");
  EXPECT_EQ(test::ReadFile(tmp / "f.txt"), "ab");
  EXPECT_EQ(ModeOf(tmp / "f.txt"), 0604u);
  ReplaceFile(tmp / "f.txt", "");
  EXPECT_EQ(test::ReadFile(tmp / "f.txt"), "");
  ExpectEntries(tmp.path(), {"f.txt"});
}

TEST_F(Replace, RelativeNameLandsInTheCurrentDirectory) {
  ChangeDir(tmp.path());
  ReplaceFile("rel.bat", "x\r\n");
  EXPECT_EQ(test::ReadFile(tmp / "rel.bat"), "x\r\n");
  ExpectEntries(tmp.path(), {"rel.bat"});
}

TEST_F(Replace, ThroughSymlinkReplacesTheTargetAndKeepsTheLink) {
  tmp.Write("real/target.ini", "old");
  ::chmod((tmp / "real/target.ini").c_str(), 0600);
  tmp.Mkdir("links");
  fs::create_symlink("../real/target.ini", tmp / "links/hop2");
  fs::create_symlink("hop2", tmp / "links/project.ini");  // a chain of two, both relative
  ReplaceFile(tmp / "links/project.ini", "new");
  EXPECT_TRUE(fs::is_symlink(tmp / "links/project.ini"));
  EXPECT_TRUE(fs::is_symlink(tmp / "links/hop2"));
  EXPECT_EQ(test::ReadFile(tmp / "real/target.ini"), "new");
  EXPECT_EQ(ModeOf(tmp / "real/target.ini"), 0600u);
  ExpectEntries(tmp / "real", {"target.ini"});
  ExpectEntries(tmp / "links", {"hop2", "project.ini"});
}

TEST_F(Replace, ALoopOfLinksIsRefusedAndStaysALoop) {
  fs::create_symlink("l2", tmp / "l1");
  fs::create_symlink("l1", tmp / "l2");
  EXPECT_THAT([&] { ReplaceFile(tmp / "l1", "new"); },
              ThrowsMessage<FileWriteError>("Cannot create file " + (tmp / "l1")));
  EXPECT_TRUE(fs::is_symlink(tmp / "l1"));
  EXPECT_TRUE(fs::is_symlink(tmp / "l2"));
  ExpectEntries(tmp.path(), {"l1", "l2"});
}

TEST_F(Replace, RefusesAFileWithoutWriteBitsEvenForRoot) {
  tmp.Write("ro.txt", "keep me");
  ::chmod((tmp / "ro.txt").c_str(), 0444);
  ChangeDir(tmp.path());
  const FileWriteError e = Failure("ro.txt", "overwritten");
  EXPECT_EQ(e.kind(), FileWriteError::kCreate);
  EXPECT_STREQ(e.what(), "Cannot create file ro.txt");  // the name as passed
  EXPECT_EQ(test::ReadFile(tmp / "ro.txt"), "keep me");
  ExpectEntries(tmp.path(), {"ro.txt"});
}

TEST_F(Replace, CannotCreate) {
  tmp.Mkdir("adir");
  const std::string cases[] = {
      tmp / "adir",             // a directory where the file should be
      tmp / "missing/out.bat",  // a directory that is not there
      tmp / "ends/",            // no file name at all
      tmp / "bad\nname.bat",    // a control character
      "",
  };
  for (const auto& name : cases) {
    const FileWriteError e = Failure(name, "x");
    EXPECT_EQ(e.kind(), FileWriteError::kCreate) << name;
    EXPECT_EQ(e.what(), "Cannot create file " + name);
  }
  ExpectEntries(tmp.path(), {"adir"});
  ExpectEntries(tmp / "adir", {});
}

TEST_F(Replace, LongestNameStillWorks) {
  const std::string name(255, 'n');
  tmp.Write(name, "old");
  ReplaceFile(tmp / name, "new");
  EXPECT_EQ(test::ReadFile(tmp / name), "new");
  ExpectEntries(tmp.path(), {name});
}

TEST_F(Replace, StreamWriteErrorLeavesTheOldFile) {
  tmp.Write("big.txt", "old content");
  const std::string bytes(100000, 'x');
  FileWriteError e(FileWriteError::kCreate, Message());
  {
    FileSizeLimit limit(4096);
    e = Failure(tmp / "big.txt", bytes);
    EXPECT_EQ(e.kind(), FileWriteError::kWrite);
    e = Failure(tmp / "fresh.txt", bytes);
  }
  EXPECT_STREQ(e.what(), "Stream write error");
  EXPECT_EQ(test::ReadFile(tmp / "big.txt"), "old content");
  ExpectEntries(tmp.path(), {"big.txt"});
}

// Bytes made while the file is written, in pieces of every size around the
// buffer's; a failure of the maker, after several chunks went out, leaves
// the old file whole, by rename or in place (a file with a second name).
TEST_F(Replace, MadeWhileWrittenWholeOrNotAtAll) {
  std::string expected;
  auto produce = [&expected](ChunkedOutput& out) {
    expected.clear();
    for (size_t size : {size_t{1}, size_t{7}, ChunkedOutput::kChunk - 3, size_t{5}, ChunkedOutput::kChunk,
                        ChunkedOutput::kChunk * 2 + 1, size_t{0}, size_t{300}}) {
      const std::string piece(size, static_cast<char>('a' + size % 26));
      out.Append(piece);
      out.Append('\n');
      expected += piece + '\n';
    }
  };
  for (const bool second_name : {false, true}) {
    SCOPED_TRACE(second_name ? "in place" : "by rename");
    TempDir dir;
    dir.Write("out.txt", "old content");
    if (second_name) {
      ASSERT_EQ(::link((dir / "out.txt").c_str(), (dir / "other").c_str()), 0);
    }
    const std::vector<std::string> entries = DirectoryEntries(dir.path());

    ReplaceFile(dir / "out.txt", produce);
    EXPECT_EQ(test::ReadFile(dir / "out.txt"), expected);
    ReplaceFile(dir / "out.txt", "old content");

    EXPECT_THAT([&] {
      ReplaceFile(dir / "out.txt", [&](ChunkedOutput& out) {
        produce(out);
        throw Error(Message(msg::kVerbatim, std::string("refused")));
      });
    }, ThrowsMessage<Error>("refused"));
    EXPECT_EQ(test::ReadFile(dir / "out.txt"), "old content");
    if (second_name) {
      EXPECT_EQ(test::ReadFile(dir / "other"), "old content");
    }
    EXPECT_EQ(DirectoryEntries(dir.path()), entries);
  }
}

ino_t InodeOf(const std::string& path) {
  struct stat st;
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st.st_ino;
}

TEST_F(Replace, FixedNameReplacesTheLinkNeverItsTarget) {
  tmp.Write("notes.txt", "the user's notes");
  ::chmod((tmp / "notes.txt").c_str(), 0600);
  tmp.Mkdir("adir");
  tmp.Mkdir("src");
  struct Case {
    const char* name;
    std::string target;
  } cases[] = {
      {"report.txt", tmp / "notes.txt"},  // absolute
      {"rel.txt", "../notes.txt"},        // relative
      {"dangling.txt", "../none.txt"},    // would create a file elsewhere
      {"todir.txt", "../adir"},
      {"loop.txt", "loop.txt"},
  };
  const mode_t old_mask = ::umask(022);
  for (const Case& c : cases) {
    const std::string name = tmp / ("src/" + std::string(c.name));
    fs::create_symlink(c.target, name);
    ReplaceFile(name, "new\r\n", Links::kReplace);
    EXPECT_FALSE(fs::is_symlink(name)) << c.name;
    EXPECT_EQ(test::ReadFile(name), "new\r\n") << c.name;
    EXPECT_EQ(ModeOf(name), 0644u) << c.name;
  }
  ::umask(old_mask);
  EXPECT_EQ(test::ReadFile(tmp / "notes.txt"), "the user's notes");
  EXPECT_EQ(ModeOf(tmp / "notes.txt"), 0600u);
  ExpectEntries(tmp.path(), {"adir", "notes.txt", "src"});
  ExpectEntries(tmp / "adir", {});
  ExpectEntries(tmp / "src", {"dangling.txt", "loop.txt", "rel.txt", "report.txt", "todir.txt"});
  // A regular file at a fixed name is replaced as any other.
  ::chmod((tmp / "src/rel.txt").c_str(), 0604);
  WriteTextFile(tmp / "src/rel.txt", {"again"}, Links::kReplace);
  EXPECT_EQ(test::ReadFile(tmp / "src/rel.txt"), "again\r\n");
  EXPECT_EQ(ModeOf(tmp / "src/rel.txt"), 0604u);
}

TEST_F(Replace, HardLinkedFileIsWrittenInPlaceAndRestoredOnFailure) {
  tmp.Write("a.qln", "old content");
  ::chmod((tmp / "a.qln").c_str(), 0640);
  fs::create_hard_link(tmp / "a.qln", tmp / "b.qln");
  const ino_t inode = InodeOf(tmp / "a.qln");
  ReplaceFile(tmp / "a.qln", "new, and longer than before");
  ReplaceFile(tmp / "a.qln", "new");  // shorter: the old tail is cut off
  EXPECT_EQ(test::ReadFile(tmp / "b.qln"), "new");
  EXPECT_EQ(InodeOf(tmp / "a.qln"), inode);
  EXPECT_EQ(ModeOf(tmp / "a.qln"), 0640u);
  {
    FileSizeLimit limit(4096);
    const FileWriteError e = Failure(tmp / "b.qln", std::string(100000, 'x'));
    EXPECT_EQ(e.kind(), FileWriteError::kWrite);
    EXPECT_STREQ(e.what(), "Stream write error");
  }
  EXPECT_EQ(test::ReadFile(tmp / "a.qln"), "new");
  EXPECT_EQ(InodeOf(tmp / "b.qln"), inode);
  ExpectEntries(tmp.path(), {"a.qln", "b.qln"});
}

// Written under a fixed name, a file with a second name is another file that
// a tree from anyone may have linked there: its name is replaced like a
// symbolic link, and the other file is neither written nor changed. A file
// the user names keeps the in-place rule (above).
TEST_F(Replace, FixedNameReplacesAHardLinkNeverItsOtherName) {
  tmp.Write("outside/passwd", "root:x:0:0");
  ::chmod((tmp / "outside/passwd").c_str(), 0640);
  tmp.Mkdir("src");
  const ino_t outside = InodeOf(tmp / "outside/passwd");
  const mode_t old_mask = ::umask(022);
  for (const char* name : {"qlnupdate.txt", "appZIP.bat", "appZIP.sh"}) {
    const std::string path = tmp / ("src/" + std::string(name));
    fs::create_hard_link(tmp / "outside/passwd", path);
    ReplaceFile(path, "new\r\n", Links::kReplace);
    EXPECT_EQ(test::ReadFile(path), "new\r\n") << name;
    EXPECT_NE(InodeOf(path), outside) << name;
    EXPECT_EQ(ModeOf(path), 0644u) << name;  // a new file's, as for a symbolic link
  }
  ::umask(old_mask);
  EXPECT_EQ(test::ReadFile(tmp / "outside/passwd"), "root:x:0:0");
  EXPECT_EQ(ModeOf(tmp / "outside/passwd"), 0640u);
  EXPECT_EQ(fs::hard_link_count(tmp / "outside/passwd"), 1u);
  ExpectEntries(tmp / "src", {"appZIP.bat", "appZIP.sh", "qlnupdate.txt"});
}

// The streaming writer keeps the rules of a fixed-name output: a link at
// the name, symbolic or hard, is replaced and its other file left alone; a
// file that may not be written, and a name that may not be, are refused with
// the same reason; the old file's mode is kept.
TEST_F(Replace, StreamKeepsTheRulesOfAFixedName) {
  auto stream = [](const std::string& name, std::string& reason) {
    ReplacementFile file;
    const bool made = file.Create(name) && file.Write("new", 3) && file.Commit();
    reason = file.Reason().English();
    return made;
  };
  auto whole = [](const std::string& name, std::string& reason) {
    try {
      ReplaceFile(name, "new", Links::kReplace);
      return true;
    } catch (const FileWriteError& e) {
      reason = e.reason().English();
      return false;
    }
  };
  const std::vector<std::pair<const char*, std::function<bool(const std::string&, std::string&)>>> writers = {
      {"ReplaceFile", whole}, {"ReplacementFile", stream}};
  for (const auto& [what, write] : writers) {
    SCOPED_TRACE(what);
    TempDir dir;
    dir.Write("outside", "keep");
    ::chmod((dir / "outside").c_str(), 0640);
    fs::create_symlink(dir / "outside", dir / "symbolic.zip");
    fs::create_hard_link(dir / "outside", dir / "hard.zip");
    dir.Write("kept.zip", "old");
    ::chmod((dir / "kept.zip").c_str(), 0604);
    dir.Write("ro.zip", "old");
    ::chmod((dir / "ro.zip").c_str(), 0444);
    dir.Mkdir("adir.zip");
    ASSERT_EQ(::mkfifo((dir / "pipe.zip").c_str(), 0600), 0);
    const std::vector<std::string> entries = DirectoryEntries(dir.path());
    const mode_t old_mask = ::umask(022);
    std::string reason;
    for (const char* name : {"symbolic.zip", "hard.zip", "kept.zip"}) {
      EXPECT_TRUE(write(dir / name, reason)) << name << ": " << reason;
      EXPECT_EQ(test::ReadFile(dir / name), "new") << name;
      EXPECT_FALSE(fs::is_symlink(dir / name)) << name;
    }
    ::umask(old_mask);
    EXPECT_EQ(ModeOf(dir / "symbolic.zip"), 0644u);
    EXPECT_EQ(ModeOf(dir / "hard.zip"), 0644u);
    EXPECT_EQ(ModeOf(dir / "kept.zip"), 0604u);
    EXPECT_EQ(test::ReadFile(dir / "outside"), "keep");
    EXPECT_EQ(fs::hard_link_count(dir / "outside"), 1u);
    const std::pair<const char*, const char*> refused[] = {
        {"ro.zip", "Permission denied"}, {"adir.zip", "Is a directory"}, {"pipe.zip", "Not a regular file"}};
    for (const auto& [name, why] : refused) {
      EXPECT_FALSE(write(dir / name, reason)) << name;
      EXPECT_EQ(reason, why) << name;
    }
    // Names refused before anything is looked at.
    const std::pair<std::string, const char*> bad_names[] = {
        {"", "No such file or directory"}, {dir / "line\nbreak.zip", "Invalid argument"}, {dir / "tab\t.zip", "Invalid argument"}};
    for (const auto& [name, why] : bad_names) {
      EXPECT_FALSE(write(name, reason)) << name;
      EXPECT_EQ(reason, why) << name;
    }
    EXPECT_EQ(test::ReadFile(dir / "ro.zip"), "old");
    EXPECT_EQ(DirectoryEntries(dir.path()), entries);
  }
}

// A command line names the file in full and says why; what() keeps the
// window's words.
TEST_F(Replace, FailuresCarryTheFullPathAndTheSystemsReason) {
  tmp.Mkdir("adir");
  tmp.Write("ro.txt", "keep");
  ::chmod((tmp / "ro.txt").c_str(), 0444);
  ASSERT_EQ(::mkfifo((tmp / "pipe").c_str(), 0600), 0);
  ChangeDir(tmp.path());
  struct Case {
    std::string name;
    std::string reason;
  } cases[] = {
      {"adir", "Is a directory"},
      {"missing/out.bat", "No such file or directory"},
      {"ro.txt", "Permission denied"},
      {"pipe", "Not a regular file"},
  };
  for (const Case& c : cases) {
    const FileWriteError e = Failure(c.name, "x");
    EXPECT_EQ(e.what(), "Cannot create file " + c.name);
    EXPECT_EQ(e.path(), tmp / c.name);
    EXPECT_EQ(e.Detailed().English(), "Cannot create file " + (tmp / c.name) + ": " + c.reason);
  }
  {
    FileSizeLimit limit(4096);
    const FileWriteError e = Failure("big.txt", std::string(100000, 'x'));
    EXPECT_STREQ(e.what(), "Stream write error");
    EXPECT_EQ(e.Detailed().English(), "Cannot write file " + (tmp / "big.txt") + ": File too large");
  }
  const FileWriteError unknown(FileWriteError::kCreate, Message(msg::kCannotCreateFile, std::string("x")));
  EXPECT_EQ(unknown.Detailed().English(), "Cannot create file x");
  ExpectEntries(tmp.path(), {"adir", "pipe", "ro.txt"});
}

// A run killed while it wrote leaves its temporary file, under the one name
// that every run of the same output uses. The next run removes it, unless a
// running process still holds it (its lock): then that one is left alone and
// the next run writes under a name of its own.
TEST_F(Replace, LeftoverOfAKilledRunGoesWithTheNextRun) {
  const std::string out = tmp / "out.txt";
  const std::string leftover = FixedTemporaryBeside(out);
  ASSERT_EQ(leftover, tmp / ".out.txt.zq-new");
  const auto writers = std::vector<std::pair<const char*, std::function<void()>>>{
      {"ReplaceFile", [&] { ReplaceFile(out, "new"); }},
      {"ReplacementFile", [&] {
         ReplacementFile file;
         ASSERT_TRUE(file.Create(out)) << file.Reason().English();
         ASSERT_TRUE(file.Write("new", 3));
         ASSERT_TRUE(file.Commit()) << file.Reason().English();
       }},
  };
  for (const auto& [what, write] : writers) {
    SCOPED_TRACE(what);
    tmp.Write("out.txt", "old");
    tmp.Write(".out.txt.zq-new", "half written");
    write();
    EXPECT_EQ(test::ReadFile(out), "new");
    ExpectEntries(tmp.path(), {"out.txt"});

    // Held by a live writer (another open file with the lock).
    tmp.Write(".out.txt.zq-new", "being written");
    const int held = ::open(leftover.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    tmp.Write("out.txt", "old");
    write();
    ::close(held);
    EXPECT_EQ(test::ReadFile(out), "new");
    EXPECT_EQ(test::ReadFile(leftover), "being written");
    ExpectEntries(tmp.path(), {".out.txt.zq-new", "out.txt"});
    fs::remove(leftover);
  }
  // Anything but a regular file at the temporary name is no leftover of
  // ours: it stays, and what a link there leads to is never written.
  tmp.Write("victim", "keep");
  fs::create_symlink(tmp / "victim", leftover);
  ReplaceFile(out, "again");
  EXPECT_EQ(test::ReadFile(out), "again");
  EXPECT_EQ(test::ReadFile(tmp / "victim"), "keep");
  EXPECT_TRUE(fs::is_symlink(leftover));
  ExpectEntries(tmp.path(), {".out.txt.zq-new", "out.txt", "victim"});
}

// Run as the ordinary user by the test below; `dir` holds the places it set up.
void WriteIntoClosedPlaces(const std::string& dir) {
  ReplaceFile(dir + "/closed/mine.txt", "new");
  EXPECT_THAT([&] { ReplaceFile(dir + "/closed/theirs.txt", "new"); },
              ThrowsMessage<FileWriteError>("Cannot create file " + dir + "/closed/theirs.txt"))
      << "a file the user may not write";
  if (FileExists(dir + "/sticky/shared.txt")) ReplaceFile(dir + "/sticky/shared.txt", "new");
}

TEST(ReplaceAsOrdinaryUser, WritesIntoClosedPlaces) {
  const char* dir = test::OrdinaryUserDir();
  if (!dir) GTEST_SKIP() << "run as user 65534 by Replace.WritableFileInClosedOrStickyDirectory";
  WriteIntoClosedPlaces(dir);
}

// A file the user may write is written, whatever its directory, and keeps
// its owner: in a directory the user may not write, and in a sticky one
// (as /tmp) where it belongs to another user.
TEST_F(Replace, WritableFileInClosedOrStickyDirectory) {
  const bool root = ::geteuid() == 0;
  const uid_t user = root ? test::kOrdinaryUid : ::geteuid();
  tmp.Write("closed/mine.txt", "old content");
  tmp.Write("closed/theirs.txt", "keep");
  ::chmod((tmp / "closed/theirs.txt").c_str(), 0644);
  ::chmod((tmp / "closed/mine.txt").c_str(), 0644);
  if (root) {
    ASSERT_EQ(::chown((tmp / "closed/mine.txt").c_str(), user, user), 0);
    tmp.Write("sticky/shared.txt", "old content");  // root's file, anyone may write it
    ::chmod((tmp / "sticky/shared.txt").c_str(), 0666);
    ::chmod((tmp / "sticky").c_str(), 01777);
    ::chmod(tmp.path().c_str(), 0755);
  } else {
    ::chmod((tmp / "closed/theirs.txt").c_str(), 0444);  // the user's own, but read-only
  }
  ::chmod((tmp / "closed").c_str(), 0555);
  const ino_t mine = InodeOf(tmp / "closed/mine.txt");
  if (root) {
    const int status = test::RunTestAsOrdinaryUser("ReplaceAsOrdinaryUser.WritesIntoClosedPlaces", tmp.path());
    if (status < 0) GTEST_SKIP() << "cannot run a test as user 65534 (setpriv missing)";
    ASSERT_EQ(status, 0) << "the test as user 65534 failed";
  } else {
    WriteIntoClosedPlaces(tmp.path());
  }
  EXPECT_EQ(test::ReadFile(tmp / "closed/mine.txt"), "new");
  EXPECT_EQ(test::ReadFile(tmp / "closed/theirs.txt"), "keep");
  EXPECT_EQ(InodeOf(tmp / "closed/mine.txt"), mine);
  EXPECT_EQ(fs::status(tmp / "closed/mine.txt").permissions(), fs::perms(0644));
  ExpectEntries(tmp / "closed", {"mine.txt", "theirs.txt"});
  if (!root) {
    std::cout << "[ note     ] the sticky directory case needs a file of another user: run as root\n";
    return;
  }
  struct stat st;
  ASSERT_EQ(::stat((tmp / "sticky/shared.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 0u);
  EXPECT_EQ(st.st_gid, 0u);
  EXPECT_EQ(test::ReadFile(tmp / "sticky/shared.txt"), "new");
  ExpectEntries(tmp / "sticky", {"shared.txt"});
}

}  // namespace
}  // namespace zq
