// The patterns of the rules: what each form takes, and what is refused.
#include "platform/path_pattern.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/error.h"
#include "platform/names.h"

namespace zq {
namespace {

struct Case {
  const char* pattern;
  const char* path;
  bool matches;
};

void ExpectCases(const std::vector<Case>& cases) {
  for (const Case& c : cases)
    EXPECT_EQ(PathPattern(c.pattern).Matches(c.path), c.matches) << '"' << c.pattern << "\" on \"" << c.path << '"';
}

TEST(PathPattern, WildcardsStayWithinOneName) {
  ExpectCases({
      {"*.so*", "libz.so", true},
      {"*.so*", "lib/libz.so.1.2", true},  // no "/": the file's own name in any folder
      {"*.so*", "a/b/c/libz.so.1", true},
      {"*.so*", "so.txt", false},
      {"*.so*", "x.so/readme", false},  // a folder's name is not the file's
      {"*", "a/b/c", true},
      {"*", "x", true},
      {"a*", "a", true},
      {"*a*b*", "xaxbx", true},
      {"*a*b*", "xbxa", false},
      {"a*b*c", "abbbc", true},
      {"a*b*c", "abcb", false},
      {"???", "abc", true},
      {"???", "ab", false},
      {"???", "abcd", false},
      {"?.txt", "d/x.txt", true},
      {"bin/*", "bin/tool", true},
      {"bin/*", "bin/sub/tool", false},  // "*" never crosses a "/"
      {"bin/*", "usr/bin/tool", false},  // with "/": the whole path from the top
      {"bin/*", "bin", false},
      {"b*/t*", "bin/tool", true},
      {"*/tool", "bin/tool", true},
      {"*/tool", "tool", false},
      {"lib*.so", "lib/libz.so", true},
      {"lib*.so", "lib.so", true},
      {"lib*.so", "libso", false},
      {"a*a", "a", false},  // the two ends do not share a character
      {"a*a", "aa", true},
      {"README", "doc/README", true},
      {"README", "doc/README.md", false},
      {"a**b", "axyb", true},  // "**" within a name is a "*"
      {"a**b", "ax/yb", false},
      {"**.mo", "share/x.mo", true},
  });
}

TEST(PathPattern, DoubleStarTakesWholeNames) {
  ExpectCases({
      {"**/test/**", "test/a.c", true},
      {"**/test/**", "src/test/a.c", true},
      {"**/test/**", "src/test/deep/a.c", true},
      {"**/test/**", "src/test", false},  // a file named "test" is not below one
      {"**/test/**", "src/tests/a.c", false},
      {"**/test/**", "src/mytest/a.c", false},
      {"share/**/*.mo", "share/x.mo", true},  // "**" in the middle: no folder, too
      {"share/**/*.mo", "share/locale/de/LC_MESSAGES/x.mo", true},
      {"share/**/*.mo", "usr/share/de/x.mo", false},
      {"share/**/*.mo", "share/locale/de/x.po", false},
      {"**/*.h", "a.h", true},
      {"**/*.h", "include/a/b.h", true},
      {"a/**/b", "a/b", true},
      {"a/**/b", "a/x/y/b", true},
      {"a/**/b", "a/x/y/c", false},
      {"a/**/b", "ab", false},
      {"a/**", "a/x", true},
      {"a/**", "a/x/y", true},
      {"a/**", "a", false},
      {"**", "a", true},
      {"**", "a/b/c", true},
      {"**/**/x", "x", true},
      {"a/**/**/b", "a/b", true},
      {"a/**/c/**/e", "a/b/c/d/e", true},
      {"a/**/c/**/e", "a/c/e", true},
      {"a/**/c/**/e", "a/b/d/e", false},
  });
}

TEST(PathPattern, TrailingSlashTakesWhatLiesBelowAFolder) {
  ExpectCases({
      {"examples/", "examples/a.c", true},
      {"examples/", "src/examples/a.c", true},  // no other "/": at any depth
      {"examples/", "src/examples/deep/a.c", true},
      {"examples/", "examples", false},  // a file of that name is no folder
      {"examples/", "src/examples", false},
      {"examples/", "my-examples/a.c", false},
      {"examples/", "examples-old/a.c", false},
      {"share/doc/", "share/doc/README", true},
      {"share/doc/", "share/doc/pkg/README", true},
      {"share/doc/", "usr/share/doc/README", false},  // a "/" before the last: from the top
      {"share/doc/", "share/docs/README", false},
      {"share/doc/", "share/doc", false},
      {"share/doc/**", "share/doc/pkg/README", true},
      {"share/doc/**", "share/doc", false},
      {"ex*/", "lib/extra/a", true},
      {"ex*/", "lib/extra", false},
      {"*/", "a/b", true},
      {"*/", "b", false},
      {"/Makefile", "Makefile", true},  // a leading "/": from the top
      {"/Makefile", "src/Makefile", false},
      {"/src/", "src/a/b.c", true},
      {"/src/", "lib/src/b.c", false},
      {"**/", "a", true},  // "**" may be no folder at all: every file
      {"**/", "a/b", true},
      {"lib?/", "lib3/x.so", true},
      {"lib?/", "lib/x.so", false},
  });
}

TEST(PathPattern, ClassesTakeOneCharacter) {
  ExpectCases({
      {"[abc].txt", "b.txt", true},
      {"[abc].txt", "d.txt", false},
      {"[a-c]x", "cx", true},
      {"[a-c]x", "Bx", false},
      {"[!a-c]x", "dx", true},
      {"[!a-c]x", "bx", false},
      {"[^a-c]x", "dx", true},
      {"[]]", "]", true},  // "]" first stands for itself
      {"[!]]", "]", false},
      {"[!]]", "a", true},
      {"[]-a]", "_", true},  // "]" first can begin a range ("_" lies between)
      {"[a-]", "-", true},   // "-" last, and first, stands for itself
      {"[-a]", "-", true},
      {"[a-]]", "a]", true},
      {"[[]x", "[x", true},
      {"[*?]", "*", true},
      {"[*?]", "x", false},
      {"[[:digit:]]*", "7z", true},
      {"[[:digit:]]*", "z7", false},
      {"[[:upper:][:digit:]]", "Q", true},
      {"[[:alpha:]]", "\xc3\xa9", false},  // named classes are ASCII
      {"[!x]", "/", false},  // "/" is never in a name
      {"*.[ch]", "src/a.c", true},
      {"*.[ch]", "src/a.o", false},
      {"lib/[!.]*", "lib/x", true},
      {"lib/[!.]*", "lib/.x", false},
      {"*[ab]", "b", true},  // a class at the end, after a run
      {"*[ab]", "c", false},
      {"*[!a]", "xb", true},
      {"*[!a]", "xa", false},
      {"*[\xc3\xa9]", "caf\xc3\xa9", true},
      {"*[\xc3\xa9]", "cafe", false},
      {"*.[1-9]", "man/tool.1", true},
      {"*.[1-9]", "man/tool.10", false},
  });
}

TEST(PathPattern, CaseCountsAndBackslashIsAnOrdinaryCharacter) {
  ExpectCases({
      {"*.TXT", "a.TXT", true},
      {"*.TXT", "a.txt", false},
      {"readme", "README", false},
      {"[a-z]", "A", false},
      {"a\\*", "a\\bc", true},  // "\" escapes nothing: "a\" and then any run
      {"a\\*", "a*", false},
      {"a\\[x]", "a\\x", true},
      {"dir\\name", "dir\\name", true},
  });
}

TEST(PathPattern, CharactersAreUtf8SequencesAndOtherBytesAreBytes) {
  ExpectCases({
      {"caf?", "caf\xc3\xa9", true},        // "?" takes the whole "é"
      {"caf?", "caf\xe9", true},            // and a Latin-1 byte alone
      {"caf??", "caf\xc3\xa9", false},
      {"???", "\xe2\x82\xac\xf0\x9f\x98\x80x", true},  // three bytes, four bytes, one
      {"caf[\xc3\xa9\xc3\xa8]", "caf\xc3\xa8", true},
      {"caf[\xc3\xa9\xc3\xa8]", "caf\xc3", false},
      {"[\xc3\xa0-\xc3\xbf]", "\xc3\xa9", true},  // a range of code points
      {"[\xc3\xa0-\xc3\xbf]", "\xe9", false},     // a byte that is no UTF-8 is another character
      {"[\xe0-\xff]", "\xe9", true},              // bytes in a class, by their value
      {"[\xe0-\xff]", "\xc3\xa9", false},
      {"[!a]", "\xc3\xa9", true},
      {"*\xe9*", "x\xe9y", true},
      {"*\xa9", "\xc3\xa9", false},  // a byte of the pattern never takes half a character
      {"*\xa9", "\xc3\xa9\xa9", true},
      {"\xff\xfe/*", "\xff\xfe/x", true},
      {"*.txt", "\xc3\xa9t\xc3\xa9/\x80.txt", true},
      {"?.txt", "\xc3\xa9.txt", true},
      {"??.txt", "\xc3\xa9.txt", false},
  });
}

// Bare names (without subdirectories) are paths of one name.
TEST(PathPattern, BareNames) {
  ExpectCases({
      {"*.so*", "libz.so.1", true},
      {"/*.so*", "libz.so.1", true},
      {"**/libz*", "libz.so", true},
      {"bin/*", "tool", false},
      {"examples/", "examples", false},
      {"**", "x", true},
  });
  const PathPattern p("*.mo");
  EXPECT_TRUE(p.Matches("", "de.mo"));
  EXPECT_FALSE(p.Matches("", "de.po"));
}

// The literal compares that most patterns become take what the general
// matcher takes: each pattern against its twin, which a one-letter class
// keeps off the quick forms.
TEST(PathPattern, QuickFormsAgreeWithTheGeneralMatcher) {
  const std::pair<const char*, const char*> twins[] = {
      {"*.so*", "*[.]so*"},
      {"*.mo", "*[.]mo"},
      {"lib*", "[l]ib*"},
      {"README*", "[R]EADME*"},
      {"LongPrefix1*", "[L]ongPrefix1*"},     // more than a word
      {"*.tar.gz.sig", "*[.]tar.gz.sig"},
      {"lib*.so", "[l]ib*.so"},
      {"README", "READM[E]"},
      {"bin/*", "[b]in/*"},
      {"share/doc/", "[s]hare/doc/"},
      {"share/doc/*.txt", "share/[d]oc/*.txt"},
      {"examples/", "[e]xamples/"},
      {"**/test/**", "**/[t]est/**"},
      {"share/**/*.mo", "[s]hare/**/*.mo"},
      {"**/LC_MESSAGES/*.mo", "**/[L]C_MESSAGES/*.mo"},
      {"a/b/", "[a]/b/"},
      {"/top", "/[t]op"},
      {"*.\xc3\xa9*", "*[.]\xc3\xa9*"},
  };
  const char* paths[] = {
      "libz.so", "lib/libz.so.1", "so", "x.so/y", "a.mo", "share/x.mo", "share/locale/de/LC_MESSAGES/a.mo",
      "LC_MESSAGES/a.mo", "xLC_MESSAGES/a.mo", "lib", "lib.so", "libso", "README", "doc/README", "READMEs",
      "bin/a", "bin/a/b", "xbin/a", "share/doc/x", "share/doc/a/b", "share/docs/x", "a/share/doc/x", "share/doc",
      "share/doc/a.txt", "share/doc/b/a.txt", "examples/x", "a/examples/b/c", "examples", "my-examples/x",
      "test/a", "a/test/b", "a/test", "tests/a", "a/b/c", "a/b", "a/bc/d", "top", "x/top", "f.\xc3\xa9t\xc3\xa9",
      "\xc3\xa9.\xc3", "", "README", "READM", "READMEs.txt", "x/README.md", "LongPrefix1", "LongPrefix",
      "LongPrefix12/a", "d/LongPrefix1.txt", "a.sig", "x.tar.gz.sig", ".tar.gz.sig", "tar.gz.sig", "d/x.tar.gz.sig",
  };
  for (const auto& [quick, general] : twins) {
    const PathPattern q(quick), g(general);
    for (const char* path : paths) EXPECT_EQ(q.Matches(path), g.Matches(path)) << quick << " on \"" << path << '"';
  }
}

TEST(PathPattern, RefusesWhatItCannotRead) {
  auto refused = [](const char* text, const Message& why) {
    EXPECT_THAT([&] { PathPattern p(text); }, testing::Throws<Error>(testing::Property(&Error::message, why)))
        << text << ": " << why.English();
  };
  refused("", Message(msg::kPatternEmpty));
  refused("/", Message(msg::kPatternEmptyName, std::string("/")));
  refused("a//b", Message(msg::kPatternEmptyName, std::string("a//b")));
  refused("a//", Message(msg::kPatternEmptyName, std::string("a//")));
  refused("[a-z", Message(msg::kPatternOpenClass, std::string("[a-z")));
  refused("*.[ch", Message(msg::kPatternOpenClass, std::string("*.[ch")));
  refused("[]", Message(msg::kPatternOpenClass, std::string("[]")));
  refused("[!]", Message(msg::kPatternOpenClass, std::string("[!]")));
  refused("[a/b]", Message(msg::kPatternOpenClass, std::string("[a/b]")));  // a class holds no "/"
  refused("x[z-a]", Message(msg::kPatternBackwardRange, std::string("x[z-a]"), std::string("z-a")));
  refused("[[:letter:]]", Message(msg::kPatternUnknownClass, std::string("[[:letter:]]"), std::string("[:letter:]")));
  EXPECT_EQ(Message(msg::kPatternOpenClass, std::string("[a-z")).English(),
            "the pattern \"[a-z\" has a \"[\" without its \"]\"");
  // What is no class is read as characters.
  EXPECT_NO_THROW(PathPattern("a]b"));
  EXPECT_NO_THROW(PathPattern("[[:x]"));
  EXPECT_NO_THROW(PathPattern(" "));
}

// A mask of the unused list kept as a rule: the patterns take what the mask
// takes, over bare names without folders and over whole paths with them.
TEST(PathPattern, MasksBecomePatternsThatTakeTheSame) {
  using Patterns = std::vector<std::string>;
  const struct {
    const char* mask;
    bool across_folders;
    std::optional<Patterns> patterns;
  } cases[] = {
      {"*.*", false, Patterns{"*"}},
      {"*", true, Patterns{"*"}},
      {"*.*", true, Patterns{"*"}},
      {"*.hlp", false, Patterns{"*.hlp"}},
      {"*.txt;*.doc", false, Patterns{"*.txt", "*.doc"}},
      {";*.txt;", false, Patterns{"*.txt"}},
      {"a?c*", false, Patterns{"a?c*"}},
      {"x[1].*", false, Patterns{"x[[]1].*"}},  // "[" is no class in a mask
      {"dir/*", false, std::nullopt},           // a bare name holds no "/"
      {"*.so", true, Patterns{"*.so"}},
      {"**.so", true, Patterns{"*.so"}},
      {"doc/*", true, Patterns{"/doc/"}},       // one name alone would be every "doc"
      {"share/doc/*", true, Patterns{"share/doc/"}},
      {"src/*.c", true, Patterns{"src/**/*.c"}},
      {"README", true, Patterns{"/README"}},
      {"src/main.c", true, Patterns{"src/main.c"}},
      {"[x]/*.h", true, Patterns{"[[]x]/**/*.h"}},
      {"lib*", true, std::nullopt},             // "lib/a/b" and "libz.so" alike
      {"src/a*", true, std::nullopt},
      {"*foo*.txt", true, std::nullopt},
      {"*.?", true, std::nullopt},              // a "?" may take a "/"
      {"doc/", true, std::nullopt},
      {"", false, std::nullopt},
      {";", true, std::nullopt},
  };
  const std::vector<std::string> names = {"a.hlp", "b.txt", "c.doc", "abc", "abcd", "x[1].y", "x1.y", "README", "a.so"};
  const std::vector<std::string> paths = {
      "README",    "a.so",      "lib/a.so",     "lib/a.so.1",  "doc/x",      "doc/a/b.so", "x/doc/y",   "share/doc/x",
      "share/x",   "src/main.c", "src/a/b.c",   "src/a.h",     "srcx/a.c",   "x/src/a.c",  "[x]/a.h",   "[x]/b/c.h",
      "x/a.h",     "libz.so",   "lib/b"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    const auto patterns = PatternsOfMask(c.mask, c.across_folders);
    EXPECT_EQ(patterns, c.patterns);
    if (!patterns) continue;
    // Each part against its pattern, name by name.
    std::vector<std::string> parts;
    const std::string_view mask = c.mask;
    for (size_t start = 0; start <= mask.size();) {
      const size_t end = std::min(mask.find(';', start), mask.size());
      if (end > start) parts.emplace_back(mask.substr(start, end - start));
      start = end + 1;
    }
    ASSERT_EQ(parts.size(), patterns->size());
    for (size_t i = 0; i < parts.size(); ++i)
      for (const std::string& name : c.across_folders ? paths : names)
        EXPECT_EQ(PathPattern((*patterns)[i]).Matches(name), WildcardMatch(parts[i], name, c.across_folders))
            << (*patterns)[i] << " on " << name;
  }
  const struct {
    const char* folder;
    const char* pattern;
  } folders[] = {{"doc/", "/doc/"}, {"share/doc/", "share/doc/"}, {"a*b/?/", "a[*]b/[?]/"}, {"x[/", "/x[[]/"}};
  for (const auto& f : folders) {
    EXPECT_EQ(PatternOfFolder(f.folder), f.pattern);
    const PathPattern pattern(PatternOfFolder(f.folder));
    EXPECT_TRUE(pattern.Matches(std::string(f.folder) + "f"));
    EXPECT_TRUE(pattern.Matches(std::string(f.folder) + "g/f"));
    EXPECT_FALSE(pattern.Matches(std::string("up/") + f.folder + "f"));
  }
}

}  // namespace
}  // namespace zq
