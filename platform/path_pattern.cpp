/*
 * Compiles a pattern's text once into two independent tests, one for a file's folder and one for
 * its bare name, and matches paths against them. The constructor splits the text at "/", parses
 * the names into tokens, and hands the last one to CompileLeaf and the rest to CompileFolder. Each
 * of those picks a plain byte compare where the tokens allow it and otherwise keeps the tokens for
 * a backtracking matcher. PatternSet tries such patterns in order, and its Matcher remembers which
 * ones the current folder allows. The functions at the end go the other way and write masks and
 * folders as pattern text.
 */
#include "platform/path_pattern.h"

#include <algorithm>
#include <cstring>

#include "platform/error.h"
#include "platform/names.h"

// Our own matcher, not a library's: fnmatch knows no "**" and escapes with
// "\", libgit2 keeps its wildmatch to itself (its pathspecs follow git's
// rules), and PCRE2's glob conversion is marked experimental and would make
// every rule a regular expression tried in turn, the floor the benchmark
// measures against. The rule of names without and with "/" and of a
// trailing "/" lies above any of them anyway.

namespace zq {

using pattern_parts::CharClass;
using pattern_parts::Component;
using pattern_parts::Segment;
using pattern_parts::Token;

namespace {

bool Continuation(unsigned char c) { return c >= 0x80 && c <= 0xbf; }

// The bytes of the character at `i`: a well-formed UTF-8 sequence, else one.
size_t CharLen(std::string_view s, size_t i) {
  // Reads s[i] at once, so `i` must be below s.size(). The result is at least 1, which is what
  // lets the loops that advance by it end.
  const auto c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) return 1;
  const size_t left = s.size() - i;
  auto at = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
  // 0xC0 and 0xC1 are left out because they could only start overlong forms; they fall through and
  // count as single bytes.
  if (c >= 0xc2 && c <= 0xdf) return left >= 2 && Continuation(at(1)) ? 2 : 1;
  if (c >= 0xe0 && c <= 0xef) {
    if (left < 3) return 1;
    // The second byte has a narrower range after two lead bytes: below 0xA0 after 0xE0 would be an
    // overlong form, above 0x9F after 0xED a surrogate.
    const unsigned char lo = c == 0xe0 ? 0xa0 : 0x80, hi = c == 0xed ? 0x9f : 0xbf;
    return at(1) >= lo && at(1) <= hi && Continuation(at(2)) ? 3 : 1;
  }
  if (c >= 0xf0 && c <= 0xf4) {
    if (left < 4) return 1;
    // Likewise, below 0x90 after 0xF0 would be overlong, and above 0x8F after 0xF4 would pass
    // U+10FFFF.
    const unsigned char lo = c == 0xf0 ? 0x90 : 0x80, hi = c == 0xf4 ? 0x8f : 0xbf;
    return at(1) >= lo && at(1) <= hi && Continuation(at(2)) && Continuation(at(3)) ? 4 : 1;
  }
  return 1;
}

// Only for a sequence that CharLen found to be 2 to 4 bytes long; nothing is checked again here.
// The bytes C3 A9 give 3 from the lead byte, then (3 << 6) | 0x29 = 0xE9.
uint32_t CodePoint(std::string_view s, size_t i, size_t len) {
  const auto c = static_cast<unsigned char>(s[i]);
  uint32_t cp = len == 2 ? c & 0x1f : len == 3 ? c & 0x0f : c & 0x07;
  for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
  return cp;
}

// The order of a class's ranges: code points first, then the bytes that
// are no UTF-8, by their value.
constexpr uint32_t kLoneByteBase = 0x110000;

// Gives each character one number to compare range ends by. A lone byte 0xFF becomes 0x1100FF,
// above every code point, so it can't be confused with U+00FF, whose value is 0xFF.
uint32_t CharValue(std::string_view s, size_t i, size_t len) {
  const auto c = static_cast<unsigned char>(s[i]);
  if (len > 1) return CodePoint(s, i, len);
  return c < 0x80 ? c : kLoneByteBase + c;
}

// False as soon as one byte is not part of well-formed UTF-8. Such a literal may end in the middle
// of a name's character, so Step and CompileLeaf treat it with more care.
bool WholeChars(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const size_t len = CharLen(s, i);
    if (len == 1 && static_cast<unsigned char>(s[i]) >= 0x80) return false;
    i += len;
  }
  return true;
}

