/*
 * Splits, joins, climbs, orders, escapes and matches path strings by their bytes alone, without
 * asking the file system. The pairwise comparisons and the bulk sort must give one and the same
 * order: component by component, ASCII letters folded, a shorter component first, raw bytes last.
 * The sort reaches it through prebuilt keys, so a change to the order on one side has to be made
 * on the other.
 */
#include "platform/names.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace zq {

// A path that ends in a separator gives an empty name: "a/b/" yields "".
std::string BareName(std::string_view path) {
  auto pos = path.rfind(kSeparator);
  return std::string(pos == std::string_view::npos ? path : path.substr(pos + 1));
}

// Keeps the trailing separator, so DirPart(path) followed by BareName(path) is the path again.
std::string DirPart(std::string_view path) {
  auto pos = path.rfind(kSeparator);
  return pos == std::string_view::npos ? std::string() : std::string(path.substr(0, pos + 1));
}

std::string JoinPath(std::string_view dir, std::string_view name) {
  std::string out(dir);
  // An empty dir adds no separator; otherwise a relative name would turn into one below the root.
  if (!out.empty() && out.back() != kSeparator) out += kSeparator;
  out += name;
  return out;
}

// Applies only the leading "./" and "../" steps of relative, as text: links are not resolved, and
// a later ".." stays in the result. Climbing past the start of a relative dir collects ".." steps:
// "a/b" with "../../../c" goes "a", "", ".." and gives "../c".
std::string ClimbPath(std::string_view dir, std::string_view relative) {
  std::string base(dir);
  while (base.size() > 1 && base.back() == kSeparator) base.pop_back();
  const auto up = [&base] {
    if (base == kRootDir) return;
    const size_t slash = base.rfind(kSeparator);
    const std::string_view last = std::string_view(base).substr(slash == std::string::npos ? 0 : slash + 1);
    // Nothing is left here to strip by name, so the step is written out: "" and "." become "..",
    // and ".." becomes "../..".
    if (last.empty() || last == ".") {
      base.resize(base.size() - last.size());
      base += "..";
    } else if (last == "..") {
      base += "/..";
    } else {
      // A slash at 0 is the root itself and is kept: "/a" climbs to "/", "a/b" to "a", and "a" to
      // "".
      base.resize(slash == std::string::npos ? 0 : slash == 0 ? 1 : slash);
    }
  };
  for (;;) {
    if (relative.starts_with("./")) {
      relative.remove_prefix(2);
    } else if (relative.starts_with("../") || relative == "..") {
      relative.remove_prefix(relative.size() > 2 ? 3 : 2);
      up();
    } else {
      break;
    }
  }
  // Climbing from "a" by ".." leaves base empty, which has to be spelled "." to name a folder.
  if (relative.empty()) return base.empty() ? "." : base;
  return JoinPath(base, relative);
}

// Folds ASCII only, whatever the locale; bytes of multibyte characters pass unchanged.
static inline unsigned char Fold(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c;
}

