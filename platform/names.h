#pragma once
// File names as byte strings: separators, bare names, equality, order, masks.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zq {

inline constexpr char kSeparator = '/';
inline constexpr const char* kRootDir = "/";

// Text after the last separator, or the whole text.
std::string BareName(std::string_view path);
// Text up to and including the last separator, or empty.
std::string DirPart(std::string_view path);
// Joins a directory and a name with exactly one separator between them.
std::string JoinPath(std::string_view dir, std::string_view name);
// A relative path taken from directory `dir`, its leading "../" and "./"
// steps worked out on the text (a "../" at "/" stays at "/"), so that a path
// shown to the user reads "/usr/share/x" rather than "/usr/bin/../share/x".
std::string ClimbPath(std::string_view dir, std::string_view relative);

// Whole-name equality, byte for byte (Linux file systems keep case apart).
inline bool NamesEqual(std::string_view a, std::string_view b) { return a == b; }

// The order of sorted lists: ASCII letters folded, then plain bytes as the
// tie-break, so the order is total. <0, 0, >0 like strcmp. A path is
// compared component by component, each by that rule, so that a folder's
// files stand together and before a sibling that merely starts the same
// ("a/b" before "a-b"); fewer components first when all shared ones agree.
int CompareNames(std::string_view a, std::string_view b);
// The same for two paths given each as a folder ("" or ending in "/") and the
// file name after it, as a store of names keeps them.
int CompareNames(std::string_view a_folder, std::string_view a_leaf, std::string_view b_folder, std::string_view b_leaf);
inline bool NameLess(std::string_view a, std::string_view b) { return CompareNames(a, b) < 0; }
// NameLess for the standard algorithms.
struct NameOrder {
  bool operator()(std::string_view a, std::string_view b) const { return NameLess(a, b); }
};
// Sorts into that order. Each name's folded form is made once, not at every
// comparison; names that compare equal are equal bytes, so no stability is needed.
void SortNames(std::vector<std::string>& names);
// The same, telling where each name stood: names[i] was the from[i]-th.
void SortNames(std::vector<std::string>& names, std::vector<size_t>& from);

// A C0 control character or DEL: what no line of a text file or command may hold.
inline bool IsControlChar(unsigned char c) { return c < 0x20 || c == 0x7f; }

// The text with every control character (below 0x20, and 0x7F) written as
// \xNN (two upper-case hex digits), so that it stays on one line and shows
// what it holds; everything else, a backslash too, as it is.
std::string EscapeControlChars(std::string_view text);

bool HasWildcard(std::string_view text);
// "*" any run, "?" one character; "*.*" matches every name. Neither crosses
// "/" unless `across_folders`, when a mask is matched against whole paths.
bool WildcardMatch(std::string_view pattern, std::string_view name, bool across_folders = false);
// The ";"-separated patterns of a mask, empty ones left out.
std::vector<std::string> MaskPatterns(std::string_view mask);

}  // namespace zq
