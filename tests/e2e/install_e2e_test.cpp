// The program as a user installs it: cmake --install into a prefix of one's
// own, moved afterwards, and the Debian package that dpkg-buildpackage makes
// from a copy of the source tree. Each installation must hold all of its files
// under its own root, the desktop's checkers must accept its menu entry and
// AppStream data, Debian's package checker must accept the package, and the
// program must find its help there: F1 in its window shows the installed help
// file, whose title is changed first so that the source tree's copy (the
// fallback of a run from the build tree) cannot pass for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace zq::e2e;
using zq::test::ReadFile;
using zq::test::TempDir;

#define ZQ_APP_ID "io.github.zipquillon.zipquillon"

// What an installation holds, relative to its prefix.
std::set<std::string> InstalledFiles(const std::string& manual_page) {
  std::set<std::string> files = {
      "bin/zipquillon",
      "share/applications/" ZQ_APP_ID ".desktop",
      "share/metainfo/" ZQ_APP_ID ".metainfo.xml",
      "share/bash-completion/completions/zipquillon",
      "share/icons/hicolor/scalable/apps/zipquillon.svg",
      "share/man/man1/" + manual_page,
      "share/mime/packages/zipquillon.xml",
      "share/zipquillon/help/ZIPQLN.HLP",
      "share/zipquillon/help/ZIPTARNWEX.HLP",
  };
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
    files.insert("share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps/zipquillon.png");
  return files;
}

// What the pedantic, informative run of lintian may still say about the
// package, tag by tag, and why each is kept.
const std::set<std::string> kKeptLintianTags = {
};

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// Runs a command with its output into `log`; true when it exits with 0.
bool Succeeds(const std::string& command, const std::string& log) {
  int status = -1;
  Sh(command + " >" + Quoted(log) + " 2>&1", &status);
  return status == 0;
}

std::set<std::string> FilesUnder(const std::string& root) {
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (!entry.is_directory()) files.insert(fs::relative(entry.path(), root).string());
  return files;
}

// Gives the installed main help file a title of its own.
void MarkHelp(const std::string& prefix, const std::string& title) {
  const std::string help = prefix + "/share/zipquillon/help/ZIPQLN.HLP";
  std::string text = ReadFile(help);
  const std::string line = "title: ZIP Quillon Help";
  const size_t at = text.find(line);
  ASSERT_NE(at, std::string::npos) << help;
  text.replace(at, line.size(), "title: " + title);
  std::ofstream(help, std::ios::binary | std::ios::trunc) << text;
}

class Install : public E2E {
 protected:
  // Starts the installed program, presses F1 in its window and waits for the
  // help window called `title`.
  void ExpectHelpShown(const std::string& program, const std::string& start, const std::string& title) {
    program_ = Spawn({program}, start);
    const std::string main_window = WaitWindow("^ Quillon$");
    ASSERT_FALSE(main_window.empty()) << "the window did not open";
    Pause(500);
    Keys(main_window, "F1");
    EXPECT_FALSE(WaitWindow("^" + title + "$").empty()) << "F1 did not show the installed help";
  }
};

