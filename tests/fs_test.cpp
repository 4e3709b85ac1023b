// The file system: the current directory, listing a folder, walking a whole
// tree, opening a path beneath a folder without leaving it, the executable's
// directory and the mount table.
#include "platform/fs.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/error.h"
#include "platform/names.h"
#include "test_support.h"

namespace zq {
namespace {

using ::testing::AllOf;
using ::testing::Property;
using ::testing::Throws;
using ::testing::ThrowsMessage;

namespace fs = std::filesystem;
using test::Sorted;
using test::TempDir;
using Names = std::vector<std::string>;

// The paths of a listing and the sizes it tells for them.
class SizedSink : public TreeSink {
 public:
  explicit SizedSink(bool wants) : wants_(wants) {}
  uint32_t Folder(std::string_view path) override {
    folders.emplace_back(path);
    return static_cast<uint32_t>(folders.size() - 1);
  }
  void File(uint32_t folder, std::string_view name) override { paths.push_back(folders[folder] + std::string(name)); }
  bool WantsSizes() const override { return wants_; }
  void Size(size_t file, uint64_t bytes) override { sizes[paths.at(file)] = bytes; }
  Names folders, paths;
  std::map<std::string, uint64_t> sizes;

 private:
  bool wants_;
};

// The current directory belongs to the whole process, so each step here starts from where the last
// ChangeDir left it: "sub/" resolves only because tmp was entered first. At the root the join must
// not double the slash, hence "/x/y" and not "//x/y".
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
                Throws<IoError>(AllOf(Property(&IoError::code, c.code),
                                      Property(&IoError::what, ErrnoMessage(c.code).English()))))
        << c.dir;
    EXPECT_EQ(CurrentDir(), tmp.path());
  }
}

// The guard remembers the directory current at its construction, so it has to be built before the
// ChangeDir it is to undo. Leaving the scope goes back to a; after Keep() the same exit leaves the
// process in b.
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
    // Link targets are relative to the folder holding the link, not to the current directory, so
    // these resolve wherever the test stands.
    fs::create_symlink("regular.txt", tmp / "link.txt");
    fs::create_symlink("nowhere.txt", tmp / "dangling.txt");
    tmp.Mkdir("subdir");
    fs::create_directory_symlink("subdir", tmp / "dirlink");
    tmp.Write(".hidden", "x");
    // Opening a FIFO to read blocks until a writer arrives, so a listing that opened entries to
    // classify them would hang here.
    ASSERT_EQ(::mkfifo((tmp / "pipe").c_str(), 0644), 0);
    MakeSocket(tmp / "sock");
  }
  // bind() creates the socket's entry in the file system and close() does not remove it, so the
  // entry outlives the descriptor. ASSERT_LT rather than LE keeps one zero byte of the cleared
  // address as the path's terminator.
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

// A link is judged by its target: link.txt is listed, dangling.txt and dirlink are not. The
// results are sorted before comparing because a directory yields its entries in no fixed order.
// IsListableFile must agree with the listing on every entry.
TEST_F(Listing, OnlyRegularFilesAndLinksToThem) {
  const std::vector<std::string> expected = {"link.txt", "readonly.txt", "regular.txt"};
  EXPECT_EQ(Sorted(ListFiles(tmp.path())), expected);
  ChangeDir(tmp.path());
  EXPECT_EQ(Sorted(ListFiles(".")), expected);

  for (const char* name : {"regular.txt", "readonly.txt", "link.txt"}) EXPECT_TRUE(IsListableFile(tmp / name)) << name;
  for (const char* name : {"dangling.txt", "subdir", "dirlink", ".hidden", "pipe", "sock", "missing"})
    EXPECT_FALSE(IsListableFile(tmp / name)) << name;
}

// Results are appended, so "stale" survives in both vectors and a caller wanting only this folder
// passes empty ones. A link to a folder counts as a subdirectory here, although ListTree does not
// follow it; hidden folders are dropped like hidden files.
TEST_F(Listing, OnePassGivesFilesAndSubdirectories) {
  tmp.Mkdir(".hiddendir");
  std::vector<std::string> files = {"stale"}, subdirs = {"stale"};
  ListDirectory(tmp.path(), files, subdirs);
  EXPECT_EQ(Sorted(files), (std::vector<std::string>{"link.txt", "readonly.txt", "regular.txt", "stale"}));
  EXPECT_EQ(Sorted(subdirs), (std::vector<std::string>{"dirlink", "stale", "subdir"}));
  EXPECT_THROW(ListDirectory(tmp / "missing", files, subdirs), IoError);
}

