#include <gmock/gmock.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/error.h"
#include "platform/fs.h"
#include "platform/names.h"
#include "platform/read_file.h"
#include "platform/replace_file.h"
#include "test_support.h"

namespace zq {
namespace {

using ::testing::AllOf;
using ::testing::Property;
using ::testing::Throws;
using ::testing::ThrowsMessage;

namespace fs = std::filesystem;
using test::TempDir;
// Every entry of a directory, dot files included (temporary files start with ".").
using test::DirectoryEntries;

std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

mode_t ModeOf(const std::string& path) {
  struct stat st;
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

// ---- names ---------------------------------------------------------------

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
  SortNames(names);
  EXPECT_EQ(names, expected);
}

TEST(Names, Wildcards) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.*", "readme", true},  // with or without a dot
      {"*.*", "a.b.c", true},
      {"*.*", "", true},
      {"*", "anything.at.all", true},
      {"*.txt", "a.txt", true},
      {"*.txt", ".txt", true},
      {"*.txt", "a.TXT", false},  // names are told apart by case
      {"*.txt", "a.txt.bak", false},
      {"a?c", "abc", true},
      {"a?c", "ac", false},
      {"a?c", "abbc", false},
      {"?", "", false},
      {"*a*b", "xaab", true},
      {"*a*b", "xaba", false},
      {"**x", "x", true},
      {"a*b*c", "aXbYbZc", true},
      {"file*.dat", "file000123_data.dat", true},
      {"exact", "exact", true},
      {"exact", "exacT", false},
      {"", "", true},
      {"", "a", false},
      {"*.*", "a/b", false},  // never across "/"
      {"a*", "a/b", false},
      {"a?b", "a/b", false},
  };
  for (const auto& c : cases) EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " ~ " << c.name;
  EXPECT_TRUE(HasWildcard("*.txt"));
  EXPECT_TRUE(HasWildcard("a?"));
  EXPECT_FALSE(HasWildcard("a.txt"));
}

// ---- errors --------------------------------------------------------------

TEST(Errors, ErrnoTexts) {
  struct Case {
    int code;
    const char* text;
  } cases[] = {
      {ENOENT, "File not found"},      {ENOTDIR, "File not found"},   {ENAMETOOLONG, "Invalid filename"},
      {EINVAL, "Invalid filename"},    {EMFILE, "Too many open files"}, {ENFILE, "Too many open files"},
      {EACCES, "File access denied"},  {EPERM, "File access denied"}, {EIO, "I/O error 5"},
      {ELOOP, "I/O error 40"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ErrnoText(c.code), c.text) << c.code;
    IoError e(c.code);
    EXPECT_STREQ(e.what(), c.text);
    EXPECT_EQ(e.code(), c.code);
  }
}

TEST(Errors, ErrorBoxAddsFullStopAfterLettersAndDigits) {
  struct Case {
    const char* message;
    const char* shown;
  } cases[] = {
      {"File not found", "File not found."},
      {"I/O error 5", "I/O error 5."},
      {"List index out of bounds (-1)", "List index out of bounds (-1)"},
      {"Done.", "Done."},
      {"Cannot create file /tmp/out/", "Cannot create file /tmp/out/."},  // "/" comes after "."
      {"ends in a dash -", "ends in a dash -"},
      {"ends in a comma,", "ends in a comma,"},
      {"caf\xc3\xa9", "caf\xc3\xa9."},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorBoxText(c.message), c.shown) << c.message;
}

// ---- current directory and listing ---------------------------------------

TEST(CurrentDirectory, ChangeAndRead) {
  TempDir tmp;
  tmp.Mkdir("sub");
  ChangeDir(tmp.path());
  EXPECT_EQ(CurrentDir(), tmp.path());
  ChangeDir("sub/");
  EXPECT_EQ(CurrentDir(), tmp / "sub");  // no trailing "/"
  ChangeDir("/");
  EXPECT_EQ(CurrentDir(), "/");
  EXPECT_EQ(AbsolutePath("x/y"), "/x/y");
  EXPECT_EQ(AbsolutePath("/abs"), "/abs");
}