TEST_F(Install, APrefixHoldsEverythingAndStillWorksWhenMoved) {
  TempDir scratch;
  const std::string prefix = scratch / "prefix";
  const std::string log = scratch / "install.log";
  ASSERT_TRUE(Succeeds(Quoted(ZQ_CMAKE) + " --install " + Quoted(ZQ_BUILD_DIR) + " --prefix " + Quoted(prefix), log))
      << ReadFile(log);

  // Every file that the install wrote lies under the prefix asked for.
  std::istringstream manifest(ReadFile(std::string(ZQ_BUILD_DIR) + "/install_manifest.txt"));
  std::set<std::string> written;
  for (std::string line; std::getline(manifest, line);) {
    EXPECT_EQ(line.rfind(prefix + "/", 0), 0u) << line << " lies outside " << prefix;
    written.insert(line.substr(std::min(line.size(), prefix.size() + 1)));
  }
  EXPECT_EQ(written, InstalledFiles("zipquillon.1"));
  EXPECT_EQ(FilesUnder(prefix), InstalledFiles("zipquillon.1"));

  // The desktop's own checkers accept the menu entry and the software
  // centre's data without a remark.
  if (!Sh("command -v desktop-file-validate").empty()) {
    EXPECT_EQ(Sh("desktop-file-validate " + Quoted(prefix + "/share/applications/" ZQ_APP_ID ".desktop") + " 2>&1"), "");
  }
  if (!Sh("command -v appstreamcli").empty()) {
    int status = -1;
    const std::string said = Sh("appstreamcli validate --pedantic --no-net --no-color " +
                                    Quoted(prefix + "/share/metainfo/" ZQ_APP_ID ".metainfo.xml") + " 2>&1",
                                &status);
    EXPECT_EQ(status, 0) << said;
    EXPECT_EQ(said.find(ZQ_APP_ID ":"), std::string::npos) << said;  // no issue of any level
  }

  // The installation moved as a whole still finds its own help.
  const std::string moved = scratch / "elsewhere";
  fs::rename(prefix, moved);
  MarkHelp(moved, "Help of the moved installation");
  ExpectHelpShown(moved + "/bin/zipquillon", scratch.Mkdir("start"), "Help of the moved installation");
}