// The two tests treat links differently: FileExists asks about the entry itself and accepts any
// kind, even a folder, while DirectoryExists follows a link to its target.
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
  SizedSink sink(true);
  EXPECT_THAT([&] { ListFiles(tmp / "missing", sink); }, ThrowsMessage<IoError>("File not found"));
}

// The target is stored as given and never checked, which allows dangling links and loops. A failed
// ASSERT returns from this helper only; the calling SetUp or test carries on.
void Link(const std::string& target, const std::string& at) { ASSERT_EQ(::symlink(target.c_str(), at.c_str()), 0); }

// Every kind of entry a walk must tell apart, at several depths.
class Tree : public ::testing::Test {
 protected:
  // Write makes the parent folders on the way. The names a/b, a-b and A/c sit together to test
  // ordering: in plain bytes "-" (0x2D) sorts before "/" (0x2F), and "A" before "a".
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
  // Names with a line break go to this separate list instead of the result. The argument is
  // optional; other tests call ListTree without it.
  Names broken;
  const Names paths = ListTree(tmp.path(), &broken);
  const Names expected = {"a/b", "A/c", "a-b", "bin/link-to-file", "bin/tool", "odd/sp ace/\xe9t\xe9 %1 'q\".txt",
                          "share/doc/html/index.html", "top.txt"};
  // "A/c" and "a/b": the folders compare by today's rule ("A" < "a" by bytes
  // once folded equal), so "A/c" comes first.
  Names sorted = expected;
  // The handwritten list is put in NameOrder, so the walk must return whole paths in that order,
  // not folder by folder. The unordered check that follows shows whether a failure is a wrong set
  // or just a wrong order.
  std::sort(sorted.begin(), sorted.end(), NameOrder());
  EXPECT_EQ(paths, sorted);
  EXPECT_THAT(paths, ::testing::UnorderedElementsAreArray(expected));
  EXPECT_EQ(broken, Names{"odd/line\nbreak/inside.txt"});
}

TEST_F(Tree, SizesComeFromTheWalkAndALinkCountsAsItsFile) {
  SizedSink sized(true), plain(false);
  ListTree(tmp.path(), sized);
  ListTree(tmp.path(), plain);
  const std::map<std::string, uint64_t> expected = {
      {"a/b", 2}, {"A/c", 0}, {"a-b", 0}, {"bin/link-to-file", 1}, {"bin/tool", 1},
      {"odd/sp ace/\xe9t\xe9 %1 'q\".txt", 0}, {"share/doc/html/index.html", 3}, {"top.txt", 1}};
  EXPECT_EQ(sized.sizes, expected);
  EXPECT_EQ(sized.paths, plain.paths);
  EXPECT_TRUE(plain.sizes.empty());  // no stat for a walk that wants none
}

// Enough files for the sizes to be read by several threads, in batches that
// begin and end inside folders and hold several folders.
TEST(ListingSizes, EveryFileOfALargeListingGetsItsOwn) {
  TempDir tmp;
  std::map<std::string, uint64_t> flat, tree;
  for (int i = 0; i < 3000; ++i) {
    const std::string name = "f" + std::to_string(i);
    flat[name] = static_cast<uint64_t>(i % 251);
    tmp.Write("flat/" + name, std::string(flat[name], 'x'));
  }
  for (int folder = 0; folder < 60; ++folder) {
    // A folder's files before and after its subfolder's ("a" < "sub" < "z").
    const std::string dir = "d" + std::to_string(folder) + "/";
    for (int i = 0; i < folder % 7 * 20 + 3; ++i) {
      const std::string path = dir + (i == 0 ? "a" : i == 1 ? "z" : "sub/f" + std::to_string(i));
      tree[path] = static_cast<uint64_t>((folder * 31 + i) % 199);
      tmp.Write("tree/" + path, std::string(tree[path], 'y'));
    }
  }
  Link("f7", tmp / "flat/link");
  Link("missing", tmp / "flat/dangling");
  flat["link"] = 7;
  Link("../../d1/sub/f2", tmp / "tree/d2/sub/link");
  tree["d2/sub/link"] = tree["d1/sub/f2"];

  SizedSink listed(true);
  ListFiles(tmp / "flat", listed);
  EXPECT_EQ(listed.sizes, flat);
  Names sorted = ListFiles(tmp / "flat");  // and in list order
  SortNames(sorted);
  EXPECT_EQ(listed.paths, sorted);

  SizedSink sink(true);
  ListTree(tmp / "tree", sink);
  EXPECT_EQ(sink.paths.size(), tree.size());
  EXPECT_EQ(sink.sizes, tree);
}

