// "Include subdirectories": the project option, lists of paths, and every
// command that reads or writes them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "commands/list_moves.h"
#include "commands/setup.h"
#include "commands/update.h"
#include "core/folder_tree.h"
#include "files/project_file.h"
#include "mock/dialogs.h"
#include "output/batch_file.h"
#include "output/packer.h"
#include "output/shell_script.h"
#include "platform/clock.h"
#include "platform/error.h"
#include "platform/fs.h"
#include "test_support.h"

namespace zq {
namespace {

using test::ReadFile;
using test::TempDir;
using ::testing::HasSubstr;
using ::testing::Not;
using Names = std::vector<std::string>;

// Answers Setup with the values it is given, the option as asked.
class SetupAnswer : public SetupDialog {
 public:
  explicit SetupAnswer(bool subdirectories) : subdirectories_(subdirectories) {}
  bool Edit(SetupValues& values) override {
    // Keeps the value Setup offered before overwriting it, so a test can check that the dialog
    // showed the project's current option.
    shown = values.subdirectories;
    values.subdirectories = subdirectories_;
    return true;
  }
  bool shown = false;

 private:
  bool subdirectories_;
};

class Subdirectories : public ::testing::Test {
 protected:
  // The contents are short so that totals can be added by hand: readme.txt 1, bin/tool 2, the two
  // html files 3 each and share-x.txt 1 make 5 files and 10 bytes. The file in .git is missing
  // from the lists expected below.
  void SetUp() override {
    src = tmp.Mkdir("src");
    tmp.Write("src/readme.txt", "r");
    tmp.Write("src/bin/tool", "#!");
    tmp.Write("src/share/doc/index.html", "<p>");
    tmp.Write("src/share/doc/a.html", "<a>");
    tmp.Write("src/share-x.txt", "x");
    tmp.Write("src/.git/config", "");
    p.SourcePath = src;
    p.ProjectFile = tmp / "demo.qln";
    p.Appname = "demo";
    p.ZIPPath = "zip";
    p.DestPath = "out/";
    // The option is still off here, so this lists just the files directly in src.
    p.Unused.ApplyPath(src);
  }
  // Goes through SetupCommand and not the project's setter, because the command is what lists the
  // tree again.
  void TurnOn() {
    SetupAnswer on(true);
    SetupCommand(p, on);
  }
  TempDir tmp;
  std::string src;
  Project p;
};

TEST_F(Subdirectories, SetupRelistsTheTreeAndForgetsTheMoves) {
  EXPECT_EQ(p.Unused.Items(), (Names{"readme.txt", "share-x.txt"}));
  p.Unused.Select(0);
  p.MoveSelected(p.Unused, p.Categories[kHelp]);
  ASSERT_TRUE(p.CanUndo());

  TurnOn();
  EXPECT_TRUE(p.Subdirectories());
  EXPECT_FALSE(p.CanUndo());
  // readme.txt is back although it had been moved to Help. share/doc comes before share-x.txt even
  // though "-" is below "/" in ASCII, so the order is not a plain byte comparison of the paths.
  EXPECT_EQ(p.Unused.Items(), (Names{"bin/tool", "readme.txt", "share/doc/a.html", "share/doc/index.html", "share-x.txt"}));

  // Unchanged, it lists nothing anew: the moves made since stay undoable.
  p.Unused.Select(0);
  p.MoveSelected(p.Unused, p.Categories[kProgram]);
  SetupAnswer still_on(true);
  SetupCommand(p, still_on);
  EXPECT_TRUE(still_on.shown);
  EXPECT_TRUE(p.CanUndo());
  EXPECT_EQ(p.Categories[kProgram].Items(), Names{"bin/tool"});  // the path is kept
}

TEST_F(Subdirectories, MasksFoldersAndUndoWorkOnPaths) {
  TurnOn();
  EXPECT_EQ(MoveAllShownCommand(p, "share/*", p.Categories[kHelp]), 2);
  EXPECT_EQ(p.Categories[kHelp].Items(), (Names{"share/doc/a.html", "share/doc/index.html"}));
  ASSERT_NE(p.Undo(), nullptr);
  EXPECT_EQ(MoveAllShownCommand(p, "*.html", p.Categories[kData]), 2);  // at any depth
  p.Undo();
  // The argument is a listed file, and what moves is everything in that file's folder: here both
  // files of share/doc.
  EXPECT_EQ(MoveFolderCommand(p, "share/doc/a.html", p.Categories[kSource]), 2);
  EXPECT_EQ(MoveFolderCommand(p, "readme.txt", p.Categories[kSource]), 0);  // in no folder
  ASSERT_NE(p.Undo(), nullptr);
  EXPECT_EQ(p.Unused.Count(), 5);
  // The name box: a relative path selects it, a mask with a folder lists by it.
  p.Unused.ApplyPath("share/doc/index.html");
  ASSERT_GE(p.Unused.Selected(), 0);
  EXPECT_EQ(p.Unused.At(p.Unused.Selected()), "share/doc/index.html");
  p.Unused.ApplyPath("share/*");
  EXPECT_EQ(p.Unused.Items(), (Names{"share/doc/a.html", "share/doc/index.html"}));
  // Listing by a mask with a folder in it leaves the list's directory at the source, so the names
  // remain relative to it.
  EXPECT_EQ(p.Unused.Directory(), src);
}

// The tree's files bring their sizes, and a folder's names move, and come
// back by one Undo, with their bytes.
TEST_F(Subdirectories, FolderMovesCarryTheirBytes) {
  TurnOn();
  EXPECT_EQ(p.Unused.Totals(), (ListTotals{5, 10, 0}));
  EXPECT_EQ(NamesBelow(p.Unused.Items(), "share/").size(), 2);
  // Each pass ends with an Undo that restores the full list, so the trash starts from the same
  // state as the category did.
  for (NameList* target : {&p.Categories[kHelp], &p.TrashList}) {
    EXPECT_EQ(p.MoveFolder("share/", *target), 2);
    EXPECT_EQ(target->Totals(), (ListTotals{2, 6, 0}));
    // What stays is bin/tool, readme.txt and share-x.txt: 2 + 1 + 1 = 4 bytes.
    EXPECT_EQ(p.Unused.Totals(), (ListTotals{3, 4, 0}));
    EXPECT_TRUE(NamesBelow(p.Unused.Items(), "share/").empty());
    ASSERT_EQ(p.Undo(), &p.Unused);
    EXPECT_EQ(target->Totals(), ListTotals());
    EXPECT_EQ(p.Unused.Totals(), (ListTotals{5, 10, 0}));
    // Nothing is left to undo, so moving the folder was recorded as one step and not as one for
    // each file.
    EXPECT_FALSE(p.CanUndo());
  }
}

// The rules' moves carry the files' bytes as any move does, both ways.
TEST_F(Subdirectories, RulesCarryTheBytesOfWhatTheyPlace) {
  TurnOn();
  // The first matching rule decides. readme.txt fits both "U readme*" and "T *.txt" and stays
  // unused, so just share-x.txt goes to the trash. bin/tool fits no rule and stays as well, which
  // leaves 2 files with 1 + 2 bytes.
  p.SetRules(RuleSet({ParseRule("U readme*"), ParseRule("H *.html"), ParseRule("T *.txt")}));
  std::vector<int> all(static_cast<size_t>(p.Unused.Count()));
  for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
  p.PlaceUnused(all);
  EXPECT_EQ(p.Categories[kHelp].Totals(), (ListTotals{2, 6, 0}));
  EXPECT_EQ(p.TrashList.Totals(), (ListTotals{1, 1, 0}));
  EXPECT_EQ(p.Unused.Totals(), (ListTotals{2, 3, 0}));
  ASSERT_EQ(p.Undo(), &p.Unused);
  EXPECT_EQ(p.Categories[kHelp].Totals(), ListTotals());
  EXPECT_EQ(p.TrashList.Totals(), ListTotals());
  EXPECT_EQ(p.Unused.Totals(), (ListTotals{5, 10, 0}));
}

TEST_F(Subdirectories, ProjectFileKeepsTheOptionAndTheOffFileIsUnchanged) {
  SaveProject(p);
  const std::string off = ReadFile(p.ProjectFile);
  // With the option never turned on, the key is not written at all. `off` is kept to compare with
  // a fresh project's file at the end.
  EXPECT_THAT(off, Not(HasSubstr("Subdirectories")));

  TurnOn();
  p.Unused.Select(p.Unused.IndexOf("bin/tool"));
  p.MoveSelected(p.Unused, p.Categories[kProgram]);
  SaveProject(p);
  EXPECT_THAT(ReadFile(p.ProjectFile), HasSubstr("SourcePath=" + src + "\r\nSubdirectories=1\r\n"));
  EXPECT_THAT(ReadFile(p.ProjectFile), HasSubstr("[Program Files]\r\nFile#0=bin/tool\r\n"));

  Project q;
  q.ProjectFile = p.ProjectFile;
  LoadProject(q);
  EXPECT_TRUE(q.Subdirectories());
  EXPECT_EQ(q.Categories[kProgram].Items(), Names{"bin/tool"});
  EXPECT_EQ(q.Unused.Items(), p.Unused.Items());

  // Turned off again, the file says so; a project that never had it is the file it was.
  q.SetSubdirectories(false);
  // Once the file has had the key, turning the option off writes 0 instead of dropping the line.
  SaveProject(q);
  EXPECT_THAT(ReadFile(q.ProjectFile), HasSubstr("Subdirectories=0\r\n"));
  LoadProject(q);
  EXPECT_FALSE(q.Subdirectories());

  // A new project with the same settings but no history of the option has to give the same bytes
  // as the first save.
  Project r;
  r.ProjectFile = tmp / "again.qln";
  r.SourcePath = src;
  r.Appname = "demo";
  r.ZIPPath = "zip";
  r.DestPath = "out/";
  r.Unused.ApplyPath(src);
  r.Unused.ReadList();
  SaveProject(r);
  EXPECT_EQ(ReadFile(r.ProjectFile), off);
}

TEST_F(Subdirectories, UpdateComparesPaths) {
  TurnOn();
  p.Categories[kProgram].Add("bin/tool");
  p.Categories[kHelp].Add("share/doc/index.html");
  p.Unused.ReadList();
  ::unlink((src + "/share/doc/index.html").c_str());
  // A new file two folders deep, which the report has to name by its whole relative path.
  tmp.Write("src/lib/new/libx.so", "");
  mock::MessageBoxes boxes;
  UpdateCommand(p, boxes, [] {}, FixedClock("1.1.2026", "10:00"));
  const std::string report = ReadFile(src + "/qlnupdate.txt");
  EXPECT_THAT(report, HasSubstr("Removed from \"H\" Files:\r\n -- share/doc/index.html\r\n"));
  EXPECT_THAT(report, HasSubstr(" -- lib/new/libx.so\r\n"));
  // bin/tool still exists on disk, so the update leaves it in its category.
  EXPECT_EQ(p.Categories[kProgram].Items(), Names{"bin/tool"});
}

TEST_F(Subdirectories, WritersSeparateFoldersTheirOwnWay) {
  TurnOn();
  p.Categories[kProgram].Add("bin/tool");
  // No such file is on disk; the writers work from the list alone. The percent sign is there
  // because a batch file needs it doubled to mean itself.
  p.Categories[kHelp].Add("share/doc/100%.html");
  const Names lines = BatchFileLines(p, FixedClock("d", "t"));
  EXPECT_THAT(lines, ::testing::Contains("zip out/demop.zip \"bin\\tool\""));
  EXPECT_THAT(lines, ::testing::Contains("zip out/demoh.zip \"share\\doc\\100%%.html\""));
  const std::string script = ShellScriptText(p, FixedClock("d", "t"));
  EXPECT_THAT(script, HasSubstr("'zip' 'out/demop.zip' 'bin/tool'\n"));
}

TEST_F(Subdirectories, WritersRefuseNamesThatLeaveTheTree) {
  struct Case {
    const char* name;
    bool on, refused;
  } cases[] = {
      {"bin/tool", true, false}, {"bin/tool", false, true}, {"/etc/passwd", true, true}, {"../x", true, true},
      {"a/../x", true, true},    {"a//x", true, true},      {"a/./x", true, true},       {"a/", true, true},
      {"", false, true},         {"..", false, true},
  };
  for (const auto& c : cases) {
    p.SetSubdirectories(c.on);
    // Assign replaces the list, so no name from an earlier case can cause the refusal.
    p.Categories[kProgram].Assign({c.name});
    // All three outputs have to keep the same rule. For packing, the refusal comes while the job
    // is built, before any archive is touched.
    const std::function<void()> writers[] = {[&] { BatchFileLines(p, FixedClock("d", "t")); },
                                             [&] { ShellScriptText(p, FixedClock("d", "t")); },
                                             [&] { PackJobFor(p); }};
    for (const auto& write : writers) {
      if (c.refused)
        EXPECT_THAT(write, ::testing::Throws<Error>()) << c.name;
      else
        EXPECT_NO_THROW(write()) << c.name;
    }
  }
}

TEST_F(Subdirectories, PackingReadsBeneathTheSourceAndRefusesAFolderTurnedLink) {
  TurnOn();
  // The archives go beside src, not into it, so they do not become part of the tree being packed.
  p.DestPath = tmp.path() + "/";
  p.Categories[kProgram].Add("bin/tool");
  p.Categories[kHelp].Add("share/doc/index.html");
  PackResult result = PackArchives(PackJobFor(p));
  ASSERT_EQ(test::PackErrors(result), "");
  EXPECT_EQ(test::ShellOutput("unzip -Z1 " + tmp / "demoh.zip"), "share/doc/index.html\n");

  // The folder becomes a link to one outside: that archive is refused, naming it.
  tmp.Write("elsewhere/doc/index.html", "secret");
  ASSERT_EQ(::rename((src + "/share").c_str(), (tmp / "old-share").c_str()), 0);
  // The path still leads to a readable file through the link, so the failure below is about the
  // link and not a missing file.
  ASSERT_EQ(::symlink((tmp / "elsewhere").c_str(), (src + "/share").c_str()), 0);
  result = PackArchives(PackJobFor(p));
  EXPECT_EQ(result.archives[kHelp].error.English(),
            "Cannot read file " + src + "/share/doc/index.html: the folder \"share\" is a link");
  // An error belongs to its own archive: the program archive is still made when the help archive
  // is refused.
  EXPECT_TRUE(result.archives[kProgram].made);
  EXPECT_EQ(test::ShellOutput("unzip -p " + tmp / "demoh.zip"), "<p>");  // the old archive stays
}

}  // namespace
}  // namespace zq