TEST(CurrentDirectory, FailuresCarryTheErrnoText) {
  TempDir tmp;
  tmp.Write("file");
  ChangeDir(tmp.path());
  struct Case {
    std::string dir;
    int code;
  } cases[] = {
      {"missing", ENOENT},
      {"", ENOENT},
      {"file", ENOTDIR},
      {"file/x", ENOTDIR},
      {std::string(300, 'n'), ENAMETOOLONG},
  };
  for (const auto& c : cases) {
    EXPECT_THAT([&] { ChangeDir(c.dir); },
                Throws<IoError>(AllOf(Property(&IoError::code, c.code), Property(&IoError::what, ErrnoText(c.code)))))
        << c.dir;
    EXPECT_EQ(CurrentDir(), tmp.path());
  }
}

TEST(CurrentDirectory, GuardGoesBackUnlessKept) {
  TempDir tmp;
  const std::string a = tmp.Mkdir("a"), b = tmp.Mkdir("b");
  ChangeDir(a);
  {
    CurrentDirGuard guard;
    ChangeDir(b);
  }
  EXPECT_EQ(CurrentDir(), a);
  {
    CurrentDirGuard guard;
    ChangeDir(b);
    guard.Keep();
  }
  EXPECT_EQ(CurrentDir(), b);
}

class Listing : public ::testing::Test {
 protected:
  void SetUp() override {
    tmp.Write("regular.txt", "x");
    tmp.Write("readonly.txt", "x");
    ::chmod((tmp / "readonly.txt").c_str(), 0444);
    fs::create_symlink("regular.txt", tmp / "link.txt");
    fs::create_symlink("nowhere.txt", tmp / "dangling.txt");
    tmp.Mkdir("subdir");
    fs::create_directory_symlink("subdir", tmp / "dirlink");
    tmp.Write(".hidden", "x");
    ASSERT_EQ(::mkfifo((tmp / "pipe").c_str(), 0644), 0);
    MakeSocket(tmp / "sock");
  }
  static void MakeSocket(const std::string& path) {
    int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(s, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof addr.sun_path);
    std::copy(path.begin(), path.end(), addr.sun_path);
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(s);
  }
  TempDir tmp;
};

TEST_F(Listing, OnlyRegularFilesAndLinksToThem) {
  const std::vector<std::string> expected = {"link.txt", "readonly.txt", "regular.txt"};
  EXPECT_EQ(Sorted(ListFiles(tmp.path())), expected);
  ChangeDir(tmp.path());
  EXPECT_EQ(Sorted(ListFiles(".")), expected);

  for (const char* name : {"regular.txt", "readonly.txt", "link.txt"}) EXPECT_TRUE(IsListableFile(tmp / name)) << name;
  for (const char* name : {"dangling.txt", "subdir", "dirlink", ".hidden", "pipe", "sock", "missing"})
    EXPECT_FALSE(IsListableFile(tmp / name)) << name;
}

TEST_F(Listing, OnePassGivesFilesAndSubdirectories) {
  tmp.Mkdir(".hiddendir");
  std::vector<std::string> files = {"stale"}, subdirs = {"stale"};
  ListDirectory(tmp.path(), files, subdirs);
  EXPECT_EQ(Sorted(files), (std::vector<std::string>{"link.txt", "readonly.txt", "regular.txt", "stale"}));
  EXPECT_EQ(Sorted(subdirs), (std::vector<std::string>{"dirlink", "stale", "subdir"}));
  EXPECT_THROW(ListDirectory(tmp / "missing", files, subdirs), IoError);
}

TEST_F(Listing, ExistenceTests) {
  EXPECT_TRUE(FileExists(tmp / "dangling.txt"));  // the link itself is there
  EXPECT_TRUE(FileExists(tmp / "subdir"));
  EXPECT_FALSE(FileExists(tmp / "missing"));
  EXPECT_TRUE(DirectoryExists(tmp / "subdir"));
  EXPECT_TRUE(DirectoryExists(tmp / "dirlink"));
  EXPECT_FALSE(DirectoryExists(tmp / "regular.txt"));
}

TEST_F(Listing, DirectoryThatCannotBeReadFails) {
  EXPECT_THAT([&] { ListFiles(tmp / "missing"); }, ThrowsMessage<IoError>("File not found"));
  EXPECT_THAT([&] { ListFiles(tmp / "regular.txt"); }, Throws<IoError>(Property(&IoError::code, ENOTDIR)));
}