TEST_F(Tree, WalkOfAMissingOrUnreadableFolderFails) {
  EXPECT_THAT([&] { ListTree(tmp / "missing"); }, ::testing::Throws<IoError>());
  EXPECT_THAT([&] { ListTree(tmp / "top.txt"); }, ::testing::Throws<IoError>());
}

// What Select Dir tells of a folder listed without its subfolders.
TEST_F(Tree, CountsTheFilesOfTheSubfoldersAsAWalkFindsThemUpToALimit) {
  // a/b, A/c, bin/link-to-file, bin/tool, odd/sp ace/..., share/doc/html/index.html;
  // not top.txt or a-b, which the folder itself shows, nor the line break's.
  EXPECT_EQ(CountFilesInSubfolders(tmp.path(), 100), 6u);
  EXPECT_EQ(CountFilesInSubfolders(tmp.path(), 6), 6u);
  EXPECT_EQ(CountFilesInSubfolders(tmp.path(), 3), 4u);  // stopped once past the limit
  EXPECT_EQ(CountFilesInSubfolders(tmp / "share/doc", 100), 1u);
  EXPECT_EQ(CountFilesInSubfolders(tmp / "empty", 100), 0u);
  EXPECT_THAT([&] { CountFilesInSubfolders(tmp / "missing", 100); }, ::testing::Throws<IoError>());
}

TEST(Programs, ExecutableFilesAndTheSearchAlongPath) {
  TempDir tmp;
  for (const char* program : {"one/zip", "two/zip", "two/unzip"})
    ::chmod(tmp.Write(program, "#!/bin/sh\n").c_str(), 0755);
  tmp.Write("one/unzip", "not executable");
  tmp.Mkdir("one/folder");
  Link("zip", tmp / "one/zlink");
  Link("unzip", tmp / "one/unlink");
  EXPECT_TRUE(IsExecutableFile(tmp / "one/zip"));
  EXPECT_TRUE(IsExecutableFile(tmp / "one/zlink"));
  for (const char* no : {"one/unzip", "one/unlink", "one/folder", "one/missing"})
    EXPECT_FALSE(IsExecutableFile(tmp / no)) << no;

  {
    test::ScopedEnv path("PATH", tmp / "missing" + ":" + tmp / "one" + ":" + tmp / "two");
    EXPECT_EQ(FindInPath("zip"), tmp / "one/zip");      // the first directory that has it
    EXPECT_EQ(FindInPath("unzip"), tmp / "two/unzip");  // one that cannot be run is passed over
    EXPECT_EQ(FindInPath("zlink"), tmp / "one/zlink");
    for (const char* no : {"folder", "nothing", "one/zip", ""}) EXPECT_EQ(FindInPath(no), "") << no;
  }
  {
    // An empty entry is the current directory.
    test::ScopedEnv path("PATH", ":" + tmp / "two");
    ChangeDir(tmp / "one");
    EXPECT_EQ(FindInPath("zip"), tmp / "one/zip");
  }
  const char* old = std::getenv("PATH");
  const std::string saved = old ? old : "";
  ::unsetenv("PATH");
  const std::string sh = FindInPath("sh");  // along the C library's default path
  if (old) ::setenv("PATH", saved.c_str(), 1);
  EXPECT_TRUE(sh == "/bin/sh" || sh == "/usr/bin/sh") << sh;
}

