#include "files/project_sections.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "files/ini_file.h"
#include "platform/error.h"
#include "platform/fs.h"
#include "platform/replace_file.h"
#include "test_support.h"

namespace zq {
namespace {

using ::testing::ThrowsMessage;

using test::CrLf;
using test::Lines;
using test::ReadFile;
using test::TempDir;


// The store a save starts from: the file read in pieces, the lists left out.
std::unique_ptr<IniFile> WithoutLists(const std::string& path) {
  ProjectSections parts = ReadProjectSections(path, false);
  return std::make_unique<IniFile>(path, std::move(parts.others), parts.unreadable);
}

// A list in the order given, duplicates kept.
struct List {
  explicit List(const Lines& names) { list.AddMany(names); }
  NameList list{NameList::kArrival};
};

// Commits `ini` with the list section after its own bytes, as a save writes it.
void CommitWithList(IniFile& ini, const std::string& section, const Lines& names) {
  const List l(names);
  ini.Commit([&](ChunkedOutput& out) { WriteListSection(out, ini.Path(), section, l.list); });
}

// --- Reading -------------------------------------------------------------------

// The lists are dropped as the file is read in pieces. The result must be
// the same as erasing them after a whole read, wherever the pieces end: in a
// CR LF pair, inside a line longer than a piece, on a section line.
TEST(ProjectSections, ReadInPiecesGivesTheSameFileAsEraseAfter) {
  TempDir dir;
  const size_t piece = ChunkedOutput::kChunk;
  const std::string big(piece + 1000, 'v');
  // Filler lines that end exactly `at` bytes into the file, the last one
  // ended by `end`.
  auto fill_to = [](std::string& bytes, size_t at, const std::string& end) {
    while (bytes.size() + 80 + end.size() < at) bytes += "k=" + std::string(70, 'f') + end;
    bytes += "k=" + std::string(at - bytes.size() - 2 - end.size(), 'g') + end;
  };
  struct Case {
    const char* what;
    std::function<std::string()> bytes;
    Lines lists;  // the list sections in the file, as named there
  };
  const Case cases[] = {
      {"a CR LF split between two pieces",
       [&] {
         std::string b = "; top\r\n[Keep]\r\n";
         fill_to(b, piece - 8, "\r\n");  // the CR after "[Keep2]" is the last byte of the first piece
         return b + "[Keep2]\r\nk=2\r\n[Program Files]\r\nk=1\r\n";
       },
       {"program files"}},
      {"a lone CR, then a section line, at the end of a piece",
       [&] {
         std::string b = "[Keep]\r";
         fill_to(b, piece, "\r");
         return b + "[Program Files]\rk=1\r[Keep2]\rk=2";  // no line end at all at the end
       },
       {"Program Files"}},
      {"a section line split between two pieces",
       [&] {
         std::string b = "[Program Files]\n";
         fill_to(b, piece - 3, "\n");
         return b + "  [Keep]\nk=1\n[PROGRAM FILES]\nk=2\n";  // the name again: every copy goes
       },
       {"Program Files"}},
      {"lines longer than a piece, kept and dropped",
       [&] {
         return "[Keep]\r\nlong=" + big + "\r\n[Program Files]\r\nlong=" + big + "\r\n[" + big + "]\r\nk=3\r\n" +
                "[Keep2]\r\nk=" + std::string(1, '\0') + "nul\r\n";
       },
       {"program files", "Trash Files"}},
      {"every section a list",
       [&] { return "[Help Files]\r\nk=1\r\n[ Data Files ]\nk=2\n"; },
       {"Help Files", "Data Files"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string bytes = c.bytes();
    const std::string before = dir.Write("before.ini", bytes), after = dir.Write("after.ini", bytes);
    std::unique_ptr<IniFile> first = WithoutLists(before);
    IniFile late(after);
    EXPECT_EQ(late.ReadString("Keep", "k", "-"), IniFile(after).ReadString("Keep", "k", "-"));  // the whole read
    for (const std::string& name : c.lists) late.EraseSection(name);
    for (IniFile* ini : {first.get(), &late}) {
      EXPECT_EQ(ini->ReadString("Keep2", "k", "-"), late.ReadString("Keep2", "k", "-"));
      EXPECT_FALSE(ini->SectionExists("Program Files"));
      ini->WriteString("New", "k", "v");
      ini->Commit();
    }
    EXPECT_EQ(ReadFile(before), ReadFile(after));
  }
}

// A byte order mark is no part of the first line, and a rewrite puts it
// back at the start, once.
TEST(ProjectSections, ByteOrderMarkIsKeptWithTheOtherSections) {
  TempDir dir;
  const std::string bom = "\xEF\xBB\xBF";
  const std::string p =
      dir.Write("bom.qln", bom + CrLf({"[Program Files]", "File#0=a.txt", "[MainForm]", "Appname=Demo"}));
  std::unique_ptr<IniFile> ini = WithoutLists(p);
  EXPECT_EQ(ini->ReadString("MainForm", "Appname", "-"), "Demo");
  ini->WriteString("MainForm", "Appname", "New");
  ini->Commit();
  EXPECT_EQ(ReadFile(p), bom + CrLf({"[MainForm]", "Appname=New"}));
}

// A load keeps the first section of each list's name; its names come by the
// rules of ReadSectionValues, whether the keys are numbered as the program
// writes them or not.
TEST(ProjectSections, ListNamesOfTheFirstSectionByName) {
  TempDir dir;
  const std::string p = dir.Write(
      "p.qln", std::string("[Program Files]\r\nFile#0=a.exe\r\nFile#1=\r\n\r\nFILE#2= \"b c\" \r\n") +
                   "[MainForm]\r\nAppname=Demo\r\n[program files]\r\nFile#0=later.exe\r\n" +
                   "[Help Files]\r\nx=1\r\nX=2\r\n; comment\r\ny=a=b\r\n[Data Files]\r\n; nothing\r\n" +
                   "[Source Files]\r\nFile#0=\r\n");
  ProjectSections parts = ReadProjectSections(p, true);
  EXPECT_EQ(IniFile(p, parts.others, false).ReadString("MainForm", "Appname", "-"), "Demo");
  struct Case {
    int list;
    bool exists;
    Lines names;
  } cases[] = {
      {0, true, {"a.exe", "b c"}},   // numbered: straight from the lines
      {1, true, {"1", "a=b"}},       // a repeated key reads once, as its first
      {2, false, {}},                // no entry
      {3, true, {}},                 // an entry without a value
      {4, false, {}},                // no section
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(kListSections[c.list]);
    EXPECT_EQ(parts.has_list[c.list], c.list != 4);
    NameBuilder names;
    EXPECT_EQ(ReadListNames(kListSections[c.list], parts.lists[c.list], names), c.exists);
    EXPECT_EQ(names.Finish(), c.names);
  }
}

// --- Writing -------------------------------------------------------------------

// A list written in one piece must give the same file as the run of single
// writes it stands for.
TEST(ProjectSections, ListMatchesSingleWrites) {
  TempDir dir;
  Lines values = {"a.txt", " lead", "\"q\"", "b=c.txt", ""};
  for (int i = 0; i < 120; ++i) values.push_back("n" + std::to_string(i));  // keys past 9 and 99
  const std::string existing = "[Data Files]\r\nFile#0=old\r\n";
  for (const bool section_exists : {false, true}) {
    SCOPED_TRACE(section_exists ? "section exists" : "new section");
    const std::string bulk = dir.Write("bulk.ini", section_exists ? existing : "");
    const std::string single = dir.Write("single.ini", section_exists ? existing : "");
    std::unique_ptr<IniFile> a = WithoutLists(bulk);
    IniFile b(single);
    a->WriteString("MainForm", "Appname", "Demo");
    b.WriteString("MainForm", "Appname", "Demo");
    b.EraseSection("Data Files");
    for (size_t i = 0; i < values.size(); ++i) b.WriteString("Data Files", "File#" + std::to_string(i), values[i]);
    CommitWithList(*a, "Data Files", values);
    b.Commit();
    EXPECT_EQ(test::ReadFile(bulk), test::ReadFile(single));
    EXPECT_EQ(IniFile(bulk).ReadString("data files", "file#1", "?"), " lead");
  }
  IniFile c(dir / "refused.ini");
  EXPECT_THROW(CommitWithList(c, "S", {"ok", "bad\nname"}), Error);
  EXPECT_FALSE(test::ReadFile(dir / "refused.ini").size());
  EXPECT_FALSE(FileExists(dir / "refused.ini"));
}

// Lines of every length, quoted or not, well past the size that the file is
// written out in, give the same file as single writes.
TEST(ProjectSections, ListOfEveryLengthAcrossTheWriteBuffer) {
  TempDir dir;
  Lines values;
  for (int round = 0; values.size() < 30000; ++round)
    for (size_t n = 0; n <= 70; ++n) {
      std::string v(n, static_cast<char>('a' + (n + static_cast<size_t>(round)) % 26));
      if (n >= 2 && n % 7 == 0) v.front() = v.back() = '\'';  // enclosed in quotes: quoted once more
      if (n >= 1 && n % 5 == 0) v.back() = ' ';                 // ends in a blank: quoted
      values.push_back(v);
    }
  values.push_back(std::string(300 * 1024, 'z'));  // longer than the buffer
  values.push_back("after");
  IniFile a(dir / "bulk.ini"), b(dir / "single.ini");
  CommitWithList(a, "S", values);
  for (size_t i = 0; i < values.size(); ++i) b.WriteString("S", "File#" + std::to_string(i), values[i]);
  b.Commit();
  EXPECT_EQ(ReadFile(dir / "bulk.ini"), ReadFile(dir / "single.ini"));
  IniFile c(dir / "bulk.ini");
  Lines lines;
  c.ReadSectionValues("S", lines);
  ASSERT_EQ(lines.size(), values.size() - values.size() / 71);  // empty values are not listed
  EXPECT_EQ(lines.back(), "File#" + std::to_string(values.size() - 1) + "=after");
  EXPECT_EQ(c.ReadString("S", "File#" + std::to_string(values.size() - 2), ""), values[values.size() - 2]);
}

// A line break or NUL anywhere in a name of any length is found as its line
// is made, and fails the write with the error a single write would give;
// other control characters pass, and the file stays as it was.
TEST(ProjectSections, ListRefusedWhereverTheBreakStands) {
  TempDir dir;
  for (const size_t n : {1, 5, 8, 12, 16, 17, 31, 32, 33, 48, 70}) {
    for (const size_t at : {size_t{0}, n / 2, n - 1}) {
      for (const char c : {'\r', '\n', '\0', '\t'}) {
        std::string bad(n, 'x');
        bad[at] = c;
        SCOPED_TRACE(testing::Message() << "length " << n << ", byte " << int(c) << " at " << at);
        const std::string path = dir.Write("a.ini", "[S]\r\nFile#0=old\r\n");
        IniFile ini(path);
        ini.EraseSection("S");
        const std::string why = c == '\0' ? "a NUL byte" : "a line break";
        if (c == '\t') {
          EXPECT_THAT([&] { CommitWithList(ini, "S", {"ok", bad, "after\n"}); },
                      ThrowsMessage<Error>(testing::HasSubstr("key \"File#2\"")));
        } else {
          EXPECT_THAT([&] { CommitWithList(ini, "S", {"ok", bad, "after\n"}); },
                      ThrowsMessage<Error>(testing::AllOf(testing::HasSubstr("key \"File#1\""), testing::EndsWith(why))));
        }
        EXPECT_EQ(ReadFile(path), "[S]\r\nFile#0=old\r\n");
      }
    }
  }
  const std::string path = dir.Write("a.ini", "[S]\r\nFile#0=old\r\n");
  IniFile ini(path);
  EXPECT_THAT([&] { CommitWithList(ini, "S", {"ok", "also ok", "bad\nname"}); },
              ThrowsMessage<Error>("Unable to write to " + path +
                                   ": the value \"bad<LF>name\" of key \"File#2\" in section \"S\" holds a line break"));
  EXPECT_EQ(ReadFile(path), "[S]\r\nFile#0=old\r\n");
}

}  // namespace
}  // namespace zq