TEST(ExecutableDir, IsTheDirectoryOfThisProgram) {
  const std::string dir = ExecutableDir();
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.front(), '/');
  EXPECT_EQ(dir.back(), '/');
  EXPECT_EQ(dir, DirPart(fs::read_symlink("/proc/self/exe").string()));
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

TEST(ExecutableDir, PathsFromTheExecutableClimbOutOfItsDirectory) {
  const fs::path self = fs::read_symlink("/proc/self/exe");
  EXPECT_EQ(PathFromExecutable("../share/zipquillon/help"),
            (self.parent_path().parent_path() / "share/zipquillon/help").string());
  EXPECT_EQ(PathFromExecutable("x"), (self.parent_path() / "x").string());
}

// ---- date and time text --------------------------------------------------

std::tm FixedTime() {
  std::tm t{};
  t.tm_year = 2024 - 1900;
  t.tm_mon = 2;
  t.tm_mday = 5;
  t.tm_hour = 14;
  t.tm_min = 7;
  t.tm_sec = 9;
  t.tm_wday = 2;
  t.tm_yday = 64;
  return t;
}

// Puts the time locale back as it was.
class TimeLocale {
 public:
  TimeLocale() : saved_(std::setlocale(LC_TIME, nullptr)) {}
  ~TimeLocale() { std::setlocale(LC_TIME, saved_.c_str()); }

 private:
  std::string saved_;
};

TEST(DateTime, FixedFormat) {
  const std::tm t = FixedTime();
  EXPECT_EQ(DateText(t, "%d.%m.%Y"), "05.03.2024");
  EXPECT_EQ(TimeText(t, "%I:%M:%S %p"), "02:07:09 PM");
  EXPECT_EQ(DateText(t, ""), "");
  // Longer than any fixed buffer would hold.
  std::string longfmt;
  for (int i = 0; i < 100; ++i) longfmt += "%Y-%m-%d ";
  EXPECT_EQ(DateText(t, longfmt.c_str()).size(), 100u * 11);
}

TEST(DateTime, LocaleFormatsAreReadAtEveryUse) {
  TimeLocale restore;
  const std::tm t = FixedTime();
  ASSERT_NE(std::setlocale(LC_TIME, "C"), nullptr);
  EXPECT_EQ(DateText(t), "03/05/24");
  EXPECT_EQ(TimeText(t), "14:07:09");

  // A second locale with other formats; compiled on the spot when none is installed.
  TempDir tmp;
  const char* other = nullptr;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"})
    if (std::setlocale(LC_TIME, name)) {
      other = name;
      break;
    }
  if (!other && ::access("/usr/share/i18n/locales/de_DE", R_OK) == 0) {
    const std::string cmd = "localedef -i de_DE -f ISO-8859-1 " + (tmp / "de_DE") + " >/dev/null 2>&1";
    if (std::system(cmd.c_str()) == 0) {
      ::setenv("LOCPATH", tmp.path().c_str(), 1);
      if (std::setlocale(LC_TIME, "de_DE")) other = "de_DE";
      ::unsetenv("LOCPATH");
    }
  }
  if (!other) GTEST_SKIP() << "no de_DE locale and no way to make one";
  EXPECT_EQ(DateText(t), "05.03.2024");
  EXPECT_EQ(TimeText(t), "14:07:09");
  std::setlocale(LC_TIME, "C");
  EXPECT_EQ(DateText(t), "03/05/24");
}

TEST(DateTime, FixedClock) {
  FixedClock clock("03/05/24", "14:07:09");
  const Clock& c = clock;
  EXPECT_EQ(c.Date(), "03/05/24");
  EXPECT_EQ(c.Time(), "14:07:09");
}

TEST(Errors, BoxMessageKeepsTheTwoEndsOfALongText) {
  const std::string e = "\xC3\xA9";  // one character, two bytes: never split
  struct Case {
    std::string text, shown;
  } cases[] = {
      {"short", "short"},
      {std::string(400, 'a'), std::string(400, 'a')},
      {std::string(200, 'a') + "b" + std::string(200, 'c'), std::string(200, 'a') + "..." + std::string(200, 'c')},
      {std::string(100000, 'x'), std::string(200, 'x') + "..." + std::string(200, 'x')},
  };
  for (const Case& c : cases) EXPECT_EQ(BoxMessage(c.text), c.shown) << c.text.size();
  std::string wide;
  for (int i = 0; i < 1000; ++i) wide += e;
  std::string ends;
  for (int i = 0; i < 200; ++i) ends += e;
  EXPECT_EQ(BoxMessage(wide), ends + "..." + ends);
}