TEST(TreeMount, OtherFileSystemsInsideAreNotEntered) {
  TempDir tmp;
  tmp.Write("inside/file.txt");
  tmp.Mkdir("mnt");
  if (::mount("tmpfs", (tmp / "mnt").c_str(), "tmpfs", 0, "size=1m") != 0) {
    // An ordinary user runs it again in a namespace of its own, where mounts are allowed.
    if (::geteuid() == 0 || test::InOwnMountNamespace()) GTEST_SKIP() << "no mount possible here";
    const int status = test::RunTestWithOwnMounts("TreeMount.OtherFileSystemsInsideAreNotEntered");
    if (status < 0) GTEST_SKIP() << "no mount possible here, nor in a user namespace";
    EXPECT_EQ(status, 0) << "the test in a mount namespace of its own failed";
    return;
  }
  tmp.Write("mnt/on-other-fs.txt");
  const Names paths = ListTree(tmp.path());
  ::umount2((tmp / "mnt").c_str(), MNT_DETACH);
  EXPECT_EQ(paths, Names{"inside/file.txt"});
}

// What OpenBeneath opens at `path` beneath `dirfd`: the file's first bytes,
// or "refused: " and the reason.
std::string OpenedBeneath(int dirfd, const std::string& path) {
  Message reason;
  const int fd = OpenBeneath(dirfd, path, reason);
  if (fd < 0) return "refused: " + reason.English();
  char buf[64];
  const ssize_t n = ::read(fd, buf, sizeof buf);
  ::close(fd);
  return n < 0 ? "(a folder)" : std::string(buf, static_cast<size_t>(n));
}

