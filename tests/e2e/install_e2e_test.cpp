// The program as a user installs it: cmake --install into a prefix of one's
// own, moved afterwards, and the Debian package that cpack makes. Each
// installation must hold all of its files under its own root, and the
// program must find its help there: F1 in its window shows the installed
// help file, whose title is changed first so that the source tree's copy
// (the fallback of a run from the build tree) cannot pass for it.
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

// What an installation holds, relative to its prefix.
const std::set<std::string> kInstalledFiles = {
    "bin/zipquillon",
    "share/applications/zipquillon.desktop",
    "share/icons/hicolor/32x32/apps/zipquillon.png",
    "share/man/man1/zipquillon.1",
    "share/mime/packages/zipquillon.xml",
    "share/zipquillon/help/ZIPQLN.HLP",
    "share/zipquillon/help/ZIPTARNWEX.HLP",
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
  EXPECT_EQ(written, kInstalledFiles);
  EXPECT_EQ(FilesUnder(prefix), kInstalledFiles);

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

  const std::string desktop = prefix + "/share/applications/zipquillon.desktop";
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

TEST_F(Install, TheDebianPackageInstallsUnderUsr) {
  if (Sh("command -v dpkg-deb").empty()) GTEST_SKIP() << "dpkg-deb is missing: the package is not checked";
  TempDir scratch;
  const std::string out = scratch.Mkdir("package");
  const std::string log = scratch / "cpack.log";
  ASSERT_TRUE(Succeeds("cd " + Quoted(ZQ_BUILD_DIR) + " && " + Quoted(ZQ_CPACK) + " -G DEB -B " + Quoted(out), log))
      << ReadFile(log);
  std::vector<std::string> debs;
  for (const auto& entry : fs::directory_iterator(out))
    if (entry.path().extension() == ".deb") debs.push_back(entry.path().string());
  ASSERT_EQ(debs.size(), 1u) << ReadFile(log);
  const std::string deb = debs[0];
  EXPECT_EQ(fs::path(deb).filename().string().rfind("zipquillon_" ZQ_VERSION "_", 0), 0u) << deb;

  EXPECT_EQ(Sh("dpkg-deb -f " + Quoted(deb) + " Package"), "zipquillon");
  const std::string depends = Sh("dpkg-deb -f " + Quoted(deb) + " Depends");
  for (const char* library : {"libqt6widgets6", "libdeflate0"})
    EXPECT_NE(depends.find(library), std::string::npos) << depends;
  EXPECT_NE(Sh("dpkg-deb -f " + Quoted(deb) + " Maintainer"), "");
  EXPECT_NE(Sh("dpkg-deb -f " + Quoted(deb) + " Description"), "");

  // Its file list: everything under /usr, owned by root, the help files where
  // the program looks for them from /usr/bin.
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
  EXPECT_EQ(files, kInstalledFiles);

  // Unpacked anywhere, its program finds the help that it brings.
  const std::string root = scratch.Mkdir("root");
  ASSERT_TRUE(Succeeds("dpkg-deb -x " + Quoted(deb) + " " + Quoted(root), log)) << ReadFile(log);
  MarkHelp(root + "/usr", "Help of the package");
  ExpectHelpShown(root + "/usr/bin/zipquillon", scratch.Mkdir("start"), "Help of the package");
}

}  // namespace
