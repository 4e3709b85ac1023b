/*
 * Checks how ini files are parsed, looked up, changed and written back, first for single numbers,
 * then for reads of prepared files, then for writes and erases. An IniFile is given a path and
 * answers reads from the file's content together with its own pending changes; the disk changes
 * only in Commit. The writing tests therefore make changes, call Commit and compare the bytes of
 * the whole file. A rewrite ends each line in CR LF, so inputs with bare LF also reveal whether a
 * rewrite took place. Each test works in its own TempDir.
 */
#include "files/ini_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/error.h"
#include "platform/fs.h"
#include "test_support.h"

namespace zq {
namespace {

using ::testing::ThrowsMessage;

using test::CrLf;
using test::Lines;
using test::ReadFile;
using test::TempDir;


// --- Numbers -----------------------------------------------------------------

struct NumberCase {
  const char* text;
  bool parses;
  // Compared only when parses is true; the 0 in the refused rows is a filler.
  int32_t value;
};

// Decimal text must fit a signed 32-bit number, so 2147483648 is refused. Hexadecimal text fills
// the 32 bits as a pattern, so $FFFFFFFF reads as -1 and $80000000 as INT32_MIN. The value
// decides, not the count of digits: $000000001 has nine digits and gives 1, while $100000000 needs
// a 33rd bit and is refused.
TEST(ParseIniInteger, DecimalAndHexadecimalForms) {
  // Blanks may stand before the number but not after it or behind the sign. A sign goes with
  // decimal digits only, a prefix needs at least one digit after it, and one character that does
  // not fit refuses the whole text instead of ending the number there.
  const NumberCase cases[] = {
      {"126", true, 126},
      {"-8", true, -8},
      {"+5", true, 5},
      {"0", true, 0},
      {"007", true, 7},
      {" 7", true, 7},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, INT32_MIN},
      {"2147483648", false, 0},
      {"-2147483649", false, 0},
      {"99999999999999999999", false, 0},
      {"$1F", true, 31},
      {"0x1F", true, 31},
      {"0X1f", true, 31},
      {"x1F", true, 31},
      {"X1f", true, 31},
      {"$FFFFFFFF", true, -1},
      {"$80000000", true, INT32_MIN},
      {"$000000001", true, 1},
      {"$100000000", false, 0},
      {"12px", false, 0},
      {"1F", false, 0},
      {"$1G", false, 0},
      {"7 ", false, 0},
      {"", false, 0},
      {"   ", false, 0},
      {"-", false, 0},
      {"+", false, 0},
      {"$", false, 0},
      {"0x", false, 0},
      {"-$1", false, 0},
      {"+0x1", false, 0},
      {"- 1", false, 0},
      {"1.0", false, 0},
  };
  for (const auto& c : cases) {
    // No row expects 12345, so a call that reports success without setting out is caught.
    int32_t out = 12345;
    EXPECT_EQ(ParseIniInteger(c.text, out), c.parses) << '"' << c.text << '"';
    if (c.parses) {
      EXPECT_EQ(out, c.value) << '"' << c.text << '"';
    }
  }
}

TEST(IniFile, ReadIntegerTrimsAndFallsBackToDefault) {
  TempDir dir;
  // The blanks after $1F do no harm here, because the value is trimmed before it is parsed;
  // ParseIniInteger alone refuses "7 ". Quotes come off in the same way, so "42" in quotes is a
  // number.
  std::string p = dir.Write("n.ini", "[N]\nhex=  $1F  \nneg=-8\nempty=\nbad=12px\nquoted=\"42\"\n");
  IniFile ini(p);
  struct Case {
    const char* section;
    const char* key;
    int32_t value;  // 7 is the default
  } cases[] = {{"n", "hex", 31},    {"N", "neg", -8},     {"N", "empty", 7},    {"N", "bad", 7},
               {"N", "quoted", 42}, {"N", "missing", 7},  {"Missing", "hex", 7}};
  for (const Case& c : cases) EXPECT_EQ(ini.ReadInteger(c.section, c.key, 7), c.value) << c.section << "/" << c.key;

  // INT32_MIN has no positive counterpart in 32 bits, so a formatter that negates first would
  // overflow on it. Zero is the other edge: it must give one digit, not an empty string, which
  // would read back as the default.
  ini.WriteInteger("N", "w", INT32_MIN);
  ini.WriteInteger("N", "z", 0);
  EXPECT_EQ(ini.ReadString("N", "w", ""), "-2147483648");
  EXPECT_EQ(ini.ReadInteger("N", "w", 7), INT32_MIN);
  EXPECT_EQ(ini.ReadString("N", "z", ""), "0");
}

// --- Reading -----------------------------------------------------------------

// Mixed line ends, comments, lines without "=", a duplicate section and key.
const char kMixed[] =
    "; leading comment\r\n"
    "orphan=1\r\n"
    "[MainForm]\r\n"
    "Appname=Demo\r\n"
    "  ZIPPath  =  /opt/zip  \n"
    "Empty=\n"
    "Eq=a=b=c\n"
    "Q1=\"quoted\"\n"
    "Q2='single'\n"
    "Q3=\"\n"
    "Q4=\"\"\n"
    "Q5=\"mixed'\n"
    "Q6= \" padded \" \n"
    "Tabs=\t\v\fx\t\r\n"
    "no equals line\n"
    "; semi=colon\n"
    "\n"
    "[ mainform ]\n"
    "Appname=Second\n"
    "NewOnly=x\n"
    "[Bare]\n"
    "; only a comment\n"
    "[Other]\n"
    "Appname=First\n"
    "APPNAME=Dup\n"
    "[Last]\n"
    "tail=no newline at end";

// Names match without regard to case or outer blanks. A value loses its outer blanks first and
// then one pair of equal quotes, so the blanks inside the quotes of Q6 survive. A lone quote (Q3)
// or an unequal pair (Q5) is left as it is.
TEST(IniFile, ReadsNamesIgnoringCaseAndWhiteSpace) {
  TempDir dir;
  IniFile ini(dir.Write("m.ini", kMixed));
  // DEF shows that a key was not found. Empty yields "" instead, because the key is there;
  // ReadInteger, in contrast, gives its default for an empty value.
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  } cases[] = {
      {"mainform", "appname", "Demo"},
      {" MAINFORM\t", "zippath ", "/opt/zip"},
      {"MainForm", "Empty", ""},
      {"MainForm", "Eq", "a=b=c"},
      {"MainForm", "Q1", "quoted"},
      {"MainForm", "Q2", "single"},
      {"MainForm", "Q3", "\""},
      {"MainForm", "Q4", ""},
      {"MainForm", "Q5", "\"mixed'"},
      {"MainForm", "Q6", " padded "},
      {"MainForm", "Tabs", "x"},
      {"MainForm", "no equals line", "DEF"},
      {"MainForm", "; semi", "DEF"},
      {"MainForm", "NewOnly", "DEF"},  // the first "mainform" section wins
      {"Other", "appname", "First"},   // so does the first key
      {"Last", "tail", "no newline at end"},
      {"", "orphan", "DEF"},
      {"Missing", "Appname", "DEF"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ini.ReadString(c.section, c.key, "DEF"), c.expected) << c.section << "/" << c.key;

  // The old entry must vanish: ReadSection replaces the list it is given, unlike
  // ReadSectionValues, which merges into it.
  Lines keys{"stale"};
  ini.ReadSection("MAINFORM", keys);
  // Keys come in file order and in the file's spelling, without outer blanks. The comment, the
  // line without "=" and the keys of the second section of this name are left out.
  EXPECT_EQ(keys, (Lines{"Appname", "ZIPPath", "Empty", "Eq", "Q1", "Q2", "Q3", "Q4", "Q5", "Q6", "Tabs"}));
  ini.ReadSection("Other", keys);
  // Repeated keys are listed each time they occur, though a read by name reaches just the first.
  EXPECT_EQ(keys, (Lines{"Appname", "APPNAME"}));
  ini.ReadSection("Bare", keys);
  EXPECT_TRUE(keys.empty());

  EXPECT_TRUE(ini.SectionExists("mainform"));
  // The section line is there, but no entry follows it, and a section without entries counts as
  // absent.
  EXPECT_FALSE(ini.SectionExists("Bare"));
  EXPECT_FALSE(ini.SectionExists("Missing"));

  Lines values;
  ini.ReadSectionValues("Other", values);
  // A repeated key reads as its first entry and takes over that line.
  EXPECT_EQ(values, (Lines{"APPNAME=First"}));
}

TEST(IniFile, MissingFileReadsDefaultsAndIsNeverCreated) {
  TempDir dir;
  std::string p = dir / "none.qln";
  {
    IniFile ini(p);
    EXPECT_EQ(ini.ReadString("MainForm", "Appname", "ERROR"), "ERROR");
    EXPECT_EQ(ini.ReadInteger("MainForm", "Left", -3), -3);
    // Both lists start with an entry to show the difference when there is nothing to read: one is
    // emptied, the other keeps what it had.
    Lines keys{"x"}, values{"keep=1"};
    ini.ReadSection("MainForm", keys);
    ini.ReadSectionValues("MainForm", values);
    EXPECT_TRUE(keys.empty());
    EXPECT_EQ(values, (Lines{"keep=1"}));
    EXPECT_FALSE(ini.SectionExists("MainForm"));
    // Erasing what is not there leaves no pending change, so the Commit after it has nothing to
    // write and creates no file.
    ini.EraseSection("MainForm");
    ini.Commit();
  }
  struct stat st;
  // Checked after the object is gone, so its destructor is covered as well.
  EXPECT_NE(::stat(p.c_str(), &st), 0);
}

TEST(IniFile, ReadSectionValuesSetsByName) {
  TempDir dir;
  // File#1 has an empty value, and setting a name to an empty value adds no line, so it is missing
  // from the result. Only the first "=" splits an entry: File#2 keeps "b=c.txt" whole.
  IniFile ini(dir.Write("p.qln", CrLf({"[Program Files]", "File#0=a.txt", "File#1=", "File#2=b=c.txt"})));
  Lines lines;
  ini.ReadSectionValues("Program Files", lines);
  EXPECT_EQ(lines, (Lines{"File#0=a.txt", "File#2=b=c.txt"}));

  // The target is not emptied: a same-named line (any case) is replaced in
  // place, or removed for an empty value; others are appended.
  lines = {"keep", "FILE#1=old", "file#0=old", "x=y", "file#1=second"};
  // File#0 replaces "file#0=old" where it stands and brings the file's spelling along. The empty
  // File#1 removes "FILE#1=old", the first match, and leaves the later "file#1=second" alone.
  // File#2 matches nothing and goes to the end.
  ini.ReadSectionValues("program files", lines);
  EXPECT_EQ(lines, (Lines{"keep", "File#0=a.txt", "x=y", "file#1=second", "File#2=b=c.txt"}));
}

// A lone CR ends a line as LF and CR LF do, and a NUL ends a value: nothing
// read, through any path, can hold either; a rewrite puts every line in CR LF
// form, the sections held as bytes included.
TEST(IniFile, LoneCrEndsALineAndNulEndsAValue) {
  TempDir dir;
  // The NULs are added as single characters because a string made from a plain literal would stop
  // at the first one. After "zip" the NUL hides the rest of its line, "hidden" included; after "b"
  // a CR follows at once, so "c.exe" starts a line of its own.
  const std::string bytes = std::string("[MainForm]\rAppname=app\rZIPPath=zip") + '\0' + "hidden\r\n" +
                            "DestPath=dest\n[Program Files]\rFile#0=a.exe\rFile#1=b" + '\0' + "\rc.exe\r\n" +
                            "File#2=d.exe\n[Help Files]\rFile#0=h" + '\0' + "x\rFile#1=i.hlp";  // no line end at all
  const std::string p = dir.Write("p.qln", bytes);
  IniFile ini(p);
  struct Case {
    const char* key;
    const char* value;
  } cases[] = {{"Appname", "app"}, {"ZIPPath", "zip"}, {"DestPath", "dest"}};
  for (const Case& c : cases) EXPECT_EQ(ini.ReadString("MainForm", c.key, "-"), c.value) << c.key;
  EXPECT_TRUE(ini.SectionExists("Program Files"));
  Lines lines;
  ini.ReadSectionValues("Program Files", lines);
  EXPECT_EQ(lines, (Lines{"File#0=a.exe", "File#1=b", "File#2=d.exe"}));  // "c.exe" is a line without "="
  lines.clear();
  ini.ReadSectionValues("Help Files", lines);
  EXPECT_EQ(lines, (Lines{"File#0=h", "File#1=i.hlp"}));
  Lines keys;
  // Listing the keys after the values checks that both ways of reading the section agree on where
  // its lines end.
  ini.ReadSection("Program Files", keys);  // the same lines, split into entries
  EXPECT_EQ(keys, (Lines{"File#0", "File#1", "File#2"}));
  // A change in an unrelated section is enough to make Commit rewrite the file. The other sections
  // then go out with CR LF endings and without the NULs and the text behind them.
  ini.WriteString("Other", "k", "v");
  ini.Commit();
  EXPECT_EQ(ReadFile(p), CrLf({"[MainForm]", "Appname=app", "ZIPPath=zip", "DestPath=dest", "[Program Files]",
                               "File#0=a.exe", "File#1=b", "c.exe", "File#2=d.exe", "[Help Files]", "File#0=h",
                               "File#1=i.hlp", "[Other]", "k=v"}));
}

// Which lines open a section: a "[" with only blanks before it on its line
// and a "]" after it. A "[" anywhere else is plain text of its line.
TEST(IniFile, SectionLinesAreFoundWhereverTheyStand) {
  TempDir dir;
  const std::string bytes = std::string("k=[not a section]\r\n") +  // a "[" inside a value
                            "x[Not]\r\n" +                          // text before the "["
                            " \t\v\f[Blanks]\r\nk=blanks\r\n" +    // blanks before it
                            "[Open\r\nk=open\r\n" +                  // no "]": a line of text
                            "[Closed] trailing ]\rk=closed\r\n" +     // the last "]" closes; a lone CR ends it
                            "a\nb\n[Lf]\nk=lf\n" +                  // after LF endings
                            "k=v" + '\0' + "[Nul]\r\n" +              // after a NUL: the rest of the line is not read
                            "[[Double]]\r\nk=double\r\n" +
                            "[First]\r\nk=1\r\n[";                   // a "[" as the very last byte
  const std::string p = dir.Write("s.ini", bytes);
  IniFile ini(p);
  struct Case {
    const char* section;
    // Each section line is followed by its own value of k, so a line wrongly taken for a section,
    // or wrongly passed over, shows up as a wrong value.
    const char* value;  // of key "k"; "-" when there is no such section
  } cases[] = {{"Blanks", "blanks"}, {"Closed] trailing ", "closed"}, {"Lf", "lf"}, {"[Double]", "double"},
               {"First", "1"},     {"Not", "-"},                    {"Open", "-"},  {"Nul", "-"},
               {"not a section", "-"}};
  // The name runs from the first "[" to the last "]" of the line, so it may hold brackets itself:
  // "[[Double]]" gives "[Double]", and "[Closed] trailing ]" gives "Closed] trailing ".
  for (const Case& c : cases) EXPECT_EQ(ini.ReadString(c.section, "k", "-"), c.value) << c.section;
  Lines keys;
  ini.ReadSection("Blanks", keys);
  // "[Open" has no closing bracket and starts no section, so the k=open below it belongs to Blanks
  // and is its second k.
  EXPECT_EQ(keys, (Lines{"k", "k"}));
  // Lines before the first section belong to no section, and stay.
  ini.WriteString("First", "k", "2");
  ini.Commit();
  // Lines that open no section are written back as they were, and the blanks before "[Blanks]"
  // stay. The text after the NUL is gone, and the final "[" gains a line end.
  EXPECT_EQ(ReadFile(p), CrLf({"k=[not a section]", "x[Not]", " \t\v\f[Blanks]", "k=blanks", "[Open", "k=open",
                               "[Closed] trailing ]", "k=closed", "a", "b", "[Lf]", "k=lf", "k=v", "[[Double]]",
                               "k=double", "[First]", "k=2", "["}));
}

// A UTF-8 byte order mark that an editor put at the start is no part of the
// first line, whether a section is erased before the first read or after
// it, and a rewrite puts it back at the start, once.
TEST(IniFile, ByteOrderMarkAtTheStartIsReadAsAbsentAndKept) {
  TempDir dir;
  // The three bytes of U+FEFF in UTF-8.
  const std::string bom = "\xEF\xBB\xBF";
  struct Case {
    const char* what;
    std::string body;  // after the mark
    std::string rewritten;  // after the mark, once [MainForm] Appname=New and the lists erased
  } cases[] = {
      {"a section line first",
       CrLf({"[MainForm]", "Appname=Demo", "[Program Files]", "File#0=a.txt", "File#1=b.txt"}),
       CrLf({"[MainForm]", "Appname=New"})},
      {"the list section first",
       CrLf({"[Program Files]", "File#0=a.txt", "File#1=b.txt", "[MainForm]", "Appname=Demo"}),
       CrLf({"[MainForm]", "Appname=New"})},
      {"an entry before any section", "Appname=Top\n[MainForm]\nAppname=Demo\n[Program Files]\nFile#0=a.txt\nFile#1=b.txt\n",
       CrLf({"Appname=Top", "[MainForm]", "Appname=New"})},
      {"nothing after the mark", "", CrLf({"[MainForm]", "Appname=New"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string p = dir.Write("bom.ini", bom + c.body);
    // With an empty body there is nothing to find after the mark, so the reads must give the
    // default and empty lists.
    const bool full = !c.body.empty();
    {
      // Each block opens its own IniFile, so each way of reading gets to be the first that meets
      // the mark.
      IniFile ini(p);
      EXPECT_EQ(ini.ReadString("MainForm", "Appname", "-"), full ? "Demo" : "-");
      Lines keys;
      ini.ReadSection("MainForm", keys);
      EXPECT_EQ(keys, full ? Lines{"Appname"} : Lines{});
    }
    {
      // A list read by set-by-name.
      IniFile ini(p);
      Lines values;
      ini.ReadSectionValues("Program Files", values);
      EXPECT_EQ(values, full ? (Lines{"File#0=a.txt", "File#1=b.txt"}) : Lines{});
    }
    // An erase can come before the file's content has been asked for or after it, and both orders
    // must lead to the same bytes.
    for (bool erase_first : {false, true}) {
      SCOPED_TRACE(erase_first ? "erased before reading" : "erased after reading");
      // The Commit of the round before changed the file, so it is written afresh.
      dir.Write("bom.ini", bom + c.body);
      IniFile ini(p);
      if (erase_first) ini.EraseSection("Program Files");
      EXPECT_EQ(ini.ReadString("MainForm", "Appname", "-"), full ? "Demo" : "-");
      if (!erase_first) ini.EraseSection("Program Files");
      ini.WriteString("MainForm", "Appname", "New");
      ini.Commit();
      // Where the list section stood first, its erase takes away the line right behind the mark;
      // the mark must then stand before [MainForm].
      EXPECT_EQ(ReadFile(p), bom + c.rewritten);
    }
  }
  // Without a mark none is written; one that does not stand first is a name's text.
  const std::string plain = dir.Write("plain.ini", "[A]\r\n" + bom + "k=1\r\n");
  IniFile ini(plain);
  EXPECT_EQ(ini.ReadString("A", bom + "k", "-"), "1");
  // The key in the file starts with the mark's bytes, so plain "k" is another name: it is added as
  // a new line and does not replace the old one.
  ini.WriteString("A", "k", "2");
  ini.Commit();
  EXPECT_EQ(ReadFile(plain), "[A]\r\n" + bom + "k=1\r\nk=2\r\n");
}

// --- Writing -----------------------------------------------------------------

TEST(IniFile, ProjectLayoutIntoEmptyPath) {
  TempDir dir;
  std::string p = dir / "demo.qln";
  IniFile ini(p);
  ini.WriteString("MainForm", "Appname", "Demo");
  ini.WriteString("MainForm", "ZIPPath", "C:\\Tools\\zip.exe");
  ini.WriteString("MainForm", "DestPath", "D:\\Dist\\");
  ini.WriteString("MainForm", "SourcePath", "C:\\Work\\Demo");
  // "Source Files" is empty on purpose: it is erased and gets no entries, so not even its section
  // line appears in the result.
  const std::pair<const char*, Lines> lists[] = {
      {"Program Files", {"demo.dll", "demo.exe"}},
      {"Help Files", {"demo.hlp"}},
      {"Data Files", {"demo.dat"}},
      {"Source Files", {}},
      {"Trash Files", {"demo.bak"}},
      {"Unused Files", {"notes.txt"}},
  };
  for (const auto& [section, items] : lists) {
    // Entries are numbered from 0 again on each save. Without the erase, the higher numbers of a
    // longer earlier list would stay in the section.
    ini.EraseSection(section);
    for (size_t i = 0; i < items.size(); ++i) ini.WriteString(section, "File#" + std::to_string(i), items[i]);
  }
  ini.Commit();
  // New sections are written in the order in which they first received an entry.
  EXPECT_EQ(ReadFile(p), CrLf({"[MainForm]", "Appname=Demo", "ZIPPath=C:\\Tools\\zip.exe", "DestPath=D:\\Dist\\",
                               "SourcePath=C:\\Work\\Demo", "[Program Files]", "File#0=demo.dll", "File#1=demo.exe",
                               "[Help Files]", "File#0=demo.hlp", "[Data Files]", "File#0=demo.dat",
                               "[Trash Files]", "File#0=demo.bak", "[Unused Files]", "File#0=notes.txt"}));
}

TEST(IniFile, RewriteKeepsLayoutAndOtherSections) {
  TempDir dir;
  std::string p = dir.Write("mixed.qln",
                            "; kept\n"
                            "[Settings]\n"
                            "Left=10\n"
                            "[MainForm]\n"
                            " appname = Old \n"
                            "ZIPPath=/old/zip\n"
                            "free text\n"
                            "; trailing comment\n"
                            "\n"
                            "[Program Files]\n"
                            "File#0=old.exe\n"
                            "File#1=gone.exe\n"
                            "[Other]\n"
                            "k=v\n");
  IniFile ini(p);
  // Only the text after "=" is replaced. The key keeps its spelling and its blanks, so the line
  // becomes " appname =New".
  ini.WriteString("MainForm", "Appname", "New");
  // A new key goes right after the section's last entry, here ZIPPath, and so before the free
  // text, the comment and the blank line.
  ini.WriteString("mainform", "DestPath", "/dest/");
  ini.WriteInteger("Settings", "Top", 20);
  // An erased section loses its place: written again, it comes after [Other], and File#1 does not
  // return.
  ini.EraseSection("Program Files");
  ini.WriteString("Program Files", "File#0", "new.exe");
  ini.WriteString("Brand New", "k", "v");
  // Reads see this object's writes before Commit; other objects do not.
  EXPECT_EQ(ini.ReadString("MainForm", "appname", ""), "New");
  // A second object on the same path reads the disk, where the old value still stands.
  EXPECT_EQ(IniFile(p).ReadString("MainForm", "appname", ""), "Old");
  ini.Commit();
  EXPECT_EQ(ReadFile(p), CrLf({"; kept", "[Settings]", "Left=10", "Top=20", "[MainForm]", " appname =New",
                               "ZIPPath=/old/zip", "DestPath=/dest/", "free text", "; trailing comment", "",
                               "[Other]", "k=v", "[Program Files]", "File#0=new.exe", "[Brand New]", "k=v"}));
}

// Nothing of the file is changed when no erased section was in it.
TEST(IniFile, EraseBeforeReadingOfMissingSectionsWritesNothing) {
  TempDir dir;
  const std::string p = dir.Write("p.ini", "[A]\nk=1\n");
  struct stat old_st;
  // The inode number is noted to tell the old file from a new one put under the same name.
  ASSERT_EQ(::stat(p.c_str(), &old_st), 0);
  IniFile ini(p);
  ini.EraseSection("B");
  ini.Commit();
  struct stat st;
  ASSERT_EQ(::stat(p.c_str(), &st), 0);
  EXPECT_EQ(st.st_ino, old_st.st_ino);  // not replaced
  EXPECT_EQ(ReadFile(p), "[A]\nk=1\n");
  // The same must hold for a path with no file: an erase alone does not bring one into being.
  IniFile missing(dir / "none.ini");
  missing.EraseSection("A");
  missing.Commit();
  EXPECT_FALSE(FileExists(dir / "none.ini"));
}

TEST(IniFile, EraseSectionOfMissingSectionChangesNothing) {
  TempDir dir;
  const std::string bytes = "[A]\nk=v\n";  // LF only: any rewrite would show as CR LF
  std::string p = dir.Write("a.ini", bytes);
  {
    // The object ends before the bytes are compared, so neither Commit nor the destructor may have
    // written.
    IniFile ini(p);
    ini.EraseSection("B");
    ini.Commit();
  }
  EXPECT_EQ(ReadFile(p), bytes);
}

TEST(IniFile, DuplicatesFirstWinsAndEraseRemovesEveryCopy) {
  TempDir dir;
  // [A] and [a] are the same name, and the first of them also holds k twice. Reads and writes use
  // the first k of the first section; File#9 exists only in the later copy, where an incomplete
  // erase would uncover it.
  std::string p = dir.Write("d.ini", CrLf({"[A]", "k=1", "K=2", "[B]", "x=1", "[a]", "k=3", "File#9=stale"}));
  IniFile ini(p);
  ini.WriteString("A", "k", "first");
  EXPECT_EQ(ini.ReadString("A", "K", ""), "first");
  ini.EraseSection("A");
  // No stale copy may resurface after an erase.
  EXPECT_FALSE(ini.SectionExists("A"));
  EXPECT_EQ(ini.ReadString("a", "File#9", "none"), "none");
  ini.WriteString("A", "File#0", "n");
  ini.Commit();
  // Both copies are gone with all their keys, and the section written after the erase starts anew
  // behind [B].
  EXPECT_EQ(ReadFile(p), CrLf({"[B]", "x=1", "[A]", "File#0=n"}));
}

TEST(IniFile, ValuesThatReadingWouldChangeAreQuoted) {
  TempDir dir;
  std::string p = dir / "q.ini";
  // A value gets quotes when trimming or quote removal would alter it. "q" with its quotes is
  // written with a second pair around it, so that taking off one pair gives the value back. The
  // unequal pair around x is not removed on reading and needs no help.
  const Lines values = {" lead", "trail ", "\"q\"", "'q'", "\t", "\"", "'", "\"x'", "a\"", "x=\"y\"", "", "plain"};
  {
    IniFile ini(p);
    for (size_t i = 0; i < values.size(); ++i) ini.WriteString("Q", "v" + std::to_string(i), values[i]);
    ini.Commit();
  }
  // A new object has no pending changes, so the values must come back from the file itself.
  IniFile ini(p);
  for (size_t i = 0; i < values.size(); ++i)
    EXPECT_EQ(ini.ReadString("Q", "v" + std::to_string(i), "DEF"), values[i]) << i;
  auto lines = test::CrLfLines(ReadFile(p));
  // One line is the section's, so value i stands in lines[i + 1].
  ASSERT_EQ(lines.size(), values.size() + 1);
  EXPECT_EQ(lines[1], "v0=\" lead\"");
  EXPECT_EQ(lines[3], "v2=\"\"q\"\"");
  EXPECT_EQ(lines[8], "v7=\"x'");
  EXPECT_EQ(lines[12], "v11=plain");
}

TEST(IniFile, LineBreaksAndNulAreRefusedByName) {
  TempDir dir;
  std::string p = dir / "r.ini";
  IniFile ini(p);
  ini.WriteString("S", "ok", "1");
  // The message names the path and then the offending part, with the unprintable byte spelled out
  // as <LF>, <CR> or <NUL>.
  const std::string prefix = "Unable to write to " + p + ": ";
  EXPECT_THAT([&] { ini.WriteString("S", "K", "a\nb"); },
              ThrowsMessage<Error>(prefix + "the value \"a<LF>b\" of key \"K\" in section \"S\" holds a line break"));
  EXPECT_THAT([&] { ini.WriteString("S", "K\r", "v"); },
              ThrowsMessage<Error>(prefix + "the key \"K<CR>\" of section \"S\" holds a line break"));
  // The length is given because the constructor for plain C strings would stop at the NUL and pass
  // a valid "S".
  EXPECT_THAT([&] { ini.WriteString(std::string("S\0x", 3), "K", "v"); },
              ThrowsMessage<Error>(prefix + "the section name \"S<NUL>x\" holds a NUL byte"));
  // The section does not exist yet, so the refusal must come before it is created; the bytes
  // compared at the end hold no [New].
  EXPECT_THAT([&] { ini.WriteString("New", "K", std::string("a\0", 2)); },
              ThrowsMessage<Error>(prefix + "the value \"a<NUL>\" of key \"K\" in section \"New\" holds a NUL byte"));
  // A refused write leaves no trace, and the object stays usable: the earlier entry is still
  // committed.
  EXPECT_EQ(ini.ReadString("S", "K", "none"), "none");
  ini.Commit();
  EXPECT_EQ(ReadFile(p), CrLf({"[S]", "ok=1"}));
}

TEST(IniFile, NothingReachesTheFileWithoutCommit) {
  TempDir dir;
  const std::string bytes = CrLf({"[A]", "k=v"});
  std::string p = dir.Write("a.ini", bytes);
  {
    // Pending changes are dropped when the object is destroyed without a Commit, the write as well
    // as the erase.
    IniFile ini(p);
    ini.WriteString("A", "k", "changed");
    ini.EraseSection("A");
  }
  EXPECT_EQ(ReadFile(p), bytes);
  // The same for a path with no file, where an unfinished save must not leave a new one behind.
  std::string fresh = dir / "fresh.ini";
  { IniFile(fresh).WriteString("A", "k", "v"); }
  struct stat st;
  EXPECT_NE(::stat(fresh.c_str(), &st), 0);
}

TEST(IniFile, CommitFailureLeavesOldFile) {
  TempDir dir;
  const std::string bytes = CrLf({"[MainForm]", "Appname=Old"});
  std::string readonly = dir.Write("ro.qln", bytes);
  // Mode 0444 forbids writing to the file while its directory stays writable, so the file's own
  // mode has to be respected even if the new content could be put in its place by a rename.
  ASSERT_EQ(::chmod(readonly.c_str(), 0444), 0);
  // Neither directory on this path exists, and Commit must fail without creating them, which the
  // last check confirms.
  std::string nodir = dir / "missing/dir/x.qln";
  std::string isdir = dir.Mkdir("taken.qln");
  for (const std::string& p : {readonly, nodir, isdir}) {
    IniFile ini(p);
    ini.WriteString("MainForm", "Appname", "New");
    // All three failures give the same message, with the path but no cause.
    EXPECT_THAT([&] { ini.Commit(); }, ThrowsMessage<Error>("Unable to write to " + p));
  }
  EXPECT_EQ(ReadFile(readonly), bytes);
  struct stat st;
  EXPECT_NE(::stat((dir / "missing").c_str(), &st), 0);
}

TEST(IniFile, HundredThousandKeysRoundTrip) {
  TempDir dir;
  // The erased section stands first here, so writing it again must move it behind [After].
  std::string p = dir.Write("big.qln", CrLf({"[Unused Files]", "File#0=old", "[After]", "k=v"}));
  const size_t n = 100000;
  // Long enough to show that a line of this length is neither cut nor split.
  const std::string long_value(5000, 'x');
  {
    IniFile ini(p);
    ini.EraseSection("Unused Files");
    // Into a section that other sections follow, so new keys land mid-file.
    ini.WriteString("Unused Files", "File#0", "first");
    ini.WriteString("After", "Long", long_value);
    ini.WriteString("Before", "x", "1");
    // A section made and erased before Commit must leave nothing in the file.
    ini.EraseSection("Before");
    ini.WriteString("Big", "seed", "s");
    ini.WriteString("Tail", "k", "v");
    // [Tail] already follows, so each of these keys is inserted before it. Work per key that grew
    // with the size of the section would make this loop very slow.
    for (size_t i = 0; i < n; ++i) ini.WriteString("Big", "File#" + std::to_string(i), "name" + std::to_string(i) + ".txt");
    ini.Commit();
  }
  IniFile ini(p);
  EXPECT_EQ(ini.ReadString("After", "Long", ""), long_value);
  EXPECT_EQ(ini.ReadString("Tail", "k", ""), "v");
  Lines keys;
  ini.ReadSection("Big", keys);
  // The seed takes index 0, so File#i is found at i + 1: File#99999 at keys[n], and File#12345 at
  // values[12346] further down.
  ASSERT_EQ(keys.size(), n + 1);
  EXPECT_EQ(keys[1], "File#0");
  EXPECT_EQ(keys[n], "File#99999");
  Lines values;
  ini.ReadSectionValues("Big", values);
  ASSERT_EQ(values.size(), n + 1);
  EXPECT_EQ(values[0], "seed=s");
  EXPECT_EQ(values[12346], "File#12345=name12345.txt");
  EXPECT_EQ(ini.ReadString("big", "file#99999", ""), "name99999.txt");
  // The erase now meets a section that has already been read entry by entry, and the pending state
  // and the file must both lose it.
  ini.EraseSection("Big");
  EXPECT_FALSE(ini.SectionExists("Big"));
  ini.Commit();
  EXPECT_EQ(ReadFile(p), CrLf({"[After]", "k=v", "Long=" + long_value, "[Unused Files]", "File#0=first", "[Tail]", "k=v"}));
}

}  // namespace
}  // namespace zq