// The menu entry opens project files, and their type is one that the
// desktop's own tools accept: a double click on a .qln starts the program.
TEST_F(Install, TheMenuEntryOpensProjectFilesOfTheirOwnType) {
  for (const char* tool : {"desktop-file-validate", "xmllint", "update-mime-database"})
    if (Sh(std::string("command -v ") + tool).empty()) GTEST_SKIP() << tool << " is missing (scripts/deps.sh)";
  TempDir scratch;
  const std::string prefix = scratch / "prefix";
  const std::string log = scratch / "check.log";
  ASSERT_TRUE(Succeeds(Quoted(ZQ_CMAKE) + " --install " + Quoted(ZQ_BUILD_DIR) + " --prefix " + Quoted(prefix), log))
      << ReadFile(log);

  const std::string desktop = prefix + "/share/applications/" ZQ_APP_ID ".desktop";
  EXPECT_TRUE(Succeeds("desktop-file-validate " + Quoted(desktop), log)) << ReadFile(log);
  EXPECT_EQ(ReadFile(log).find("error:"), std::string::npos) << ReadFile(log);
  const std::string entry = ReadFile(desktop);
  EXPECT_NE(entry.find("\nExec=zipquillon %f\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("\nMimeType=application/x-zipquillon-project;\n"), std::string::npos) << entry;

  const std::string types = prefix + "/share/mime/packages/zipquillon.xml";
  EXPECT_TRUE(Succeeds("xmllint --noout " + Quoted(types), log)) << ReadFile(log);
  // The database built from it (beside the installation, which it must not
  // change) knows the type by its glob.
  const std::string mime = scratch.Mkdir("mime");
  fs::copy_file(types, scratch.Mkdir("mime/packages") + "/zipquillon.xml");
  ASSERT_TRUE(Succeeds("update-mime-database " + Quoted(mime), log)) << ReadFile(log);
  EXPECT_NE(ReadFile(mime + "/globs2").find(":application/x-zipquillon-project:*.qln\n"), std::string::npos)
      << ReadFile(mime + "/globs2");
  EXPECT_TRUE(fs::exists(mime + "/application/x-zipquillon-project.xml"));
}

// A copy of the source tree without its build folders, as a fresh clone has it.
void CopySourceTree(const fs::path& from, const fs::path& to) {
  fs::create_directories(to);
  for (const auto& entry : fs::directory_iterator(from)) {
    const std::string name = entry.path().filename().string();
    if (name == ".git" || name.rfind("build", 0) == 0 || name.rfind("_build", 0) == 0 || name.rfind("obj-", 0) == 0)
      continue;
    fs::copy(entry.path(), to / name, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
  }
}

// The tags that a lintian run printed, one per line of its output.
std::set<std::string> LintianTags(const std::string& output) {
  std::set<std::string> tags;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    // "W: zipquillon: tag-name [details]"
    std::istringstream fields(line);
    std::string level, package, tag;
    if (fields >> level >> package >> tag && level.size() == 2 && level[1] == ':') tags.insert(tag);
  }
  return tags;
}

TEST_F(Install, TheDebianPackageIsAcceptedAndInstallsUnderUsr) {
  if (Sh("command -v dpkg-buildpackage").empty() || Sh("command -v dh").empty() || Sh("command -v lintian").empty())
    GTEST_SKIP() << "dpkg-buildpackage, debhelper or lintian is missing: the package is not checked";
  // The package is built the way a maintainer does, from the source tree, in
  // a folder of the build tree whose path stays the same from run to run (a
  // compiler cache then finds its earlier work). Its own build skips the tests
  // (nocheck): this suite runs them already.
  const fs::path work = fs::path(ZQ_BUILD_DIR) / "debian-package";
  fs::remove_all(work);
  const fs::path source = work / "zipquillon";
  CopySourceTree(ZQ_SOURCE_DIR, source);
  TempDir scratch;
  const std::string log = scratch / "package.log";
  ASSERT_TRUE(Succeeds("cd " + Quoted(source) + " && DEB_BUILD_OPTIONS=nocheck dpkg-buildpackage -b -us -uc", log))
      << ReadFile(log);
  const std::string deb = (work / ("zipquillon_" ZQ_VERSION "_" + Sh("dpkg --print-architecture") + ".deb")).string();
  ASSERT_TRUE(fs::exists(deb)) << ReadFile(log);

  // Debian's package checker: no error and no warning; in its pedantic and
  // informative run nothing but the tags kept on purpose.
  ASSERT_TRUE(Succeeds("lintian --fail-on error,warning " + Quoted(deb), log)) << ReadFile(log);
  const std::string pedantic = Sh("lintian --pedantic --info --fail-on none " + Quoted(deb) + " 2>&1");
  for (const std::string& tag : LintianTags(pedantic))
    EXPECT_TRUE(kKeptLintianTags.count(tag)) << tag << " in:\n" << pedantic;

  EXPECT_EQ(Sh("dpkg-deb -f " + Quoted(deb) + " Package"), "zipquillon");
  const std::string depends = Sh("dpkg-deb -f " + Quoted(deb) + " Depends");
  for (const char* library : {"libqt6widgets6", "libdeflate0"})
    EXPECT_NE(depends.find(library), std::string::npos) << depends;

  // Its file list: everything under /usr, owned by root, the help files where
  // the program looks for them from /usr/bin, the manual page compressed.
  std::istringstream listing(Sh("dpkg-deb -c " + Quoted(deb)));
  std::set<std::string> files;
  for (std::string line; std::getline(listing, line);) {
    std::istringstream fields(line);
    std::string mode, owner, size, date, time, path;
    fields >> mode >> owner >> size >> date >> time >> path;
    EXPECT_EQ(owner, "root/root") << line;
    if (path == "./") continue;
    ASSERT_EQ(path.rfind("./usr/", 0), 0u) << line;
    if (path.back() != '/') files.insert(path.substr(6));
  }
  std::set<std::string> expected = InstalledFiles("zipquillon.1.gz");
  expected.insert({"share/doc/zipquillon/changelog.gz", "share/doc/zipquillon/copyright"});
  EXPECT_EQ(files, expected);

  // Unpacked anywhere, its program finds the help that it brings.
  const std::string root = scratch.Mkdir("root");
  ASSERT_TRUE(Succeeds("dpkg-deb -x " + Quoted(deb) + " " + Quoted(root), log)) << ReadFile(log);
  MarkHelp(root + "/usr", "Help of the package");
  ExpectHelpShown(root + "/usr/bin/zipquillon", scratch.Mkdir("start"), "Help of the package");
  fs::remove_all(work);
}

}  // namespace
