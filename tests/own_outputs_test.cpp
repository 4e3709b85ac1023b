// The files the program writes into the source directory, and every listing
// of it, which leaves them out.
#include "output/own_outputs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "commands/select_dir.h"
#include "commands/setup.h"
#include "commands/update.h"
#include "files/project_file.h"
#include "mock/dialogs.h"
#include "output/update_report.h"
#include "platform/fs.h"
#include "platform/names.h"
#include "test_support.h"

namespace zq {
namespace {

using test::CrLfLines;
using test::TempDir;
using ::testing::ElementsAreArray;
using ::testing::UnorderedElementsAreArray;
using Names = std::vector<std::string>;

// Each row gets a fresh project, and the expected names are relative to the source directory, in
// no particular order. The folders made here matter to the rows: "dist" exists, so its archives
// are named, while "new/" is never made, so that row expects none.
TEST(OwnOutputs, TheReportBatchFileAndScriptAlwaysTheProjectAndArchivesWhereTheyLieInTheTree) {
  TempDir tmp;
  const std::string src = tmp.Mkdir("src");
  tmp.Mkdir("src/sub");
  tmp.Mkdir("src/dist");
  tmp.Mkdir("src2");
  tmp.Mkdir("elsewhere");
  // A second path to the same directory. A project file given as "link/sub/x.qln" must come out as
  // "sub/x.qln", which comparing the beginnings of the path texts would miss.
  ASSERT_EQ(::symlink(src.c_str(), (tmp / "link").c_str()), 0);
  // These hold for an application name that can be part of a file name. With "a/b", the last row
  // expects only the report and the project file.
  const Names always = {"qlnupdate.txt", "appZIP.bat", "appZIP.sh"};
  const Names archives = {"dist/appp.zip", "dist/apph.zip", "dist/appd.zip", "dist/apps.zip"};
  const Names beside = {"appp.zip", "apph.zip", "appd.zip", "apps.zip"};
  // Takes its first list by value, so the shared lists stay unchanged and calls can be nested.
  auto with = [](Names a, const Names& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const struct {
    const char* what;
    std::string appname, project_file, dest;
    Names own;
  } cases[] = {
      {"project and archives elsewhere", "app", tmp / "elsewhere/app.qln", tmp / "elsewhere/", always},
      {"no project file yet", "app", "", tmp / "elsewhere/", always},
      {"the project file in the source directory", "app", src + "/app.qln", "/", with(always, {"app.qln"})},
      {"the project file in a subfolder, by a link", "app", tmp / "link/sub/x.qln", "/", with(always, {"sub/x.qln"})},
      {"a relative destination in the tree", "app", "", "dist/", with(always, archives)},
      {"an absolute one with .. on the way", "app", "", src + "/sub/../dist/", with(always, archives)},
      {"the source directory itself", "app", "", "./", with(always, beside)},
      {"no destination: the source directory", "app", "", "", with(always, beside)},
      {"a destination not made yet", "app", "", "new/", always},
      {"one without its \"/\": a folder to pack into, a prefix to the batch file", "app", "", src + "/dist",
       with(with(always, archives), {"distappp.zip", "distapph.zip", "distappd.zip", "distapps.zip"})},
      {"a folder whose name begins like the source's", "app", tmp / "src2/app.qln", tmp / "src2/", always},
      {"an application name that names no file", "a/b", src + "/app.qln", "dist/", {"qlnupdate.txt", "app.qln"}},
  };
  for (const auto& c : cases) {
    Project p;
    p.Appname = c.appname;
    p.ProjectFile = c.project_file;
    p.DestPath = c.dest;
    EXPECT_THAT(OwnOutputs(p, src), UnorderedElementsAreArray(c.own)) << c.what;
  }
}

// Every command that lists the source directory, flat and with its tree: the
// program's own files stay out of the unused list and of its totals.
class OwnOutputsListing : public ::testing::Test {
 protected:
  // Every file holds the five bytes of "bytes", which the totals below rely on.
  // "sub/qlnupdate.txt" has the report's name but lies in a subfolder, so it counts as an ordinary
  // file.
  void SetUp() override {
    src = tmp.Mkdir("src");
    for (const char* name : {"a.txt", "sub/b.txt", "qlnupdate.txt", "appZIP.bat", "appZIP.sh", "app.qln",
                             "dist/appp.zip", "sub/qlnupdate.txt"})
      tmp.Write(std::string("src/") + name, "bytes");
    // Called before the names and paths are set, and the tests change them later, so what to leave
    // out has to follow the project's state at the time of each listing.
    LeaveOwnOutputsOutOfListings(p);
    p.Appname = "app";
    p.DestPath = "dist/";
    p.SourcePath = src;
    p.ProjectFile = src + "/app.qln";
  }

  // Declared first and so destroyed last: it outlives the project whose paths point into it.
  TempDir tmp;
  std::string src;
  Project p;
};

TEST_F(OwnOutputsListing, EveryListingLeavesThemOut) {
  mock::MessageBoxes boxes;
  const struct {
    const char* what;
    std::function<void(Project&)> list;
  } listings[] = {
      {"Select Dir", [&](Project& p) { SelectGivenDirCommand(p, src); }},
      {"a mask typed", [&](Project& p) { p.Unused.ApplyPath(src + "/*"); }},
      {"a save that lists anew",
       [&](Project& p) {
         // With the project file outside the tree, "app.qln" is no longer this project's own, so
         // the listing has to include it.
         p.ProjectFile = tmp / "saved.qln";  // and the file in the tree is another project's
         SaveProject(p);
       }},
      {"Update",
       [&](Project& p) {
         p.Unused.ApplyPath(src, FileList::kDeferred);  // as Open leaves it
         UpdateCommand(p, boxes, [] {});
       }},
  };
  for (const bool subdirectories : {false, true}) {
    const Names expected = subdirectories ? Names{"a.txt", "sub/b.txt", "sub/qlnupdate.txt"} : Names{"a.txt"};
    for (const auto& l : listings) {
      SCOPED_TRACE(std::string(l.what) + (subdirectories ? ", subdirectories" : ""));
      // The save above moves the project file. Without this reset, the Update run would still have
      // "saved.qln" and would treat "app.qln" as an ordinary file.
      p.ProjectFile = src + "/app.qln";
      p.SetSubdirectories(subdirectories);
      // This directory is empty, so names left by the run before can't pass for a new listing.
      p.Unused.ApplyPath(tmp.Mkdir("elsewhere"));  // each command lists the sources anew
      l.list(p);
      Names want = expected;
      if (p.ProjectFile != src + "/app.qln") want.push_back("app.qln");  // another project's file
      SortNames(want);
      EXPECT_THAT(p.Unused.Items().Strings(), ElementsAreArray(want));
      EXPECT_EQ(p.Unused.ListingTotals().files, static_cast<int>(want.size()));
      // Five bytes a file: three names give 15, and four, when "app.qln" joins them, give 20. A
      // file left out of the names but still counted would show here.
      EXPECT_EQ(p.Unused.ListingTotals().bytes, 5 * want.size());
    }
  }
}

// "appZIP.bat" and "qlnupdate.txt" exist on disk and stay in the lists that hold them; "gone.txt"
// was never written, so it is removed. "appZIP.sh" and "app.qln" are on disk and in no list, yet
// must not be reported as new.
TEST_F(OwnOutputsListing, UpdateKeepsThoseAListHoldsAndReportsNoneAsNew) {
  p.Unused.ApplyPath(src);
  p.Unused.Assign({"a.txt"});
  p.Categories[kProgram].Assign({"appZIP.bat"});
  p.TrashList.Assign({"qlnupdate.txt", "gone.txt"});
  mock::MessageBoxes boxes;
  UpdateCommand(p, boxes, [] {});

  EXPECT_THAT(p.Categories[kProgram].Items().Strings(), ElementsAreArray({"appZIP.bat"}));
  EXPECT_THAT(p.TrashList.Items().Strings(), ElementsAreArray({"qlnupdate.txt"}));
  EXPECT_THAT(p.Unused.Items().Strings(), ElementsAreArray({"a.txt"}));
  const Names report = CrLfLines(test::ReadFile(src + "/qlnupdate.txt"));
  // The report needs at least four lines for this range to be valid. "New Files Found:" being the
  // last of them shows that no name was listed under it.
  const Names tail(report.end() - 4, report.end());
  EXPECT_THAT(tail, ElementsAreArray({"Removed from Trash can:", " -- gone.txt", " ", "New Files Found:"}));
}

}  // namespace
}  // namespace zq