TEST_F(Tree, OpenBeneathStaysInsideTheFolder) {
  const int dir = ::open(tmp.path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(dir, 0);
  Link("../share/doc", tmp / "a/doclink");
  // The last component may be a link, as a listing shows those, as long as
  // where it leads stays beneath the folder.
  Link("/etc/passwd", tmp / "bin/to-passwd");
  Link("/proc/self/status", tmp / "bin/to-proc");
  Link("../../../../../../../../etc/passwd", tmp / "bin/climbs-out");
  Link("link-to-folder/doc/html/index.html", tmp / "bin/through-a-folder-link");
  Link("link-to-file", tmp / "bin/to-a-link");
  Link(tmp / "a/b", tmp / "bin/absolute-inside");
  Link(tmp.path() + "-other/x", tmp / "bin/absolute-beside");  // the folder's name is only a prefix of it
  Link("../a/../top.txt", tmp / "bin/up-and-down");
  Link("to-itself", tmp / "bin/to-itself");
  struct Case {
    const char* path;
    std::string opens;  // the bytes read, or "refused: " and why
  } cases[] = {
      {"share/doc/html/index.html", "<p>"},
      {"bin/link-to-file", "t"},
      {"bin/through-a-folder-link", "<p>"},
      {"bin/to-a-link", "t"},
      {"bin/absolute-inside", "ab"},
      {"bin/up-and-down", "t"},
      {"bin/to-passwd", "refused: the link \"bin/to-passwd\" leads out of the source directory"},
      {"bin/to-proc", "refused: the link \"bin/to-proc\" leads out of the source directory"},
      {"bin/climbs-out", "refused: the link \"bin/climbs-out\" leads out of the source directory"},
      {"bin/absolute-beside", "refused: the link \"bin/absolute-beside\" leads out of the source directory"},
      {"bin/to-itself", "refused: Too many levels of symbolic links"},
      {"bin/dangling", "refused: No such file or directory"},
      {"bin/link-to-folder/doc/html/index.html", "refused: the folder \"bin/link-to-folder\" is a link"},
      {"a/doclink/html/index.html", "refused: the folder \"a/doclink\" is a link"},
      {"share/abs-up/top.txt", "refused: the folder \"share/abs-up\" is a link"},
      {"top.txt/x", "refused: \"top.txt\" is no folder"},
      {"../etc/passwd", "refused: Invalid argument"},
      {"/etc/passwd", "refused: Invalid argument"},
      {"a//b", "refused: Invalid argument"},
      {"a/./b", "refused: Invalid argument"},
      {"a/", "refused: Invalid argument"},
      {"", "refused: Invalid argument"},
      {"share/missing/x", "refused: No such file or directory"},
  };
  for (const auto& c : cases) EXPECT_EQ(OpenedBeneath(dir, c.path), c.opens) << c.path;
  ::close(dir);
}

TEST(OpenBeneathMount, AFolderOnAnotherMountIsNotEntered) {
  TempDir tmp;
  tmp.Write("src/inside.txt", "in");
  tmp.Write("elsewhere/secret.txt", "secret");
  tmp.Mkdir("src/tmpfs");
  tmp.Mkdir("src/bound");
  if (::mount("tmpfs", (tmp / "src/tmpfs").c_str(), "tmpfs", 0, "size=1m") != 0)
    GTEST_SKIP() << "no mount possible here";
  const bool bound = ::mount((tmp / "elsewhere").c_str(), (tmp / "src/bound").c_str(), nullptr, MS_BIND, nullptr) == 0;
  tmp.Write("src/tmpfs/secret.txt", "secret");
  Link("tmpfs/secret.txt", tmp / "src/into-the-mount");
  const int dir = ::open((tmp / "src").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  const std::string tmpfs = OpenedBeneath(dir, "tmpfs/secret.txt");
  const std::string bind = OpenedBeneath(dir, "bound/secret.txt");
  const std::string link = OpenedBeneath(dir, "into-the-mount");
  const std::string inside = OpenedBeneath(dir, "inside.txt");
  ::close(dir);
  ::umount2((tmp / "src/tmpfs").c_str(), MNT_DETACH);
  if (bound) ::umount2((tmp / "src/bound").c_str(), MNT_DETACH);
  EXPECT_EQ(tmpfs, "refused: the folder \"tmpfs\" is a mount point");
  if (bound) {
    EXPECT_EQ(bind, "refused: the folder \"bound\" is a mount point");
  }
  EXPECT_EQ(link, "refused: the link \"into-the-mount\" leads out of the source directory");
  EXPECT_EQ(inside, "in");
}

// Folders whose path passes 4,096 bytes, made one by one; the deepest one's
// descriptor, and its path from the top.
int MakeDeepFolders(int top, int depth, std::string& path) {
  int fd = ::fcntl(top, F_DUPFD_CLOEXEC, 0);
  for (int i = 0; i < depth; ++i) {
    const std::string name = std::string(200, static_cast<char>('a' + i % 26)) + std::to_string(i);
    EXPECT_EQ(::mkdirat(fd, name.c_str(), 0755), 0);
    const int next = ::openat(fd, name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ::close(fd);
    fd = next;
    path += name + "/";
  }
  return fd;
}

TEST(OpenBeneathLongPath, EveryNameAListingShowsOpensAtAnyLength) {
  TempDir tmp;
  tmp.Write("top.txt", "top");
  const int dir = ::open(tmp.path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  std::string deep;
  const int depth = 25;
  const int bottom = MakeDeepFolders(dir, depth, deep);
  ASSERT_GT(deep.size(), 4096u);
  const int file = ::openat(bottom, "deep.txt", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_EQ(::write(file, "deep", 4), 4);
  ::close(file);
  std::string up;
  for (int i = 0; i < depth; ++i) up += "../";
  ASSERT_EQ(::symlinkat((up + "top.txt").c_str(), bottom, "up-to-top"), 0);
  ASSERT_EQ(::symlinkat((up + "../x").c_str(), bottom, "out"), 0);
  ASSERT_EQ(::symlinkat("deep.txt", bottom, "beside"), 0);
  ASSERT_EQ(::symlinkat(".", bottom, "folder-link"), 0);
  ::close(bottom);

  EXPECT_THAT(ListTree(tmp.path()), ::testing::Contains(deep + "deep.txt"));
  EXPECT_EQ(OpenedBeneath(dir, deep + "deep.txt"), "deep");
  EXPECT_EQ(OpenedBeneath(dir, deep + "beside"), "deep");
  EXPECT_EQ(OpenedBeneath(dir, deep + "up-to-top"), "top");
  EXPECT_EQ(OpenedBeneath(dir, deep + "out"), "refused: the link \"" + deep + "out\" leads out of the source directory");
  EXPECT_EQ(OpenedBeneath(dir, deep + "folder-link/deep.txt"),
            "refused: the folder \"" + deep + "folder-link\" is a link");
  EXPECT_EQ(OpenedBeneath(dir, deep + "missing.txt"), "refused: No such file or directory");
  ::close(dir);
  // Too deep for a path of its own: removed folder by folder.
  EXPECT_EQ(std::system(("rm -rf " + tmp.path() + "/aaaa*").c_str()), 0);
}

// Asked in this order, so that a folder's verdict, kept, is asked for again
// between names of other folders.
TEST_F(Tree, NamesBeneathPassNoLinkedFolderAndNoLinkLeadingOut) {
  TempDir outside;
  Link(outside.Write("secret.txt", "secret"), tmp / "bin/out");
  Link(tmp / "top.txt", tmp / "bin/abs-in");
  NamesBeneath beneath(tmp.path());
  const std::pair<const char*, bool> cases[] = {
      {"share/doc/html/index.html", true},
      {"bin/link-to-folder/doc/html/index.html", false},
      {"bin/tool", true},
      {"bin/link-to-file", true},  // a link to a file of the tree, as listed
      {"bin/abs-in", true},        // the same by an absolute link
      {"bin/link-to-folder/doc/html/index.html", false},
      {"bin/link-to-folder/missing", false},
      {"share/abs-up/top.txt", false},
      {"bin/loop/tool", false},
      {"bin/loop", false},  // a link to a folder, even its own
      {"bin/dangling", false},
      {"bin/out", false},
      {"bin/pipe", true},          // no link: as today
      {"top.txt/x", true},         // nothing to follow past a file
      {"share/missing/x", true},   // nor where nothing is
      {"missing/deeper/x", true},
      {"share/doc/html/index.html", true},
  };
  for (const auto& [name, stays] : cases) EXPECT_EQ(beneath.Stays(name), stays) << name;
  EXPECT_THAT([&] { NamesBeneath(tmp / "missing"); }, ThrowsMessage<IoError>("File not found"));
}

// Read as a path from the link's folder, a target must stay below the top.
TEST(LinkTargets, StayBeneathWhenNoDotDotClimbsAboveTheTop) {
  const std::tuple<const char*, const char*, bool> cases[] = {
      {"", "a", true},           {"", "../a", false},       {"a/", "../b", true},     {"a/", "../../b", false},
      {"a/b/", "../../c/../d", true}, {"", "a/../..", false}, {"a/", "./../x", true}, {"a/", "..", true},
      {"", ".", true},           {"", "/abs", false},       {"", "", false},          {"a/b/", "x//y", true},
  };
  for (const auto& [folder, target, stays] : cases)
    EXPECT_EQ(LinkTargetStaysBeneath(folder, target), stays) << folder << " " << target;
}

// A link to a folder is never followed: left out and told, or, for a sink
// that keeps links, given as a name of its own where it stays in the tree
// (an absolute one does not), at the top as in a walk.
TEST_F(Tree, LinksToFoldersAreLeftOutAndToldOrListedWhereTheyAreKept) {
  class LinkSink : public SizedSink {
   public:
    explicit LinkSink(bool keep) : SizedSink(true), keep_(keep) {}
    bool ListsFolderLinks() const override { return keep_; }
    void FolderLinkLeftOut(std::string_view path) override { left_out.emplace_back(path); }
    Names left_out;

   private:
    bool keep_;
  };
  Link("bin", tmp / "top-link");
  for (const bool keep : {false, true}) {
    SCOPED_TRACE(keep);
    LinkSink walk(keep), top(keep);
    ListTree(tmp.path(), walk);
    ListFiles(tmp.path(), top);
    const Names linked = {"bin/link-to-folder", "bin/loop", "top-link"};
    for (const std::string& name : linked) {
      EXPECT_EQ(std::count(walk.paths.begin(), walk.paths.end(), name), keep) << name;
      EXPECT_EQ(std::count(walk.left_out.begin(), walk.left_out.end(), name), !keep) << name;
    }
    EXPECT_EQ(std::count(walk.left_out.begin(), walk.left_out.end(), "share/abs-up"), 1);
    EXPECT_EQ(std::count(top.paths.begin(), top.paths.end(), "top-link"), keep);
    EXPECT_EQ(top.left_out, keep ? Names{} : Names{"top-link"});
    if (keep) {
      EXPECT_EQ(walk.sizes.at("bin/link-to-folder"), 8u);  // its target's length
    }
  }
  // What a writer that keeps links stores of them.
  const int fd = ::open(tmp.path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  const std::tuple<const char*, const char*, bool, const char*> cases[] = {
      {"bin/link-to-folder", "../share", true, ""},
      {"bin/link-to-file", "../top.txt", false, ""},
      {"bin/loop", ".", true, ""},
      {"share/abs-up", "", false, "the link \"share/abs-up\" leads out of the source directory"},
      {"bin/dangling", "", false, "No such file or directory"},
      {"bin/tool", "", false, "Invalid argument"},
  };
  for (const auto& [name, target, folder, reason] : cases) {
    SCOPED_TRACE(name);
    KeptLink link;
    Message why;
    EXPECT_EQ(KeepsLinkBeneath(fd, name, link, why), *reason == 0);
    EXPECT_EQ(why.English(), reason);
    EXPECT_EQ(link.target, target);
    EXPECT_EQ(link.to_folder, folder);
  }
  ::close(fd);
}

TEST(MakeDirectories, EveryMissingFolderWithItsModeAndTheReasonOfAFailure) {
  TempDir tmp;
  const mode_t umask_was = ::umask(022);
  Message reason;
  EXPECT_TRUE(MakeDirectories(tmp / "shared/a/b/", DirMode::kShared, reason)) << reason.English();
  EXPECT_TRUE(MakeDirectories(tmp / "private/a/b", DirMode::kPrivate, reason)) << reason.English();
  ::umask(umask_was);
  for (const char* dir : {"shared", "shared/a", "shared/a/b"}) {
    EXPECT_EQ(fs::status(tmp / dir).permissions(), fs::perms(0755)) << dir;
  }
  for (const char* dir : {"private", "private/a", "private/a/b"}) {
    EXPECT_EQ(fs::status(tmp / dir).permissions(), fs::perms(0700)) << dir;
  }
  // Folders that are there stay as they are.
  ::chmod((tmp / "shared").c_str(), 0750);
  EXPECT_TRUE(MakeDirectories(tmp / "shared/a/c", DirMode::kPrivate, reason));
  EXPECT_EQ(fs::status(tmp / "shared").permissions(), fs::perms(0750));
  EXPECT_EQ(fs::status(tmp / "shared/a/c").permissions(), fs::perms(0700));

  tmp.Write("file");
  EXPECT_FALSE(MakeDirectories(tmp / "file/sub", DirMode::kShared, reason));
  EXPECT_EQ(reason.English(), "Not a directory");
  EXPECT_FALSE(MakeDirectories(tmp / "file", DirMode::kPrivate, reason));
  EXPECT_EQ(reason.English(), "Not a directory");
}

// The result keeps its trailing "/", so a file name can be appended directly.
TEST(ExecutableDir, IsTheDirectoryOfThisProgram) {
  const std::string dir = ExecutableDir();
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.front(), '/');
  EXPECT_EQ(dir.back(), '/');
  EXPECT_EQ(dir, DirPart(fs::read_symlink("/proc/self/exe").string()));
}

// The ".." is resolved in the result, not left in it: for a program /opt/q/bin/t,
// "../share/zipquillon/help" gives /opt/q/share/zipquillon/help.
TEST(ExecutableDir, PathsFromTheExecutableClimbOutOfItsDirectory) {
  const fs::path self = fs::read_symlink("/proc/self/exe");
  EXPECT_EQ(PathFromExecutable("../share/zipquillon/help"),
            (self.parent_path().parent_path() / "share/zipquillon/help").string());
  EXPECT_EQ(PathFromExecutable("x"), (self.parent_path() / "x").string());
}

// The "drives" the directory dialog offers.
TEST(MountedDrives, RealFileSystemsOnly) {
  // Each line has the layout of /proc/mounts: device, mount point, type, options. A space inside a
  // mount point is written there as octal \040 and must be decoded.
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
  // The list is sorted and free of repeats: /home is mounted twice but appears once. The type
  // alone does not decide, since the tmpfs at /tmp stays while those at /run and /dev/shm go. A
  // line without a mount point is skipped.
  EXPECT_EQ(MountedDrives(mounts), (std::vector<std::string>{"/", "/home", "/media/usb stick", "/mnt/nfs", "/tmp"}));
  // Even an empty table yields "/", so the dialog has a drive to offer.
  EXPECT_EQ(MountedDrives("").front(), "/");
}

}  // namespace
}  // namespace zq
