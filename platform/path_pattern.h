#pragma once
// The patterns of the rules that place files, as ignore files write them,
// over paths from the source directory ("share/doc/README") or bare names:
//   *      any run of characters within one name (never a "/")
//   ?      one character
//   [...]  one character of a class: [abc], [a-z], [!a-z] or [^a-z] for all
//          others; "]" first and "-" first or last stand for themselves;
//          [:alpha:], [:digit:] and their kin take ASCII characters only
//   **     as a whole name between "/", any number of whole names; within a
//          name it is a "*"
// A pattern without "/" matches a file's own name in any folder; one with a
// "/" (a leading one too) the whole path from the top. A trailing "/" takes
// every file below a folder that the rest matches, and is no "/" for the
// rule before: "examples/" at any depth, "share/doc/" at the top only; a
// trailing "/**" takes the same. Letter case counts, "\" is an ordinary
// character, and a character is a well-formed UTF-8 sequence or else one
// byte, so names that are no UTF-8 match byte by byte.
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zq {

namespace pattern_parts {

struct CharClass {
  uint64_t bytes[4] = {};  // the characters of one byte
  std::vector<std::pair<uint32_t, uint32_t>> wide;  // code point ranges of longer ones
  bool negated = false;
};

struct Token {
  enum Kind : uint8_t { kLiteral, kOne, kClass, kStar };
  explicit Token(Kind k, bool whole = true, uint32_t cls = 0, std::string text = {})
      : kind(k), whole_chars(whole), class_index(cls), literal(std::move(text)) {}
  Kind kind;
  bool whole_chars = true;  // a literal of well-formed UTF-8: it starts and ends between characters
  uint32_t class_index = 0;
  std::string literal;
};

// What one name between "/" must look like.
struct Segment {
  std::vector<Token> tokens;
  std::vector<CharClass> classes;
};

// A name of the folders, or "**".
struct Component {
  bool globstar = false;
  Segment segment;
};

}  // namespace pattern_parts

class PathPattern {
 public:
  // Reads `text`; throws Error with what is wrong (the pattern is empty,
  // names an empty folder, has a "[" without its "]", a range that runs
  // backwards, an unknown [:class:]).
  explicit PathPattern(std::string_view text);

  const std::string& text() const { return text_; }

  // `folder` is "" or ends in "/", `leaf` holds no "/": a name split as the
  // lists keep it.
  bool Matches(std::string_view folder, std::string_view leaf) const {
    return FolderMatches(folder) && LeafMatches(leaf);
  }
  bool Matches(std::string_view path) const;

  // Every pattern asks the folder and the file name apart (the last name of
  // the pattern is the file's, the rest its folders'): so a set of patterns
  // asks each folder once for all of its files.
  bool FolderMatches(std::string_view folder) const;
  bool LeafMatches(std::string_view leaf) const { return LeafMatches(LeafBytes(leaf)); }

  // A file name with its first and last eight bytes in a word each: most
  // patterns are a short suffix or prefix, compared as a word.
  struct LeafBytes {
    explicit LeafBytes(std::string_view leaf) : text(leaf) {
      char first[8] = {}, last[8] = {};
      const size_t n = leaf.size() < 8 ? leaf.size() : 8;
      if (n > 0) {
        std::memcpy(first, leaf.data(), n);
        std::memcpy(last + 8 - n, leaf.data() + leaf.size() - n, n);
      }
      std::memcpy(&head, first, 8);
      std::memcpy(&tail, last, 8);
    }
    std::string_view text;
    uint64_t head;  // the first byte in the low bits (as memory holds them), zeros after a short name
    uint64_t tail;  // the last byte in the top bits, zeros before a short name
  };
  bool LeafMatches(const LeafBytes& leaf) const {
    const std::string_view s = leaf.text;
    switch (leaf_kind_) {
      case kAnyLeaf:
        return true;
      case kExactLeaf:
        return s == a_;
      case kShortPrefixLeaf:
        return (leaf.head & word_mask_) == word_ && s.size() >= a_.size();
      case kPrefixLeaf:
        return s.starts_with(a_);
      case kShortSuffixLeaf:
        return (leaf.tail & word_mask_) == word_ && s.size() >= a_.size();
      case kSuffixLeaf:
        return s.ends_with(a_);
      case kContainsLeaf:
        return s.find(a_) != std::string_view::npos;
      case kPrefixSuffixLeaf:
        return s.size() >= a_.size() + b_.size() && s.starts_with(a_) && s.ends_with(b_);
      case kGeneralLeaf:
        break;
    }
    // What the general matcher could take ends in one of a few bytes.
    if (s.size() < min_size_) return false;
    const auto last = static_cast<unsigned char>(s.back());
    if (!((last_bytes_[last >> 6] >> (last & 63)) & 1)) return false;
    return GeneralLeafMatches(s);
  }

 private:
  // Most rules are a suffix or a folder: literal compares where they do.
  enum LeafKind : uint8_t {
    kAnyLeaf, kExactLeaf, kShortPrefixLeaf, kPrefixLeaf, kShortSuffixLeaf, kSuffixLeaf, kContainsLeaf,
    kPrefixSuffixLeaf, kGeneralLeaf
  };
  enum FolderKind : uint8_t {
    kAnyFolder, kTopFolder, kExactFolder, kPrefixFolder, kSuffixFolder, kContainsFolder, kGeneralFolder
  };

  void CompileLeaf(pattern_parts::Segment leaf);
  void CompileFolder(std::vector<pattern_parts::Component> folder);
  bool GeneralLeafMatches(std::string_view leaf) const;

  std::string text_;
  LeafKind leaf_kind_ = kAnyLeaf;
  FolderKind folder_kind_ = kAnyFolder;
  std::string a_, b_;                  // the leaf's literals
  uint64_t word_ = 0, word_mask_ = 0;  // a prefix or suffix of up to eight bytes, as LeafBytes holds it
  size_t min_size_ = 0;                // the general leaf: its fewest bytes
  uint64_t last_bytes_[4] = {};        // and the bytes it can end in
  std::string folder_;                 // the folders' literal path, ending in "/"
  std::string slash_folder_;           // the same after a "/"
  pattern_parts::Segment leaf_;
  std::vector<pattern_parts::Component> folders_;
};

// Patterns in order: the first that matches decides.
class PatternSet {
 public:
  static constexpr size_t kNone = static_cast<size_t>(-1);

  PatternSet() = default;
  explicit PatternSet(std::vector<PathPattern> patterns) : patterns_(std::move(patterns)) {}

  size_t size() const { return patterns_.size(); }
  bool empty() const { return patterns_.empty(); }
  const PathPattern& operator[](size_t i) const { return patterns_[i]; }

  // The index of the first pattern that matches, or kNone.
  size_t FirstMatch(std::string_view folder, std::string_view leaf) const;
  size_t FirstMatch(std::string_view path) const;

  // The same for many names that come folder by folder, as lists and
  // listings give them: each folder is asked once, and each of its files
  // only of the patterns that its folder allows. One per thread.
  class Matcher {
   public:
    explicit Matcher(const PatternSet& set) : set_(&set) {}
    size_t FirstMatch(std::string_view folder, std::string_view leaf) {
      SetFolder(folder);
      return LeafFirstMatch(leaf);
    }
    // The two steps apart, for a caller that knows when the folder stays.
    void SetFolder(std::string_view folder) {
      if (!known_ || folder != folder_) Enter(folder);
    }
    size_t LeafFirstMatch(std::string_view leaf) const {
      const PathPattern::LeafBytes bytes(leaf);
      for (const uint32_t i : allowed_)
        if (set_->patterns_[i].LeafMatches(bytes)) return i;
      return kNone;
    }

   private:
    void Enter(std::string_view folder);
    const PatternSet* set_;
    bool known_ = false;
    std::string folder_;
    std::vector<uint32_t> allowed_;
  };

 private:
  std::vector<PathPattern> patterns_;
};

// The patterns that take what a mask of the unused list takes (names.h,
// WildcardMatch; with `across_folders` over whole paths, where its "*" and
// "?" cross "/"): one per ";"-separated part, its "[" written "[[]", "*.*"
// as "*". Nothing when no pattern takes the same: with folders, a part must
// be a path, or a folder (or nothing) followed by "*" and an ending that
// holds no "/" ("*.so", "doc/*", "src/*.c" as "src/**/*.c"); without, a
// part holds no "/". A "?" takes one byte in a mask and one character in a
// pattern: the same for ASCII names, which is for the caller to check.
std::optional<std::vector<std::string>> PatternsOfMask(std::string_view mask, bool across_folders);
// The pattern of every file below `folder` (a path ending in "/"), its
// wildcards taken as they stand: "share/doc/", "/doc/" (the folder at the
// top, not every "doc").
std::string PatternOfFolder(std::string_view folder);

}  // namespace zq