// Splits a range over the two stores that InClass reads: a bitmap for one-byte characters and code
// point pairs for longer ones. The range from "a" to U+00E9 sets bits 0x61 to 0x7F and adds the
// pair (0x80, 0xE9). For a single "a" the clamped start 0x80 exceeds the end 0x61, so no pair is
// added.
void AddRange(CharClass& cls, uint32_t lo, uint32_t hi) {
  for (uint32_t b = 0; b < 256; ++b) {
    const uint32_t v = b < 0x80 ? b : kLoneByteBase + b;
    if (v >= lo && v <= hi) cls.bytes[b >> 6] |= uint64_t{1} << (b & 63);
  }
  const uint32_t a = std::max<uint32_t>(lo, 0x80), z = std::min<uint32_t>(hi, 0x10ffff);
  if (a <= z) cls.wide.emplace_back(a, z);
}

// [:name:] in the C locale's sense, ASCII only. False for an unknown name.
bool AddNamedClass(CharClass& cls, std::string_view name) {
  auto is = [&](int c) -> bool {
    const bool digit = c >= '0' && c <= '9', upper = c >= 'A' && c <= 'Z', lower = c >= 'a' && c <= 'z';
    const bool graph = c > 32 && c < 127;
    if (name == "alnum") return digit || upper || lower;
    if (name == "alpha") return upper || lower;
    if (name == "blank") return c == ' ' || c == '\t';
    if (name == "cntrl") return c < 32 || c == 127;
    if (name == "digit") return digit;
    if (name == "graph") return graph;
    if (name == "lower") return lower;
    if (name == "print") return graph || c == ' ';
    if (name == "punct") return graph && !digit && !upper && !lower;
    if (name == "space") return c == ' ' || (c >= '\t' && c <= '\r');
    if (name == "upper") return upper;
    return digit || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');  // xdigit
  };
  static constexpr std::string_view kNames[] = {"alnum", "alpha", "blank", "cntrl", "digit", "graph",
                                                "lower", "print", "punct", "space", "upper", "xdigit"};
  // This check has to come before the loop: `is` treats a name it doesn't know as "xdigit", so an
  // unknown class would otherwise silently become hex digits.
  if (std::find(std::begin(kNames), std::end(kNames), name) == std::end(kNames)) return false;
  for (int c = 0; c < 128; ++c)
    if (is(c)) cls.bytes[c >> 6] |= uint64_t{1} << (c & 63);
  return true;
}

// The class that starts with the "[" at `i` of `name`, a name of `text`;
// returns the index after its "]".
size_t ParseClass(std::string_view name, size_t i, std::string_view text, CharClass& cls) {
  size_t j = i + 1;
  if (j < name.size() && (name[j] == '!' || name[j] == '^')) {
    cls.negated = true;
    ++j;
  }
  // A "]" at this position is a member and doesn't close the class: "[]a]" holds "]" and "a". It
  // also means that a class can't be empty, so "[]" runs on to the error for an open class.
  const size_t first = j;
  for (;;) {
    if (j >= name.size()) throw Error(Message(msg::kPatternOpenClass, std::string(text)));
    if (name[j] == ']' && j > first) return j + 1;
    if (name[j] == '[' && j + 1 < name.size() && name[j + 1] == ':') {
      size_t end = j + 2;
      while (end < name.size() && name[end] >= 'a' && name[end] <= 'z') ++end;
      // Only a complete "[:name:]" is a named class. Anything short of that falls through, and the
      // "[" is taken as an ordinary member.
      if (end + 1 < name.size() && name[end] == ':' && name[end + 1] == ']') {
        if (!AddNamedClass(cls, name.substr(j + 2, end - j - 2)))
          throw Error(Message(msg::kPatternUnknownClass, std::string(text), std::string(name.substr(j, end + 2 - j))));
        j = end + 2;
        continue;
      }
    }
    const size_t from = j, len = CharLen(name, j);
    const uint32_t lo = CharValue(name, j, len);
    j += len;
    // A "-" right before "]" makes no range: in "[a-]" the "a" is added alone and the next round
    // adds the "-".
    if (j + 1 < name.size() && name[j] == '-' && name[j + 1] != ']') {
      const size_t to = j + 1, to_len = CharLen(name, to);
      const uint32_t hi = CharValue(name, to, to_len);
      // Compared by CharValue, so a range may run from an ASCII character to a longer one or on to
      // a lone byte, but not back.
      if (hi < lo)
        throw Error(Message(msg::kPatternBackwardRange, std::string(text),
                            std::string(name.substr(from, to + to_len - from))));
      AddRange(cls, lo, hi);
      j = to + to_len;
    } else {
      AddRange(cls, lo, lo);
    }
  }
}

