// The store of names: texts kept whole through the split into folder and
// file name, a folder's text shared by its paths, the list order on split
// names, snapshots that stay as they were, and chunks held exactly as long
// as a name needs them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/name_list.h"
#include "core/name_store.h"
#include "core/project.h"
#include "platform/fs.h"
#include "platform/names.h"
#include "test_support.h"

namespace zq {
namespace {

using Names = std::vector<std::string>;

TEST(NameStore, NamesComeBackAsGiven) {
  const std::string long_leaf(300, 'x');  // a length of more than one byte
  const std::string long_folder = std::string(200, 'd') + "/";
  struct Case {
    std::string text, folder, leaf;
  } cases[] = {
      {"a.txt", "", "a.txt"},
      {"", "", ""},
      {"doc/html/index.html", "doc/html/", "index.html"},
      {"doc/", "doc/", ""},
      {"/abs", "/", "abs"},
      {long_leaf, "", long_leaf},
      {long_folder + long_leaf, long_folder, long_leaf},
      {"odd\xff/\x01 %1.txt", "odd\xff/", "\x01 %1.txt"},
  };
  Names texts;
  for (const auto& c : cases) texts.push_back(c.text);
  const NameArray names(texts);
  ASSERT_EQ(names.size(), texts.size());
  std::string scratch;
  for (size_t i = 0; i < texts.size(); ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(names[i].folder(), c.folder) << c.text;
    EXPECT_EQ(names[i].leaf(), c.leaf) << c.text;
    EXPECT_EQ(names[i].str(), c.text);
    EXPECT_EQ(names[i].Text(scratch), c.text);
    EXPECT_EQ(names[i].size(), c.text.size());
    EXPECT_TRUE(names[i] == c.text);
    EXPECT_EQ(names[i].Bare().str(), c.leaf);
  }
  EXPECT_EQ(names, texts);
  EXPECT_FALSE(names[0] == std::string("a.txt2"));
  EXPECT_FALSE(names[2] == std::string("doc/htm/lindex.html"));  // the same bytes split elsewhere
}

// A listing's names carry their files' sizes, kept beside the texts without
// changing them; names that no listing made carry none.
TEST(NameStore, ListedNamesKeepTheirSizes) {
  const std::string long_leaf(300, 'x');
  struct Case {
    std::string text;
    uint64_t size;
  } cases[] = {
      {"a.txt", 0},
      {"doc/html/index.html", 4096},
      {long_leaf, uint64_t{1} << 40},
      {"doc/html/" + long_leaf, 7},
      {"doc/vanished.txt", kUnknownSize},  // the listing could not read it
  };
  NameBuilder builder(NameBuilder::kSized);
  for (const auto& c : cases) builder.Add(c.text, c.size);
  const NameArray names = builder.Finish();
  Names texts;
  for (const auto& c : cases) texts.push_back(c.text);
  EXPECT_EQ(names, texts);
  for (size_t i = 0; i < texts.size(); ++i) {
    const auto expected = cases[i].size == kUnknownSize ? std::nullopt : std::optional<uint64_t>(cases[i].size);
    EXPECT_EQ(names[i].FileSize(), expected) << cases[i].text;
    EXPECT_EQ(names[i].Bare().FileSize(), expected) << cases[i].text;
  }
  const NameArray unsized(texts);
  for (const Name& name : unsized) EXPECT_EQ(name.FileSize(), std::nullopt) << name;
  EXPECT_EQ(Name().FileSize(), std::nullopt);
}

// The paths of one folder hold its text once, wherever they came from.
TEST(NameStore, PathsOfAFolderShareItsText) {
  const NameArray given(Names{"doc/html/a.html", "doc/html/b.html", "doc/x.txt", "doc/html/c.html"});
  EXPECT_EQ(given[0].folder().data(), given[1].folder().data());
  EXPECT_EQ(given[0].folder().data(), given[3].folder().data());
  EXPECT_NE(given[0].folder().data(), given[2].folder().data());

  test::TempDir tmp;
  for (const char* path : {"top.txt", "share/doc/a", "share/doc/b", "share/doc/deeper/c", "share/doc/z"})
    tmp.Write(path, "x");
  NameBuilder builder;
  ListTree(tmp.path(), builder);
  const NameArray listed = builder.Finish();
  EXPECT_EQ(listed, ListTree(tmp.path()));
  ASSERT_EQ(listed.size(), 5u);
  // "share/doc/" holds a, b and, after the folder below it, z.
  EXPECT_EQ(listed[0].folder(), "share/doc/");
  EXPECT_EQ(listed[0].folder().data(), listed[1].folder().data());
  EXPECT_EQ(listed[0].folder().data(), listed[3].folder().data());
  EXPECT_EQ(listed[2].folder(), "share/doc/deeper/");
  EXPECT_EQ(listed[4].str(), "top.txt");
}

// Split names order exactly as whole texts do.
TEST(NameStore, SplitNamesOrderAsTheirTexts) {
  const Names texts = {"a/b",     "a-b",   "A/b",    "a/B",     "a",       "a/b/c", "ab/c",  "a.b/c",
                       "doc/x",   "doc/X", "Doc/x",  "doc/x/y", "doc/",    "",      "z",     "\xe9/a",
                       "b/a/a/a", "b/a/b", "b/a/a",  "B/A/A",   "a/b.txt", "a/b/",  "a//b",  "a/a/b"};
  const NameArray names(texts);
  for (size_t i = 0; i < texts.size(); ++i) {
    for (size_t j = 0; j < texts.size(); ++j) {
      const int whole = CompareNames(texts[i], texts[j]);
      EXPECT_EQ(CompareNames(names[i], names[j]), whole) << texts[i] << " vs " << texts[j];
      EXPECT_EQ(CompareNames(names[i], SplitText(texts[j])), whole) << texts[i] << " vs " << texts[j];
    }
  }
}

// A copy of a list's names stays as it was, whatever the list does next.
TEST(NameStore, SnapshotsStayAsTheyWere) {
  NameList list;
  list.Assign(Names{"b", "d", "f"});
  const NameArray before = list.Items();
  const std::vector<std::function<void()>> changes = {
      [&] { list.Add("a"); },
      [&] { list.Delete(0); },
      [&] { list.AddMany(Names{"c", "e"}); },
      [&] { list.RemoveMany({0, 1}); },
      [&] { list.AssignUnmarked(std::vector<char>(static_cast<size_t>(list.Count()), 1)); },
      [&] { list.Assign(Names{"z", "y"}); },
  };
  for (const auto& change : changes) {
    const NameArray shared = list.Items();
    const Names was = shared.Strings();
    change();
    EXPECT_EQ(shared, was);
  }
  EXPECT_EQ(before, (Names{"b", "d", "f"}));
  EXPECT_EQ(list.Items(), (Names{"y", "z"}));
}

// A move hands over the handles: the category points at the unused list's
// bytes, which live on, after the unused list let them go, until the last
// name in them goes.
TEST(NameStore, MovesShareTheBytesAndKeepThemAlive) {
  Project p;
  p.SetSubdirectories(true);
  p.Unused.Assign(Names{"doc/a.txt", "doc/b.txt", "readme"});
  const char* bytes = p.Unused.At(0).leaf().data();
  const std::weak_ptr<const NameChunk> chunk = p.Unused.At(0).chunk()->weak_from_this();
  EXPECT_EQ(p.MoveFolder("doc/", p.Categories[kHelp]), 2);
  EXPECT_EQ(p.Categories[kHelp].At(0).leaf().data(), bytes);
  p.Unused.Clear();
  p.ClearHistory();  // the history holds the moved names too
  EXPECT_FALSE(chunk.expired());
  EXPECT_EQ(p.Categories[kHelp].Items(), (Names{"doc/a.txt", "doc/b.txt"}));
  p.Categories[kHelp].Clear();
  EXPECT_TRUE(chunk.expired());
}

// Names added one by one bring a chunk each; a list lets go of those whose
// names have gone instead of piling them up.
TEST(NameStore, ChunksOfNamesThatWentAreLetGo) {
  NameList list(NameList::kArrival);
  list.Add("first");
  const std::weak_ptr<const NameChunk> first = list.At(0).chunk()->weak_from_this();
  list.Delete(0);
  for (int i = 0; i < 100; ++i) list.Add("n" + std::to_string(i));
  EXPECT_TRUE(first.expired());
  EXPECT_EQ(list.Count(), 100);
  EXPECT_EQ(list.At(99).str(), "n99");
}

}  // namespace
}  // namespace zq
