// The folders of a sorted list of paths: the run of names below a folder,
// and what a folder holds directly, in list order.
#include "core/folder_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/name_list.h"

namespace zq {
namespace {

using Names = std::vector<std::string>;

// Folders that differ in case only, a file and a folder that begin alike,
// a folder named like a file, wildcards in folder names.
class FolderTree : public ::testing::Test {
 protected:
  void SetUp() override {
    list.Assign({"top", "a/z", "a/x/y/3", "b/*x/r", "a.txt", "a/x/2", "a/b", "A/c", "b/q", "a-b", "b/*/q",
                 "a/x/1", "a/b.d/e"});
  }
  Names Texts(IndexRange range) const {
    Names texts;
    for (int i = range.first; i < range.last; ++i) texts.push_back(list.At(i));
    return texts;
  }
  NameList list;
};

TEST_F(FolderTree, NamesBelowAFolderAreOneRun) {
  struct Case {
    const char* folder;
    Names below;
  } cases[] = {
      {"a/", {"a/b", "a/b.d/e", "a/x/1", "a/x/2", "a/x/y/3", "a/z"}},
      {"A/", {"A/c"}},
      {"a/x/", {"a/x/1", "a/x/2", "a/x/y/3"}},
      {"a/x/y/", {"a/x/y/3"}},
      {"b/*/", {"b/*/q"}},  // by the bytes: "*" is no wildcard
      {"a/b/", {}},         // a file, no folder
      {"a", {}},            // no folder without its "/"
      {"missing/", {}},
      {"a/x/y/3/", {}},
  };
  for (const auto& c : cases) {
    const IndexRange range = NamesBelow(list.Items(), c.folder);
    EXPECT_EQ(Texts(range), c.below) << c.folder;
    if (!std::string_view(c.folder).ends_with('/')) continue;
    int count = 0;  // every name whose folder begins so
    for (const Name& name : list.Items()) count += name.folder().starts_with(c.folder) ? 1 : 0;
    EXPECT_EQ(range.size(), count) << c.folder;
  }
  EXPECT_EQ(NamesBelow(list.Items(), ""), (IndexRange{0, list.Count()}));
  EXPECT_TRUE(NamesBelow(NameArray(), "a/").empty());
}

TEST_F(FolderTree, AFolderHoldsItsFilesAndSubfoldersInListOrder) {
  // A folder as "name/ count", a file as its name.
  const auto rows = [&](const char* folder) {
    Names out;
    for (const FolderEntry& entry : FolderEntries(list.Items(), folder)) {
      if (!entry.is_folder) {
        EXPECT_EQ(entry.names.size(), 1);
        EXPECT_EQ(list.At(entry.names.first).leaf(), entry.name);
        out.emplace_back(entry.name);
        continue;
      }
      const std::string path = folder + std::string(entry.name) + "/";
      EXPECT_EQ(entry.names, NamesBelow(list.Items(), path)) << path;
      out.push_back(std::string(entry.name) + "/ " + std::to_string(entry.names.size()));
    }
    return out;
  };
  EXPECT_EQ(rows(""), (Names{"A/ 1", "a/ 6", "a-b", "a.txt", "b/ 3", "top"}));
  EXPECT_EQ(rows("a/"), (Names{"b", "b.d/ 1", "x/ 3", "z"}));
  EXPECT_EQ(rows("a/x/"), (Names{"1", "2", "y/ 1"}));
  EXPECT_EQ(rows("b/"), (Names{"*/ 1", "*x/ 1", "q"}));
  EXPECT_EQ(rows("missing/"), Names{});
}

// For a tree view: the files that stand side by side are one run, whatever
// their number; the subfolders are as above.
TEST_F(FolderTree, FilesSideBySideAreOneRun) {
  const auto runs = [&](const char* folder) {
    Names out;
    for (const FolderEntry& entry : FolderRuns(list.Items(), folder, NamesBelow(list.Items(), folder))) {
      std::string text = entry.is_folder ? std::string(entry.name) + "/" : std::string();
      for (const std::string& name : Texts(entry.names)) text += entry.is_folder ? "" : " " + name;
      out.push_back(entry.is_folder ? text + " " + std::to_string(entry.names.size()) : text.substr(1));
    }
    return out;
  };
  EXPECT_EQ(runs(""), (Names{"A/ 1", "a/ 6", "a-b a.txt", "b/ 3", "top"}));
  EXPECT_EQ(runs("a/"), (Names{"a/b", "b.d/ 1", "x/ 3", "a/z"}));
  EXPECT_EQ(runs("a/x/"), (Names{"a/x/1 a/x/2", "y/ 1"}));
  EXPECT_EQ(runs("missing/"), Names{});
}

// A long run of one folder and many short ones: the ends are found by steps
// that double, then a binary search, and must land exactly.
TEST(FolderTreeRuns, EveryRunEndsWhereItsFolderEnds) {
  Names paths;
  for (int f = 0; f < 70; ++f)
    for (int i = 0; i < (f == 33 ? 1000 : f % 9); ++i)
      paths.push_back("top/f" + std::to_string(f) + "/n" + std::to_string(i));
  NameList list;
  list.Assign(paths);
  int seen = 0;
  for (const FolderEntry& entry : FolderEntries(list.Items(), "top/")) {
    ASSERT_TRUE(entry.is_folder);
    const std::string folder = "top/" + std::string(entry.name) + "/";
    for (int i = entry.names.first; i < entry.names.last; ++i) ASSERT_EQ(list.At(i).folder(), folder);
    EXPECT_EQ(entry.names.first, seen);
    seen = entry.names.last;
  }
  EXPECT_EQ(seen, list.Count());
}

}  // namespace
}  // namespace zq