Segment ParseSegment(std::string_view name, std::string_view text) {
  Segment seg;
  std::string literal;
  // Ends the literal run collected so far. WholeChars must look at the text before it is moved
  // into the token, and the clear() puts the moved-from string back into a known state for the
  // next run.
  auto flush = [&] {
    if (literal.empty()) return;
    const bool whole = WholeChars(literal);
    seg.tokens.push_back(Token{Token::kLiteral, whole, 0, std::move(literal)});
    literal.clear();
  };
  for (size_t i = 0; i < name.size();) {
    const char c = name[i];
    if (c == '*') {
      flush();
      // "**" within a name is one "*".
      if (seg.tokens.empty() || seg.tokens.back().kind != Token::kStar) seg.tokens.push_back(Token{Token::kStar});
      ++i;
    } else if (c == '?') {
      flush();
      seg.tokens.push_back(Token{Token::kOne});
      ++i;
    } else if (c == '[') {
      flush();
      CharClass cls;
      i = ParseClass(name, i, text, cls);
      // The index is taken before the push_back below, so it is the place that this class is about
      // to get.
      seg.tokens.push_back(Token{Token::kClass, true, static_cast<uint32_t>(seg.classes.size())});
      seg.classes.push_back(std::move(cls));
    } else {
      literal += c;
      ++i;
    }
  }
  flush();
  return seg;
}

// `len` must be CharLen at `i`, as it decides which store is asked. Negation is applied last and
// to the whole character, so "[!a]" takes a two-byte character as one.
bool InClass(const CharClass& cls, std::string_view s, size_t i, size_t len) {
  bool in;
  if (len == 1) {
    const auto b = static_cast<unsigned char>(s[i]);
    in = (cls.bytes[b >> 6] >> (b & 63)) & 1;
  } else {
    const uint32_t cp = CodePoint(s, i, len);
    in = std::any_of(cls.wide.begin(), cls.wide.end(), [cp](const auto& r) { return cp >= r.first && cp <= r.second; });
  }
  return in != cls.negated;
}

// Whether `tok` matches at `n` (between two characters); `next` is where it ends.
bool Step(const Segment& seg, const Token& tok, std::string_view s, size_t n, size_t& next) {
  // Needs n < s.size(), since CharLen reads the byte at `n`; SegmentMatches checks that before
  // each call.
  switch (tok.kind) {
    case Token::kOne:
      next = n + CharLen(s, n);
      return true;
    case Token::kClass: {
      const size_t len = CharLen(s, n);
      next = n + len;
      return InClass(seg.classes[tok.class_index], s, n, len);
    }
    case Token::kLiteral: {
      if (!s.substr(n).starts_with(tok.literal)) return false;
      next = n + tok.literal.size();
      // A well-formed literal that starts between two characters also ends between two, so the
      // walk below is needed only for the others. With the lone byte C3 as literal and C3 A9 in
      // the name, `k` jumps to n + 2 past `next` = n + 1, and the match is refused.
      if (tok.whole_chars) return true;
      // Bytes that are no UTF-8 in the pattern: the match must still end between characters.
      size_t k = n;
      while (k < next) k += CharLen(s, k);
      return k == next;
    }
    // SegmentMatches deals with stars itself and doesn't pass them here.
    case Token::kStar:
      break;
  }
  return false;
}