// ---- text files ----------------------------------------------------------

TEST(TextFile, LinesEndInCrLf) {
  EXPECT_EQ(JoinLinesCrLf({}), "");
  EXPECT_EQ(JoinLinesCrLf({"a", "", "b"}), "a\r\n\r\nb\r\n");
  TempDir tmp;
  const std::vector<std::string> lines = {"one", "", "\xe9t\xe9 (latin-1 bytes kept)", "last"};
  WriteTextFile(tmp / "out.txt", lines);
  EXPECT_EQ(test::CrLfLines(test::ReadFile(tmp / "out.txt")), lines);
}

TEST(TextFile, ReadWholeFile) {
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
    return FileWriteError(FileWriteError::kCreate, "");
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

// Lowers the file size limit with SIGXFSZ ignored, so that write() fails
// with EFBIG instead of killing the process; root is bound by it as well.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &old_);
    rlimit lower = old_;
    lower.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &lower);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit old_{};
  void (*old_handler_)(int);
};

TEST_F(Replace, StreamWriteErrorLeavesTheOldFile) {
  tmp.Write("big.txt", "old content");
  const std::string bytes(100000, 'x');
  FileWriteError e(FileWriteError::kCreate, "");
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
        throw Error("refused");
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
// file that may not be written is refused with the same reason; the old
// file's mode is kept.
TEST_F(Replace, StreamKeepsTheRulesOfAFixedName) {
  auto stream = [](const std::string& name, std::string& reason) {
    ReplacementFile file;
    const bool made = file.Create(name) && file.Write("new", 3) && file.Commit();
    reason = file.Reason();
    return made;
  };
  auto whole = [](const std::string& name, std::string& reason) {
    try {
      ReplaceFile(name, "new", Links::kReplace);
      return true;
    } catch (const FileWriteError& e) {
      reason = e.reason();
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
    EXPECT_EQ(e.Detailed(), "Cannot create file " + (tmp / c.name) + ": " + c.reason);
  }
  {
    FileSizeLimit limit(4096);
    const FileWriteError e = Failure("big.txt", std::string(100000, 'x'));
    EXPECT_STREQ(e.what(), "Stream write error");
    EXPECT_EQ(e.Detailed(), "Cannot write file " + (tmp / "big.txt") + ": File too large");
  }
  EXPECT_EQ(FileWriteError(FileWriteError::kCreate, "Cannot create file x").Detailed(), "Cannot create file x");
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
         ASSERT_TRUE(file.Create(out)) << file.Reason();
         ASSERT_TRUE(file.Write("new", 3));
         ASSERT_TRUE(file.Commit()) << file.Reason();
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

TEST(TextFile, FileOverTheLimitIsRefusedUnread) {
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

// The "drives" the directory dialog offers.
TEST(MountedDrives, RealFileSystemsOnly) {
  const std::string mounts =
      "/dev/sda1 / ext4 rw 0 0\n"
      "proc /proc proc rw 0 0\n"
      "sysfs /sys sysfs rw 0 0\n"
      "tmpfs /run tmpfs rw 0 0\n"
      "tmpfs /dev/shm tmpfs rw 0 0\n"
      "/dev/sdb1 /media/usb\\040stick vfat rw 0 0\n"
      "/dev/sda2 /home ext4 rw 0 0\n"
      "/dev/sda2 /home ext4 rw 0 0\n"
      "tmpfs /tmp tmpfs rw 0 0\n"
      "cgroup2 /sys/fs/cgroup cgroup2 rw 0 0\n"
      "server:/export /mnt/nfs nfs4 rw 0 0\n"
      "garbage\n";
  EXPECT_EQ(MountedDrives(mounts), (std::vector<std::string>{"/", "/home", "/media/usb stick", "/mnt/nfs", "/tmp"}));
  EXPECT_EQ(MountedDrives("").front(), "/");
}

}  // namespace
}  // namespace zq