namespace {

int CompareComponents(std::string_view a, std::string_view b) {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  const char* p = a.data();
  const char* q = b.data();
  size_t i = 0;
  while (i < n) {
    // Neighbours in a sorted list share long beginnings: skip equal bytes
    // eight at a time and fold only where the bytes differ.
    if (i + 8 <= n) {
      uint64_t x, y;
      std::memcpy(&x, p + i, 8);
      std::memcpy(&y, q + i, 8);
      if (x == y) {
        i += 8;
        continue;
      }
      // On a little-endian machine the lowest set bit of the XOR lies in the first differing byte:
      // bit 17 means byte 2, so i moves on by 2. Elsewhere i stays and the bytes are folded one by
      // one.
      if constexpr (std::endian::native == std::endian::little)
        i += static_cast<size_t>(std::countr_zero(x ^ y)) / 8;
    }
    const unsigned char fx = Fold(static_cast<unsigned char>(p[i]));
    const unsigned char fy = Fold(static_cast<unsigned char>(q[i]));
    if (fx != fy) return fx < fy ? -1 : 1;
    ++i;
  }
  // Length is decided before case, so "ab" comes before "ABC". The raw bytes then separate "A"
  // from "a", and 0 is left for identical components only.
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace

// Comparing by component keeps a folder's contents together: "a/b" comes before "a-b" because "a"
// is shorter than "a-b", though "-" is a smaller byte than "/". A path that ends first comes
// first.
int CompareNames(std::string_view a, std::string_view b) {
  for (;;) {
    const size_t sa = a.find(kSeparator), sb = b.find(kSeparator);
    const int c = CompareComponents(a.substr(0, sa), b.substr(0, sb));
    if (c != 0) return c;
    if (sa == std::string_view::npos || sb == std::string_view::npos)
      return sa == sb ? 0 : sa == std::string_view::npos ? -1 : 1;
    a.remove_prefix(sa + 1);
    b.remove_prefix(sb + 1);
  }
}

// Orders as the two-argument form would order folder + leaf, without joining them. A folder must
// be empty or end in a separator, as DirPart returns it, since text after its last separator is
// never compared.
int CompareNames(std::string_view a_folder, std::string_view a_leaf, std::string_view b_folder,
                 std::string_view b_leaf) {
  // The paths of one folder differ in their last component only.
  if (a_folder == b_folder) return CompareComponents(a_leaf, b_leaf);
  for (;;) {
    const size_t sa = a_folder.find(kSeparator), sb = b_folder.find(kSeparator);
    const int c = CompareComponents(sa == std::string_view::npos ? a_leaf : a_folder.substr(0, sa),
                                    sb == std::string_view::npos ? b_leaf : b_folder.substr(0, sb));
    if (c != 0) return c;
    if (sa == std::string_view::npos || sb == std::string_view::npos)
      return sa == sb ? 0 : sa == std::string_view::npos ? -1 : 1;
    a_folder.remove_prefix(sa + 1);
    b_folder.remove_prefix(sb + 1);
  }
}

namespace {

// One name in a sort: its first eight folded bytes as a number (big end
// first, zeros after a short name, so numbers order as the bytes do), and
// where its whole folded form lies in one shared buffer.
struct SortKey {
  uint64_t head;
  uint32_t offset;
  uint32_t size;
  uint32_t index;
};

// When from is given, (*from)[i] receives the index that the name now at i had before the sort.
// Identical names may come in either order there, as std::sort is not stable.
void SortNamesFrom(std::vector<std::string>& names, std::vector<size_t>* from) {
  const size_t n = names.size();
  if (from) {
    from->resize(n);
    for (size_t i = 0; i < n; ++i) (*from)[i] = i;
  }
  if (n < 2) return;
  size_t total = 0;
  bool paths = false;
  for (const auto& s : names) {
    total += s.size();
    if (!paths && s.find(kSeparator) != std::string::npos) paths = true;
  }
  // Paths get a key that orders as CompareNames does, component by
  // component: each one's folded bytes, a zero, its own bytes, a zero (no
  // file name holds a zero byte). Equal keys are then equal names.
  const size_t key_total = paths ? 2 * total + 2 * n : total;
  // SortKey holds 32-bit offsets and indices, so larger inputs are compared pair by pair instead.
  if (n > UINT32_MAX || key_total > UINT32_MAX) {
    if (!from) {
      std::sort(names.begin(), names.end(), NameOrder());
      return;
    }
    // Indices are sorted while the names stay in place, because the comparison reads them; they
    // are moved only afterwards.
    std::sort(from->begin(), from->end(), [&](size_t a, size_t b) { return NameLess(names[a], names[b]); });
    std::vector<std::string> out;
    out.reserve(n);
    for (const size_t i : *from) out.push_back(std::move(names[i]));
    names.swap(out);
    return;
  }
  std::string folded(key_total, '\0');
  std::vector<SortKey> keys(n);
  size_t at = 0;
  for (size_t i = 0; i < n; ++i) {
    const std::string& s = names[i];
    const size_t start = at;
    if (paths) {
      // A path of length L fills exactly 2L + 2 bytes, which key_total counts on: "a/B" becomes a
      // 0 a 0 b 0 B 0, 8 bytes.
      for (size_t from = 0;;) {
        size_t end = s.find(kSeparator, from);
        if (end == std::string::npos) end = s.size();
        for (size_t k = from; k < end; ++k) folded[at++] = static_cast<char>(Fold(static_cast<unsigned char>(s[k])));
        folded[at++] = '\0';
        for (size_t k = from; k < end; ++k) folded[at++] = s[k];
        folded[at++] = '\0';
        if (end == s.size()) break;
        from = end + 1;
      }
    } else {
      for (size_t k = 0; k < s.size(); ++k) folded[at + k] = static_cast<char>(Fold(static_cast<unsigned char>(s[k])));
      at += s.size();
    }
    uint64_t head = 0;
    // The first byte goes into the top bits: "ab" gives 0x6162 and "abc" 0x616263, each followed
    // by zeros, so "ab" is smaller.
    for (size_t k = 0; k < 8 && start + k < at; ++k)
      head |= static_cast<uint64_t>(static_cast<unsigned char>(folded[start + k])) << (56 - 8 * k);
    keys[i] = {head, static_cast<uint32_t>(start), static_cast<uint32_t>(at - start), static_cast<uint32_t>(i)};
  }
  const char* base = folded.data();
  std::sort(keys.begin(), keys.end(), [&](const SortKey& a, const SortKey& b) {
    if (a.head != b.head) return a.head < b.head;
    const uint32_t common = std::min(a.size, b.size);
    // Equal heads already cover the first eight bytes, so memcmp starts at the ninth.
    if (common > 8) {
      const int c = std::memcmp(base + a.offset + 8, base + b.offset + 8, common - 8);
      if (c != 0) return c < 0;
    }
    if (a.size != b.size) return a.size < b.size;
    return names[a.index] < names[b.index];  // same letters: the bytes decide
  });
  std::vector<std::string> out;
  out.reserve(n);
  // Moving has to wait until the sort is done, since its tie-break reads names by index.
  for (const SortKey& k : keys) out.push_back(std::move(names[k.index]));
  names.swap(out);
  if (from)
    for (size_t i = 0; i < n; ++i) (*from)[i] = keys[i].index;
}

}  // namespace

void SortNames(std::vector<std::string>& names) { SortNamesFrom(names, nullptr); }

void SortNames(std::vector<std::string>& names, std::vector<size_t>& from) { SortNamesFrom(names, &from); }

std::string EscapeControlChars(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  // Unsigned bytes keep c >> 4 within 0 to 15 for values from 0x80 up; a line feed comes out as
  // \x0A.
  for (const unsigned char c : text) {
    if (IsControlChar(c)) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

bool HasWildcard(std::string_view text) {
  return text.find_first_of("*?") != std::string_view::npos;
}

// Matches bytes, case included, so "?" takes one byte and not a whole multibyte character. With
// across_folders, "*" and "?" also take separators.
bool WildcardMatch(std::string_view pattern, std::string_view name, bool across_folders) {
  // Without folders a name with a "/" names no file of the directory.
  if (!across_folders && name.find(kSeparator) != std::string_view::npos) return false;
  // "*.*" takes names without a dot as well, which the loop below would refuse.
  if (pattern == "*.*" || pattern == "*") return true;
  // Iterative match with one backtrack point for the last "*".
  size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || (pattern[p] != '*' && pattern[p] == name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string_view::npos) {
      // Lets the last "*" take one more byte and retries: for "a*bc" on "abbc" the "c" fails at
      // the second "b", mark goes from 1 to 2, and "bc" then fits.
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// Splits at ";" and drops empty pieces, so "*.h;;*.c" gives two patterns and an empty mask none.
// Blanks are kept as part of a pattern.
std::vector<std::string> MaskPatterns(std::string_view mask) {
  std::vector<std::string> patterns;
  for (size_t start = 0;;) {
    const size_t end = mask.find(';', start);
    std::string_view pattern = mask.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (!pattern.empty()) patterns.emplace_back(pattern);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return patterns;
}

}  // namespace zq