// One name against one segment: "*" backtracks by whole characters, so
// every step starts between two characters.
bool SegmentMatches(const Segment& seg, std::string_view s) {
  const std::vector<Token>& t = seg.tokens;
  // Only the latest star is remembered: once the tokens before it have matched, giving an earlier
  // star more could not help. For "a*b" on "axb" the star first takes nothing, "b" fails on "x",
  // `star_n` moves from 1 to 2, and "b" then matches up to the end.
  size_t p = 0, n = 0, star_p = std::string_view::npos, star_n = 0;
  for (;;) {
    if (p < t.size()) {
      if (t[p].kind == Token::kStar) {
        if (p + 1 == t.size()) return true;
        star_p = p++;
        star_n = n;
        continue;
      }
      size_t next;
      if (n < s.size() && Step(seg, t[p], s, n, next)) {
        ++p;
        n = next;
        continue;
      }
    } else if (n == s.size()) {
      return true;
    }
    // Also reached when the tokens are used up but the name is not; the star then has to take one
    // more character. Without a star, or with nothing left to give it, the match fails.
    if (star_p == std::string_view::npos || star_n >= s.size()) return false;
    star_n += CharLen(s, star_n);
    n = star_n;
    p = star_p + 1;
  }
}

// A folder ("" or "a/b/") against components, "**" as a "*" over whole names.
bool ComponentsMatch(const std::vector<Component>& f, std::string_view folder) {
  // Both helpers stop at the folder's size, so a text without a final "/" ends the walk instead of
  // running past it.
  auto end_of = [&](size_t at) { return std::min(folder.find('/', at), folder.size()); };
  auto after = [&](size_t end) { return end < folder.size() ? end + 1 : folder.size(); };
  size_t p = 0, n = 0, star_p = std::string_view::npos, star_n = 0;
  for (;;) {
    if (p < f.size()) {
      if (f[p].globstar) {
        // True even when no name is left, so a final "**" also takes files directly in the folder
        // before it: "share/" matches share, "**".
        if (p + 1 == f.size()) return true;
        star_p = p++;
        star_n = n;
        continue;
      }
      if (n < folder.size()) {
        const size_t end = end_of(n);
        if (SegmentMatches(f[p].segment, folder.substr(n, end - n))) {
          ++p;
          n = after(end);
          continue;
        }
      }
    } else if (n >= folder.size()) {
      return true;
    }
    if (star_p == std::string_view::npos || star_n >= folder.size()) return false;
    // The "**" takes one more whole name, never a part of one.
    star_n = after(end_of(star_n));
    n = star_n;
    p = star_p + 1;
  }
}

// The bits of `count` bytes from `first` of a word as memory holds it.
uint64_t WordMask(size_t first, size_t count) {
  // Built in memory order like the words of LeafBytes, so the two agree on any byte order. first +
  // count must not exceed 8.
  unsigned char bytes[8] = {};
  std::memset(bytes + first, 0xff, count);
  uint64_t mask;
  std::memcpy(&mask, bytes, 8);
  return mask;
}

// Doesn't ask for whole_chars: a folder name is compared between two "/" or the ends of the path,
// which are character borders anyway.
bool IsLiteral(const Component& c) {
  return !c.globstar && c.segment.tokens.size() == 1 && c.segment.tokens[0].kind == Token::kLiteral;
}

}  // namespace

PathPattern::PathPattern(std::string_view text) : text_(text) {
  if (text.empty()) throw Error(Message(msg::kPatternEmpty));
  std::string_view body = text;
  bool anchored = false, below = false;
  if (body.front() == '/') {
    anchored = true;
    body.remove_prefix(1);
  }
  // The emptiness test matters for a lone "/": nothing is left of it after the leading "/" is
  // removed, and the loop below then reports an empty name.
  if (!body.empty() && body.back() == '/') {
    below = true;
    body.remove_suffix(1);
  }
  // Looked for after the trailing "/" is gone, so "examples/" stays unanchored and gets a "**" in
  // front, while "share/doc/" is tied to the top.
  if (body.find('/') != std::string_view::npos) anchored = true;

  std::vector<Component> names;
  auto add_globstar = [&] {
    // Neighbouring "**" are merged. They mean the same as one, and CompileFolder strips just one
    // from each end before it looks for literal names.
    if (names.empty() || !names.back().globstar) names.push_back(Component{true, {}});
  };
  if (!anchored) add_globstar();
  for (size_t at = 0;;) {
    // The split comes before classes are read, so a class can't hold a "/": "[a/b]" fails as an
    // open class in the name "[a".
    const size_t end = std::min(body.find('/', at), body.size());
    const std::string_view name = body.substr(at, end - at);
    if (name.empty()) throw Error(Message(msg::kPatternEmptyName, std::string(text)));
    if (name == "**") {
      add_globstar();
    } else {
      names.push_back(Component{false, ParseSegment(name, text)});
    }
    if (end == body.size()) break;
    at = end + 1;
  }
  if (below) add_globstar();

  // The last name is the file's own, unless it is a "**": then any file
  // below a folder that the names before it match.
  if (names.back().globstar) {
    leaf_kind_ = kAnyLeaf;
  } else {
    // For "/README" this leaves no names at all, which CompileFolder reads as the top folder; for
    // "*.so" the leading "**" stays and means any folder.
    CompileLeaf(std::move(names.back().segment));
    names.pop_back();
  }
  CompileFolder(std::move(names));
}

void PathPattern::CompileLeaf(Segment leaf) {
  const std::vector<Token>& t = leaf.tokens;
  // The shortcuts with a star need a well-formed literal. A byte compare would let the lone byte
  // C3 followed by "*" match a name starting with C3 A9, splitting a character, which the general
  // matcher refuses.
  auto literal = [&](size_t i) { return t[i].kind == Token::kLiteral && t[i].whole_chars; };
  auto star = [&](size_t i) { return t[i].kind == Token::kStar; };
  leaf_kind_ = kGeneralLeaf;
  if (t.size() == 1 && star(0)) {
    leaf_kind_ = kAnyLeaf;
  } else if (t.size() == 1 && t[0].kind == Token::kLiteral) {
    leaf_kind_ = kExactLeaf;  // equal bytes: whatever they are
    a_ = t[0].literal;
  } else if (t.size() == 2 && literal(0) && star(1)) {
    a_ = t[0].literal;
    leaf_kind_ = kPrefixLeaf;
    if (a_.size() <= 8) {
      leaf_kind_ = kShortPrefixLeaf;
      word_ = LeafBytes(a_).head;
      word_mask_ = WordMask(0, a_.size());
    }
  } else if (t.size() == 2 && star(0) && literal(1)) {
    a_ = t[1].literal;
    leaf_kind_ = kSuffixLeaf;
    // For "*.so" the mask covers bytes 5 to 7 of the tail word. `a_` stays set because LeafMatches
    // also checks its length, so that the zero padding of a short name can't pass for text.
    if (a_.size() <= 8) {
      leaf_kind_ = kShortSuffixLeaf;
      word_ = LeafBytes(a_).tail;
      word_mask_ = WordMask(8 - a_.size(), a_.size());
    }
  } else if (t.size() == 3 && star(0) && literal(1) && star(2)) {
    leaf_kind_ = kContainsLeaf;
    a_ = t[1].literal;
  } else if (t.size() == 3 && literal(0) && star(1) && literal(2)) {
    leaf_kind_ = kPrefixSuffixLeaf;
    a_ = t[0].literal;
    b_ = t[2].literal;
  }
  if (leaf_kind_ != kGeneralLeaf) return;
  // From here on, cheap tests for the general leaf are prepared: "[ab]?.[ch]" gets min_size_ 4 and
  // the last bytes "c" and "h". They may let through names that don't match, but must not refuse
  // one that does.
  bool any_end = false;
  for (const Token& tok : t) {
    // "?" and a class count one byte, the least they can take. A general leaf has at least one
    // token that is no star, so min_size_ is at least 1 and LeafMatches can read the last byte of
    // a name that passes it.
    min_size_ += tok.kind == Token::kLiteral ? tok.literal.size() : tok.kind == Token::kStar ? 0 : 1;
    if (&tok != &t.back()) continue;
    if (tok.kind == Token::kLiteral) {
      const auto b = static_cast<unsigned char>(tok.literal.back());
      last_bytes_[b >> 6] |= uint64_t{1} << (b & 63);
    } else if (tok.kind == Token::kClass && !leaf.classes[tok.class_index].negated) {
      const CharClass& cls = leaf.classes[tok.class_index];
      for (int k = 0; k < 4; ++k) last_bytes_[k] = cls.bytes[k];
      if (!cls.wide.empty()) last_bytes_[2] = ~uint64_t{0};  // a longer character ends in 0x80..0xbf
    } else {
      // A star, a "?" or a negated class at the end says too little about the last byte, so all
      // bits are set below.
      any_end = true;
    }
  }
  if (any_end)
    for (uint64_t& word : last_bytes_) word = ~uint64_t{0};
  // Has to come last, because `t` refers to the tokens inside `leaf`.
  leaf_ = std::move(leaf);
}

void PathPattern::CompileFolder(std::vector<Component> folder) {
  if (folder.empty()) {
    folder_kind_ = kTopFolder;
    return;
  }
  const bool lead = folder.front().globstar, trail = folder.back().globstar;
  if (lead && folder.size() == 1) {
    folder_kind_ = kAnyFolder;
    return;
  }
  const size_t first = lead ? 1 : 0, last = folder.size() - (trail ? 1 : 0);
  bool literal = true;
  for (size_t i = first; i < last; ++i) {
    if (!IsLiteral(folder[i])) {
      literal = false;
      break;
    }
    folder_ += folder[i].segment.tokens[0].literal;
    folder_ += '/';
  }
  if (!literal) {
    // The loop may have collected some names before it met one that is not literal.
    folder_.clear();
    folder_kind_ = kGeneralFolder;
    folders_ = std::move(folder);
    return;
  }
  // The "/" in front makes a match inside a path start at a name's beginning: "/doc/" is not found
  // in "a/mydoc/". A folder at the very top has no such "/", so FolderMatches also compares with
  // `folder_` itself.
  slash_folder_ = "/" + folder_;
  folder_kind_ = lead ? (trail ? kContainsFolder : kSuffixFolder) : (trail ? kPrefixFolder : kExactFolder);
}

bool PathPattern::FolderMatches(std::string_view folder) const {
  switch (folder_kind_) {
    case kAnyFolder:
      return true;
    case kTopFolder:
      return folder.empty();
    case kExactFolder:
      return folder == folder_;
    case kPrefixFolder:
      return folder.starts_with(folder_);
    case kSuffixFolder:
      return folder == folder_ || folder.ends_with(slash_folder_);
    case kContainsFolder:
      return folder.starts_with(folder_) || folder.find(slash_folder_) != std::string_view::npos;
    case kGeneralFolder:
      break;
  }
  return ComponentsMatch(folders_, folder);
}

bool PathPattern::GeneralLeafMatches(std::string_view leaf) const { return SegmentMatches(leaf_, leaf); }

bool PathPattern::Matches(std::string_view path) const {
  const size_t slash = path.rfind('/');
  // The "/" goes with the folder, as FolderMatches expects: "a/b.c" splits into "a/" and "b.c",
  // and "b.c" into "" and "b.c".
  const size_t split = slash == std::string_view::npos ? 0 : slash + 1;
  return Matches(path.substr(0, split), path.substr(split));
}

size_t PatternSet::FirstMatch(std::string_view folder, std::string_view leaf) const {
  // The words are made once for all patterns, and a folder is asked only where the file name
  // already fits.
  const PathPattern::LeafBytes bytes(leaf);
  for (size_t i = 0; i < patterns_.size(); ++i)
    if (patterns_[i].LeafMatches(bytes) && patterns_[i].FolderMatches(folder)) return i;
  return kNone;
}

size_t PatternSet::FirstMatch(std::string_view path) const {
  const size_t slash = path.rfind('/');
  const size_t split = slash == std::string_view::npos ? 0 : slash + 1;
  return FirstMatch(path.substr(0, split), path.substr(split));
}

void PatternSet::Matcher::Enter(std::string_view folder) {
  // Keeps a copy, so the caller's text need not outlive the call. `known_` tells the top folder ""
  // from no folder entered yet, as both leave `folder_` empty.
  folder_.assign(folder);
  known_ = true;
  allowed_.clear();
  // Indexes are added in rising order, so the first hit in LeafFirstMatch is also the first
  // pattern of the set. The set is held by pointer and must outlive the matcher unchanged.
  for (size_t i = 0; i < set_->patterns_.size(); ++i)
    if (set_->patterns_[i].FolderMatches(folder)) allowed_.push_back(static_cast<uint32_t>(i));
}

namespace {

// A mask's text in a pattern: every "[" a class of its own; with
// `wildcards` false, "*" and "?" too.
std::string Literal(std::string_view text, bool wildcards) {
  // With `wildcards` false, "a[1]*" becomes "a[[]1][*]"; a "]" outside a class is an ordinary
  // character and needs no wrapping.
  std::string out;
  for (const char c : text) {
    if (c == '[' || (!wildcards && (c == '*' || c == '?'))) {
      out += '[';
      out += c;
      out += ']';
    } else {
      out += c;
    }
  }
  return out;
}

std::optional<std::string> PatternOfMaskPart(std::string part, bool across_folders) {
  if (part == "*" || part == "*.*") return "*";
  if (!across_folders) {
    if (part.find('/') != std::string::npos) return std::nullopt;  // no bare name holds one
    return Literal(part, true);
  }
  // A path never starts or ends in "/"; a "?" may take one.
  if (part.front() == '/' || part.back() == '/' || part.find('?') != std::string::npos) return std::nullopt;
  // Runs of "*" shrink to one, since "**" means the same as "*" in a mask but could stand for
  // whole folders in a pattern.
  part.erase(std::unique(part.begin(), part.end(), [](char a, char b) { return a == '*' && b == '*'; }), part.end());
  const size_t star = part.find('*');
  // Without a star the part is one exact path. "README" needs the leading "/", or it would match
  // in every folder.
  if (star == std::string::npos) return part.find('/') == std::string::npos ? "/" + Literal(part, true) : Literal(part, true);
  const std::string_view folder = std::string_view(part).substr(0, star), ending = std::string_view(part).substr(star + 1);
  // The star must begin a name. In a mask "doc/a*" also takes "doc/ab/c", which no single pattern
  // expresses, so such a part is refused.
  if ((!folder.empty() && folder.back() != '/') || ending.find_first_of("*/") != std::string_view::npos)
    return std::nullopt;
  if (folder.empty()) return "*" + Literal(ending, true);
  if (ending.empty()) return PatternOfFolder(folder);
  return Literal(folder, true) + "**/*" + Literal(ending, true);
}

}  // namespace

std::optional<std::vector<std::string>> PatternsOfMask(std::string_view mask, bool across_folders) {
  std::vector<std::string> patterns;
  for (std::string& part : MaskPatterns(mask)) {
    std::optional<std::string> pattern = PatternOfMaskPart(std::move(part), across_folders);
    // One part without an equal pattern gives up the whole mask, because the remaining patterns
    // would take fewer files than it does.
    if (!pattern) return std::nullopt;
    patterns.push_back(std::move(*pattern));
  }
  if (patterns.empty()) return std::nullopt;
  return patterns;
}

std::string PatternOfFolder(std::string_view folder) {
  // Wrapping the wildcards also keeps a folder really named "**" from being read as any number of
  // folders: it becomes "[*][*]".
  const std::string pattern = Literal(folder, false);
  // One name alone would be that name at any depth.
  return folder.substr(0, folder.size() - 1).find('/') == std::string_view::npos ? "/" + pattern : pattern;
}

}  // namespace zq
