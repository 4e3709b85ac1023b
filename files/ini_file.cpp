#include "files/ini_file.h"

#include <charconv>
#include <cstring>
#include <optional>

#include <algorithm>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "platform/error.h"
#include "platform/fs.h"
#include "platform/read_file.h"
#include "platform/replace_file.h"

namespace zq {

namespace {

// A UTF-8 byte order mark, as some editors put at the start of a file: read
// as absent, and written back at the start when the file had one.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsIniSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && IsIniSpace(s[b])) ++b;
  while (e > b && IsIniSpace(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// White space that can stand inside a line.
bool IsIniBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

bool IsQuote(char c) { return c == '"' || c == '\''; }

// What a reader gets back: trimmed, then one pair of enclosing quotes removed.
std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && IsQuote(v.front()) && v.back() == v.front()) return v.substr(1, v.size() - 2);
  return v;
}

// A value that reading would change is enclosed in one more pair of quotes.
inline bool NeedsQuotes(std::string_view v) {
  return !v.empty() && (IsIniSpace(v.front()) || IsIniSpace(v.back()) ||
                        (v.size() >= 2 && IsQuote(v.front()) && v.back() == v.front()));
}
std::string Encode(const std::string& v) { return NeedsQuotes(v) ? "\"" + v + "\"" : v; }

// Names match ignoring ASCII case and surrounding white space.
std::string Fold(std::string_view name) {
  std::string_view t = Trim(name);
  std::string out(t);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

char FoldChar(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// FNV-1a of the folded name, so that lookups build no string.
uint32_t FoldHash(std::string_view name) {
  uint32_t h = 2166136261u;
  for (char c : name) {
    h ^= static_cast<unsigned char>(FoldChar(c));
    h *= 16777619u;
  }
  return h;
}

bool FoldEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (FoldChar(a[i]) != FoldChar(b[i])) return false;
  return true;
}

// The text with its line breaks and NUL bytes made visible, for messages.
std::string Shown(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '\r') out += "<CR>";
    else if (c == '\n') out += "<LF>";
    else if (c == '\0') out += "<NUL>";
    else out += c;
  }
  return out;
}

// Null when the text can be stored, otherwise what stops it.
const char* Unstorable(std::string_view s) {
  // Eight bytes at a time: a word with no byte below 14 holds none of CR, LF
  // or NUL. A flagged word is looked at byte by byte.
  constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
  size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    uint64_t w;
    std::memcpy(&w, s.data() + i, 8);
    if (((w - kOnes * 14) & ~w & kHigh) != 0) break;
  }
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (static_cast<unsigned char>(c) > '\r') continue;
    if (c == '\r' || c == '\n') return "a line break";
    if (c == '\0') return "a NUL byte";
  }
  return nullptr;
}

// The first CR, LF or NUL from `p` on, or `end`. Eight bytes at a time: a
// word with no byte below 14 holds none of them.
const char* FindBreak(const char* p, const char* end) {
  constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
  for (; end - p >= 8; p += 8) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    if (((w - kOnes * 14) & ~w & kHigh) != 0) break;
  }
  for (; p < end; ++p)
    if (*p == '\n' || *p == '\r' || *p == '\0') break;
  return p;
}

// The line at `pos`, moving `pos` past its end. CR LF, LF and a lone CR all
// end a line; a NUL ends its text (the rest of that line is not read), so no
// name or value read can hold one. `clean` is cleared unless the line ends
// in CR LF and holds no NUL, the form the file is written in.
std::string_view NextLine(std::string_view bytes, size_t& pos, bool& clean) {
  const char* const begin = bytes.data();
  const char* const end = begin + bytes.size();
  const char* p = FindBreak(begin + pos, end);
  const std::string_view text(begin + pos, static_cast<size_t>(p - (begin + pos)));
  if (p < end && *p == '\0') {
    clean = false;
    while (p < end && *p != '\n' && *p != '\r') ++p;
  }
  if (p == end) {
    clean = false;
  } else if (*p == '\r' && p + 1 < end && p[1] == '\n') {
    p += 2;
  } else {
    clean = false;
    ++p;
  }
  pos = static_cast<size_t>(p - begin);
  return text;
}

// True when every line of `bytes` ends in CR LF and holds no NUL: the form
// the file is written in.
bool IsClean(std::string_view bytes) {
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
  while (p < end) {
    p = FindBreak(p, end);
    if (end - p < 2 || p[0] != '\r' || p[1] != '\n') return false;
    p += 2;
  }
  return true;
}

// Just past the last `c` in the first `end` bytes of `buf`, or 0.
size_t EndOfLast(const char* buf, size_t end, char c) {
  const void* found = ::memrchr(buf, c, end);
  return found ? static_cast<size_t>(static_cast<const char*>(found) - buf) + 1 : 0;
}

// A section line: "[", with only blanks before it on its line, and a "]"
// after it in the line's text.
struct SectionLine {
  size_t start = 0;        // where the line begins
  size_t next = 0;         // where the line after it begins
  std::string_view text;   // the line as it stands
  std::string_view name;   // between the "[" and the last "]", untrimmed
};

// The first section line in `bytes` from `pos` on, `pos` then past it; false
// when there is none. Index 0 of `bytes` must begin a line. Only a "[" can
// begin one, so the search jumps from one "[" to the next instead of walking
// every line.
bool FindSectionLine(std::string_view bytes, size_t& pos, SectionLine& out) {
  while (pos < bytes.size()) {
    const void* found = std::memchr(bytes.data() + pos, '[', bytes.size() - pos);
    if (!found) break;
    const size_t bracket = static_cast<size_t>(static_cast<const char*>(found) - bytes.data());
    // A line break ends the line before it; a NUL would end the text before the "[".
    size_t line_start = bracket;
    while (line_start > 0 && IsIniBlank(bytes[line_start - 1])) --line_start;
    if (line_start > 0 && bytes[line_start - 1] != '\n' && bytes[line_start - 1] != '\r') {
      pos = bracket + 1;
      continue;
    }
    pos = line_start;
    bool clean;
    const std::string_view text = NextLine(bytes, pos, clean);
    const std::string_view t = Trim(text);
    const size_t close = t.rfind(']');
    if (close == std::string_view::npos) continue;
    out.start = line_start;
    out.next = pos;
    out.text = text;
    out.name = t.substr(1, close - 1);
    return true;
  }
  pos = bytes.size();
  return false;
}

// Appends to a string, as ChunkedOutput appends to a file.
struct StringOut {
  std::string& text;
  void Append(std::string_view bytes) { text.append(bytes); }
  void Append(char c) { text += c; }
};

// Copies a short piece without a call: two overlapping moves of a fixed
// size cover any length between that size and twice it.
inline void CopyShort(char* to, const char* from, size_t n) {
  if (n >= 16) {
    if (n > 32) {
      std::memcpy(to, from, n);
      return;
    }
    std::memcpy(to, from, 16);
    std::memcpy(to + n - 16, from + n - 16, 16);
  } else if (n >= 8) {
    std::memcpy(to, from, 8);
    std::memcpy(to + n - 8, from + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + n - 4, from + n - 4, 4);
  } else {
    for (size_t i = 0; i < n; ++i) to[i] = from[i];
  }
}

// Copies `n` bytes; true when one of them is below 14, as CR, LF and NUL
// are. Whole words are copied and looked at together, so that the bytes are
// fetched once and no loop runs over them one by one.
inline bool CopyFlagged(char* to, const char* from, size_t n) {
  using Bytes16 = unsigned char __attribute__((vector_size(16)));
  using Mask16 = signed char __attribute__((vector_size(16)));  // what comparing Bytes16 gives
  constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
  if (n >= 16) {
    Mask16 low = {};
    Bytes16 block;
    for (size_t i = 0; i + 16 < n; i += 16) {
      std::memcpy(&block, from + i, 16);
      std::memcpy(to + i, &block, 16);
      low |= block < 14;
    }
    std::memcpy(&block, from + n - 16, 16);
    std::memcpy(to + n - 16, &block, 16);
    low |= block < 14;
    uint64_t words[2];
    std::memcpy(words, &low, 16);
    return (words[0] | words[1]) != 0;
  }
  if (n >= 8) {
    uint64_t a, b;
    std::memcpy(&a, from, 8);
    std::memcpy(&b, from + n - 8, 8);
    std::memcpy(to, &a, 8);
    std::memcpy(to + n - 8, &b, 8);
    return ((((a - kOnes * 14) & ~a) | ((b - kOnes * 14) & ~b)) & kHigh) != 0;
  }
  bool flagged = false;
  for (size_t i = 0; i < n; ++i) {
    to[i] = from[i];
    flagged |= static_cast<unsigned char>(from[i]) < 14;
  }
  return flagged;
}

// The lines "<prefix>0=<values[0]>", "<prefix>1=...", ..., each ended by CR LF,
// a value that reading would change enclosed in quotes.
// `refuse(i)` runs, when given, for a value that cannot be stored.
template <class Out, class Refuse = std::nullptr_t>
void AppendNumbered(Out& out, std::string_view prefix, const NameArray& values, const Refuse& refuse = nullptr) {
  std::string scratch;
  std::string_view value;
  auto check = [&](size_t i) {
    if constexpr (!std::is_same_v<Refuse, std::nullptr_t>) {
      if (Unstorable(value)) refuse(i);
    }
  };
  // The key is counted up in place, "File#0", "File#1", ..., "File#10", ...
  std::string key(prefix);
  key += '0';
  constexpr bool kDirect = requires { out.Room(0); };
  // Lines that fit the buffer are made straight in it, the write position
  // kept here rather than in `out` for a run of them.
  char* p = nullptr;
  char* limit = nullptr;
  if constexpr (kDirect) {
    p = out.Room(0);
    limit = out.BufferEnd();
  }
  for (size_t i = 0; i < values.size(); ++i) {
    value = values[i].Text(scratch);
    const bool quoted = NeedsQuotes(value);
    const size_t size = key.size() + value.size() + (quoted ? 5 : 3);
    bool written = false;
    if constexpr (kDirect) {
      if (size <= Out::kChunk) {
        if (static_cast<size_t>(limit - p) < size) {
          out.WrittenTo(p);
          p = out.Room(size);
        }
        CopyShort(p, key.data(), key.size());
        p += key.size();
        *p++ = '=';
        if (quoted) *p++ = '"';
        if (CopyFlagged(p, value.data(), value.size())) check(i);
        p += value.size();
        if (quoted) *p++ = '"';
        p[0] = '\r';
        p[1] = '\n';
        p += 2;
        written = true;
      } else {
        out.WrittenTo(p);
      }
    }
    if (!written) {
      check(i);
      out.Append(key);
      out.Append(std::string_view(quoted ? "=\"" : "=", quoted ? 2 : 1));
      out.Append(value);
      out.Append(std::string_view(quoted ? "\"\r\n" : "\r\n", quoted ? 3 : 2));
      if constexpr (kDirect) p = out.Room(0);
    }
    size_t d = key.size();
    while (d > prefix.size() && key[d - 1] == '9') key[--d] = '0';
    if (d == prefix.size())
      key.insert(key.begin() + static_cast<std::ptrdiff_t>(d), '1');
    else
      ++key[d - 1];
  }
  if constexpr (kDirect) out.WrittenTo(p);
}

}  // namespace

struct IniFile::Doc {
  struct Line {
    std::string text;
    size_t eq = std::string::npos;  // position of the first "=" of an entry; npos otherwise
    bool IsEntry() const { return eq != std::string::npos; }
    std::string_view Key() const { return Trim(std::string_view(text).substr(0, eq)); }
    std::string_view Value() const { return Unquote(Trim(std::string_view(text).substr(eq + 1))); }
  };

  struct Section {
    bool has_header = false;  // false only for the lines before the first section line
    bool erased = false;
    std::string header;
    // Entries kept as bytes, turned into lines only when something looks
    // into the section again: either written in one piece (`raw`, each line
    // ended by CR LF) or a span of the file's bytes as read (`src`, not
    // copied).
    std::string raw;
    std::string_view src;
    // Or, as WriteNumberedValues left it, the caller's values under keys
    // numbered from `numbered_key`: turned into bytes only as the file is
    // written, or into `raw` once something looks into the section.
    std::optional<NameArray> numbered;
    std::string numbered_key;
    // Values not checked yet: looked at as they are turned into bytes, a
    // refused one named as WriteString would name it.
    const IniFile* unchecked_for = nullptr;
    std::string unchecked_section, unchecked_prefix;
    template <class Out>
    void AppendNumberedTo(Out& out) const {
      if (!unchecked_for) return AppendNumbered(out, numbered_key, *numbered);
      AppendNumbered(out, numbered_key, *numbered, [this](size_t i) {
        unchecked_for->CheckStorable(unchecked_section, unchecked_prefix + std::to_string(i), (*numbered)[i].str());
      });
    }
    std::string_view Raw() const { return src.empty() ? std::string_view(raw) : src; }
    bool HasRaw() const { return !raw.empty() || !src.empty(); }
    void DropRaw() {
      std::string().swap(raw);
      src = {};
      numbered.reset();
    }
    void SpellNumbered() {
      if (!numbered) return;
      std::string bytes;
      StringOut out{bytes};
      AppendNumberedTo(out);
      raw = std::move(bytes);
      numbered.reset();
      unchecked_for = nullptr;
    }
    std::vector<Line> body;  // up to and including the last entry
    std::vector<Line> tail;  // lines without "=" after the last entry, kept after new keys
    size_t entries = 0;
    bool indexed = false;
    // Open addressing over body indices: no allocation per key, names hashed
    // and compared folded in place.
    struct Slot {
      uint32_t hash = 0;
      uint32_t line = 0;  // body index + 1; 0 marks a free slot
    };
    std::vector<Slot> slots;
    size_t distinct = 0;  // keys in the index; below `entries` when a key repeats

    // Body index of the first entry named `key` (trimmed), or npos.
    size_t Lookup(std::string_view key, uint32_t hash) const {
      if (slots.empty()) return std::string::npos;
      const size_t mask = slots.size() - 1;
      for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots[i];
        if (slot.line == 0) return std::string::npos;
        if (slot.hash == hash && FoldEqual(body[slot.line - 1].Key(), key)) return slot.line - 1;
      }
    }
    void Insert(uint32_t hash, size_t line) {
      if ((distinct + 1) * 2 > slots.size()) Grow(std::max<size_t>(16, slots.size() * 2));
      const size_t mask = slots.size() - 1;
      size_t i = hash & mask;
      while (slots[i].line != 0) i = (i + 1) & mask;
      slots[i] = {hash, static_cast<uint32_t>(line + 1)};
      ++distinct;
    }
    void Grow(size_t size) {
      std::vector<Slot> old(size);
      old.swap(slots);
      const size_t mask = size - 1;
      for (const Slot& slot : old) {
        if (slot.line == 0) continue;
        size_t i = slot.hash & mask;
        while (slots[i].line != 0) i = (i + 1) & mask;
        slots[i] = slot;
      }
    }
    // The first entry of a repeated key is the one found.
    void IndexLine(size_t i) {
      const std::string_view key = body[i].Key();
      const uint32_t hash = FoldHash(key);
      if (Lookup(key, hash) == std::string::npos) Insert(hash, i);
    }

    void Index() {
      if (indexed) return;
      size_t size = 16;
      while (size < entries * 2) size *= 2;
      Grow(size);
      for (size_t i = 0; i < body.size(); ++i)
        if (body[i].IsEntry()) IndexLine(i);
      indexed = true;
    }
    const Line* Find(const std::string& key) {
      Index();
      const std::string_view k = Trim(key);
      const size_t i = Lookup(k, FoldHash(k));
      return i == std::string::npos ? nullptr : &body[i];
    }
    // A line read from the file, in file order.
    void AppendRead(Line line) {
      if (line.IsEntry()) {
        body.insert(body.end(), std::make_move_iterator(tail.begin()), std::make_move_iterator(tail.end()));
        tail.clear();
        AddEntry(std::move(line));
      } else {
        tail.push_back(std::move(line));
      }
    }
    // After the last entry: lines without "=" that follow it stay after it.
    void AddEntry(Line line) {
      ++entries;
      body.push_back(std::move(line));
      if (indexed) IndexLine(body.size() - 1);
    }
  };

  std::vector<Section> sections;  // [0] holds the lines before the first section line
  std::unordered_map<std::string, std::vector<size_t>> by_name;  // folded name -> sections, file order
  bool unreadable = false;  // there is a file, but it could not be read
  bool bom = false;         // the file began with a byte order mark

  FileBytes source;  // the file's bytes, read once; sections point into it
  std::string kept;  // or, read erasing, only the bytes of the sections that stay

  // One pass that only looks for section lines; the lines between them stay
  // where they are in `source` until something looks into their section, so
  // reading copies no byte of them and a save that erases and rewrites big
  // sections never splits them.
  void Parse() {
    std::string_view bytes = source.View();
    if (bytes.starts_with(kByteOrderMark)) {
      bom = true;
      bytes.remove_prefix(kByteOrderMark.size());
    }
    sections.emplace_back();
    size_t span = 0;  // where the current section's lines begin
    size_t pos = 0;
    SectionLine line;
    while (FindSectionLine(bytes, pos, line)) {
      sections.back().src = bytes.substr(span, line.start - span);
      AddSection(line);
      span = line.next;
    }
    sections.back().src = bytes.substr(span);
  }

  void AddSection(const SectionLine& line) {
    Section s;
    s.has_header = true;
    s.header = std::string(line.text);
    by_name[Fold(line.name)].push_back(sections.size());
    sections.push_back(std::move(s));
  }

  // The same as Parse() followed by EraseSection() of each of `erased`
  // (folded names), but reading the file piece by piece through one small
  // buffer: the bytes of the erased sections are never kept, so a save that
  // replaces big sections holds only what stays. True when one of them was
  // in the file; false, with `failed`, when the file could not be read.
  bool ParseErasing(InputFile& in, const std::string& path, const std::vector<std::string>& erased, bool& failed) {
    std::unique_ptr<char[]> chunk = TakeChunkBuffer();
    std::unique_ptr<char[]> longer;  // only for a line longer than the chunk
    char* buf = chunk.get();
    size_t capacity = ChunkedOutput::kChunk;
    size_t held = 0;  // bytes in buf, from a line's start on
    uint64_t total = 0;
    bool at_end = false, found = false, bom_told = false;
    failed = false;
    sections.emplace_back();
    std::vector<std::pair<size_t, size_t>> spans = {{0, 0}};  // in `kept`, one per section
    bool keep = true;
    while (!at_end) {
      if (held == capacity) {
        // A line that fills the buffer: a bigger one, until the line ends.
        std::unique_ptr<char[]> bigger(new char[capacity * 2]);
        std::memcpy(bigger.get(), buf, held);
        longer = std::move(bigger);
        buf = longer.get();
        capacity *= 2;
      }
      const int64_t n = in.Read(buf + held, capacity - held);
      if (n < 0) {
        failed = true;
        break;
      }
      total += static_cast<uint64_t>(n);
      if (total > kMaxReadSize) {
        GiveBackChunkBuffer(std::move(chunk));
        throw FileTooLargeError(path);
      }
      held += static_cast<size_t>(n);
      at_end = n == 0;
      if (!bom_told) {
        const std::string_view start(buf, std::min(held, kByteOrderMark.size()));
        if (start == kByteOrderMark) {
          bom = true;
          held -= start.size();
          std::memmove(buf, buf + start.size(), held);
        } else if (!at_end && kByteOrderMark.starts_with(start)) {
          continue;  // too few bytes yet to tell
        }
        bom_told = true;
      }
      // Whole lines only: up to the last line break, but not a CR that the
      // next read may pair with an LF.
      size_t whole = held;
      if (!at_end) {
        whole = 0;
        for (size_t end = held; end > 0;) {
          const size_t after = std::max(EndOfLast(buf, end, '\n'), EndOfLast(buf, end, '\r'));
          if (after == 0) break;
          if (after == held && buf[after - 1] == '\r') {
            end = after - 1;
            continue;
          }
          whole = after;
          break;
        }
      }
      const std::string_view bytes(buf, whole);
      size_t pos = 0, from = 0;
      SectionLine line;
      while (FindSectionLine(bytes, pos, line)) {
        if (keep) {
          kept.append(bytes.substr(from, line.start - from));
          spans.back().second = kept.size();
        }
        from = line.next;
        keep = std::find(erased.begin(), erased.end(), Fold(line.name)) == erased.end();
        found = found || !keep;
        if (!keep) continue;
        AddSection(line);
        spans.emplace_back(kept.size(), kept.size());
      }
      if (keep) {
        kept.append(bytes.substr(from));
        spans.back().second = kept.size();
      }
      held -= whole;
      std::memmove(buf, buf + whole, held);
    }
    GiveBackChunkBuffer(std::move(chunk));
    // Views only now: `kept` moved as it grew.
    for (size_t i = 0; i < sections.size(); ++i)
      sections[i].src = std::string_view(kept).substr(spans[i].first, spans[i].second - spans[i].first);
    return found;
  }

  // Comment lines and lines without "=" are kept, never taken as entries.
  static Line MakeLine(std::string text) {
    Line line;
    const std::string_view t = Trim(text);
    if (!t.empty() && t.front() != ';' && t.front() != '[') line.eq = text.find('=');
    line.text = std::move(text);
    return line;
  }

  // The name last found, as asked: a run of writes into one section asks the
  // same name again and again.
  std::string last_name;
  size_t last_index = 0;
  bool last_valid = false;

  // The first section of that name, or null.
  Section* FindSection(const std::string& name) {
    Section* s = FindSectionAsStored(name);
    return s ? Materialized(*s) : nullptr;
  }

  // The same, but a section still held as bytes stays so.
  Section* FindSectionAsStored(const std::string& name) {
    if (!(last_valid && name == last_name)) {
      auto it = by_name.find(Fold(name));
      if (it == by_name.end()) return nullptr;
      last_name = name;
      last_index = it->second.front();
      last_valid = true;
    }
    Section& s = sections[last_index];
    s.SpellNumbered();
    return &s;
  }

  // Set-by-name into an empty list from a section still held as bytes, when
  // its keys are one prefix numbered 0, 1, 2, ... (as the program writes
  // them), so that no key repeats. False, with `lines` untouched, otherwise.
  static bool NumberedValuesFromRaw(const Section& s, std::vector<std::string>& lines) {
    std::vector<std::string> out;
    std::string_view prefix;
    size_t index = 0;
    char digits[24];
    const std::string_view raw = s.Raw();
    bool clean;
    for (size_t pos = 0; pos < raw.size();) {
      const std::string_view text = NextLine(raw, pos, clean);
      const std::string_view t = Trim(text);
      if (t.empty()) continue;
      const size_t eq = text.find('=');
      if (t.front() == ';' || t.front() == '[' || eq == std::string_view::npos) return false;
      const std::string_view key = Trim(text.substr(0, eq));
      if (index == 0) {
        size_t p = key.size();
        while (p > 0 && key[p - 1] >= '0' && key[p - 1] <= '9') --p;
        prefix = key.substr(0, p);
      }
      const auto stop = std::to_chars(digits, digits + sizeof digits, index).ptr;
      if (key.size() != prefix.size() + static_cast<size_t>(stop - digits) || !FoldEqual(key.substr(0, prefix.size()), prefix) ||
          key.substr(prefix.size()) != std::string_view(digits, static_cast<size_t>(stop - digits)))
        return false;
      ++index;
      const std::string_view value = Unquote(Trim(text.substr(eq + 1)));
      if (value.empty()) continue;
      std::string& line = out.emplace_back();
      line.reserve(key.size() + 1 + value.size());
      line.append(key).append("=").append(value);
    }
    lines = std::move(out);
    return true;
  }

  static Section* Materialized(Section& s) {
    if (!s.HasRaw()) return &s;
    std::string owned;
    owned.swap(s.raw);
    const std::string_view raw = s.src.empty() ? std::string_view(owned) : s.src;
    s.src = {};
    s.entries = 0;
    s.indexed = false;
    s.body.reserve(s.body.size() + static_cast<size_t>(std::count(raw.begin(), raw.end(), '\n')));
    bool clean;
    for (size_t pos = 0; pos < raw.size();) s.AppendRead(MakeLine(std::string(NextLine(raw, pos, clean))));
    return &s;
  }

  // The file's bytes, handed to `out` as they are made: sections held as
  // bytes go as they are, so a big one is not copied into another buffer.
  void WriteTo(ChunkedOutput& out) const {
    auto put = [&out](std::string_view line) {
      out.Append(line);
      out.Append(std::string_view("\r\n", 2));
    };
    if (bom) out.Append(kByteOrderMark);
    for (const Section& s : sections) {
      if (s.erased) continue;
      if (s.has_header) put(s.header);
      if (!s.src.empty() && !IsClean(s.src)) {
        // Written as it reads: every line ended by CR LF, nothing after a NUL.
        bool clean;
        for (size_t pos = 0; pos < s.src.size();) put(NextLine(s.src, pos, clean));
      } else if (s.numbered) {
        s.AppendNumberedTo(out);
      } else if (s.HasRaw()) {
        out.Append(s.Raw());
      }
      for (const Line& l : s.body) put(l.text);
      for (const Line& l : s.tail) put(l.text);
    }
  }
};

IniFile::IniFile(std::string path) : path_(std::move(path)) {}

IniFile::~IniFile() = default;

IniFile::Doc& IniFile::doc() {
  if (!doc_) {
    auto d = std::make_unique<Doc>();
    bool read = false;
    if (erase_on_read_.empty()) {
      read = TryReadWholeFile(path_, d->source);
      if (read) d->Parse();
    } else {
      // Regular files only, as for a whole read: a pipe or a device would hang.
      FileFacts facts;
      std::string why;
      InputFile in;
      if (StatRegularFile(path_, facts, why) && in.Open(path_)) {
        if (in.Size() > kMaxReadSize) throw FileTooLargeError(path_);
        bool failed;
        if (d->ParseErasing(in, path_, erase_on_read_, failed)) dirty_ = true;
        if (failed) d = std::make_unique<Doc>();
        read = !failed;
      }
      erase_on_read_.clear();
    }
    if (!read) {
      d->sections.emplace_back();
      // Replacing a file that is there but could not be read would lose its contents.
      d->unreadable = PathExists(path_);
    }
    doc_ = std::move(d);
  }
  return *doc_;
}

std::string IniFile::ReadString(const std::string& section, const std::string& key,
                                const std::string& default_value) {
  Doc::Section* s = doc().FindSection(section);
  if (!s) return default_value;
  const Doc::Line* line = s->Find(key);
  return line ? std::string(line->Value()) : default_value;
}

int32_t IniFile::ReadInteger(const std::string& section, const std::string& key, int32_t default_value) {
  int32_t value;
  return ParseIniInteger(ReadString(section, key, ""), value) ? value : default_value;
}

void IniFile::CheckStorable(const std::string& section, const std::string& key, const std::string& value) const {
  auto refuse = [this](const std::string& what, const char* why) {
    throw Error("Unable to write to " + path_ + ": " + what + " holds " + why);
  };
  if (const char* why = Unstorable(section)) refuse("the section name \"" + Shown(section) + "\"", why);
  if (const char* why = Unstorable(key))
    refuse("the key \"" + Shown(key) + "\" of section \"" + section + "\"", why);
  if (const char* why = Unstorable(value))
    refuse("the value \"" + Shown(value) + "\" of key \"" + key + "\" in section \"" + section + "\"", why);
}

void IniFile::WriteNumberedValues(const std::string& section, const std::string& key_prefix, NameArray values,
                                  Check check) {
  if (values.empty()) return;
  Doc& d = doc();
  if (d.FindSection(section)) {
    for (size_t i = 0; i < values.size(); ++i) WriteString(section, key_prefix + std::to_string(i), values[i].str());
    return;
  }
  CheckStorable(section, key_prefix, "");
  Doc::Section fresh;
  if (check == kCheckNow) {
    std::string scratch;
    for (size_t i = 0; i < values.size(); ++i)
      if (Unstorable(values[i].Text(scratch))) CheckStorable(section, key_prefix + std::to_string(i), values[i].str());
  } else {
    // One pass over the names instead of two.
    fresh.unchecked_for = this;
    fresh.unchecked_section = section;
    fresh.unchecked_prefix = key_prefix;
  }
  fresh.has_header = true;
  fresh.header = "[" + std::string(Trim(section)) + "]";
  // Only the handles are kept: the lines are made from `values` as the file is written.
  fresh.numbered = std::move(values);
  fresh.numbered_key = std::string(Trim(key_prefix));
  fresh.entries = values.size();
  d.by_name[Fold(section)].push_back(d.sections.size());
  d.sections.push_back(std::move(fresh));
  d.last_valid = false;
  dirty_ = true;
}

void IniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  CheckStorable(section, key, value);

  Doc& d = doc();
  Doc::Section* s = d.FindSection(section);
  if (!s) {
    Doc::Section fresh;
    fresh.has_header = true;
    fresh.header = "[" + std::string(Trim(section)) + "]";
    d.by_name[Fold(section)].push_back(d.sections.size());
    d.sections.push_back(std::move(fresh));
    s = &d.sections.back();
  }
  s->Index();
  const std::string_view k = Trim(key);
  const uint32_t hash = FoldHash(k);
  const size_t found = s->Lookup(k, hash);
  if (found != std::string::npos) {
    Doc::Line& line = s->body[found];
    line.text.resize(line.eq + 1);
    line.text += Encode(value);
  } else {
    Doc::Line line;
    line.text.reserve(k.size() + 3 + value.size());
    line.text.append(k).append("=");
    line.eq = k.size();
    if (NeedsQuotes(value))
      line.text.append("\"").append(value).append("\"");
    else
      line.text.append(value);
    s->Insert(hash, s->body.size());
    ++s->entries;
    s->body.push_back(std::move(line));
  }
  dirty_ = true;
}

void IniFile::WriteInteger(const std::string& section, const std::string& key, int32_t value) {
  WriteString(section, key, std::to_string(value));
}

void IniFile::EraseSection(const std::string& section) {
  if (!doc_) {
    // Before the file is read: its bytes are then never kept.
    erase_on_read_.push_back(Fold(section));
    return;
  }
  Doc& d = *doc_;
  d.last_valid = false;
  auto it = d.by_name.find(Fold(section));
  if (it == d.by_name.end()) return;
  // Every section of that name goes, so that no stale duplicate takes its place.
  for (size_t i : it->second) {
    Doc::Section& s = d.sections[i];
    s.erased = true;
    s.header.clear();
    s.DropRaw();
    std::vector<Doc::Line>().swap(s.body);
    std::vector<Doc::Line>().swap(s.tail);
    std::vector<Doc::Section::Slot>().swap(s.slots);
    s.distinct = 0;
    s.entries = 0;
  }
  d.by_name.erase(it);
  dirty_ = true;
}

void IniFile::ReadSection(const std::string& section, std::vector<std::string>& keys) {
  keys.clear();
  Doc::Section* s = doc().FindSection(section);
  if (!s) return;
  keys.reserve(s->entries);
  for (const Doc::Line& line : s->body)
    if (line.IsEntry()) keys.emplace_back(line.Key());
}

bool IniFile::SectionExists(const std::string& section) {
  Doc::Section* s = doc().FindSectionAsStored(section);
  if (s && s->HasRaw()) {
    const std::string_view raw = s->Raw();
    bool clean;
    for (size_t pos = 0; pos < raw.size();) {
      const std::string_view t = Trim(NextLine(raw, pos, clean));
      if (!t.empty() && t.front() != ';' && t.front() != '[' && t.find('=') != std::string_view::npos) return true;
    }
    return false;
  }
  return s && s->entries > 0;
}

void IniFile::ReadSectionValues(const std::string& section, std::vector<std::string>& lines) {
  Doc::Section* stored = doc().FindSectionAsStored(section);
  if (stored && stored->HasRaw() && lines.empty() && Doc::NumberedValuesFromRaw(*stored, lines)) return;
  Doc::Section* s = doc().FindSection(section);
  if (!s || s->entries == 0) return;

  // Into an empty list with no repeated key, set-by-name is a plain append.
  s->Index();
  if (lines.empty() && s->distinct == s->entries) {
    lines.reserve(s->entries);
    for (const Doc::Line& line : s->body) {
      if (!line.IsEntry()) continue;
      const std::string_view value = line.Value();
      if (value.empty()) continue;
      const std::string_view key = line.Key();
      std::string& text = lines.emplace_back();
      text.reserve(key.size() + 1 + value.size());
      text.append(key).append("=").append(value);
    }
    return;
  }

  // Lines of the target by folded name part, in order; removed lines are
  // marked and dropped at the end so that each step stays cheap.
  struct Name {
    std::vector<size_t> at;
    size_t first = 0;  // at[first] is the live line that the name finds
    bool seen = false;  // a key of the section has this name
    std::string_view value;  // the value of its first entry, which a repeated key reads
  };
  std::unordered_map<std::string, Name> names;
  std::vector<bool> removed(lines.size(), false);
  names.reserve(lines.size() + s->entries);
  for (size_t i = 0; i < lines.size(); ++i) {
    size_t eq = lines[i].find('=');
    if (eq == std::string::npos) continue;
    std::string name = lines[i].substr(0, eq);
    for (char& c : name)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    names[std::move(name)].at.push_back(i);
  }
  bool any_removed = false;
  for (const Doc::Line& line : s->body) {
    if (!line.IsEntry()) continue;
    std::string_view key = line.Key();
    Name& n = names[Fold(key)];
    if (!n.seen) {
      n.seen = true;
      n.value = line.Value();
    }
    bool present = n.first < n.at.size();
    if (n.value.empty()) {
      if (present) {
        removed[n.at[n.first++]] = true;
        any_removed = true;
      }
    } else {
      std::string text;
      text.reserve(key.size() + 1 + n.value.size());
      text.append(key).append("=").append(n.value);
      if (present) {
        lines[n.at[n.first]] = std::move(text);
      } else {
        n.at.push_back(lines.size());
        lines.push_back(std::move(text));
        removed.push_back(false);
      }
    }
  }
  if (any_removed) {
    size_t out = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (removed[i]) continue;
      if (out != i) lines[out] = std::move(lines[i]);
      ++out;
    }
    lines.resize(out);
  }
}

void IniFile::Commit() {
  if (!dirty_ && erase_on_read_.empty()) return;
  Doc& d = doc();  // an erased section found in the file marks it changed
  if (!dirty_) return;
  if (d.unreadable) throw Error("Unable to write to " + path_);
  try {
    ReplaceFile(path_, [&d](ChunkedOutput& out) { d.WriteTo(out); });
  } catch (const FileWriteError& e) {
    // The window's words; the path and the reason go along for the command line.
    throw FileWriteError(e.kind(), "Unable to write to " + path_, e.path(), e.reason());
  }
  dirty_ = false;
}

bool IniFileHasSection(const std::string& path, const std::string& section) {
  InputFile in;
  if (!in.Open(path)) throw Error("Cannot open file " + path + ": " + in.Reason());
  if (in.Size() > kMaxReadSize) throw FileTooLargeError(path);  // as a store would refuse it
  const std::string wanted = Fold(section);
  constexpr size_t kPiece = 64 * 1024;
  std::string held;  // from a line's start on
  bool first = true;
  for (;;) {
    const size_t had = held.size();
    held.resize(had + kPiece);
    const int64_t n = in.Read(held.data() + had, kPiece);
    if (n < 0) throw Error("Cannot open file " + path + ": " + in.Reason());
    held.resize(had + static_cast<size_t>(n));
    const bool at_end = n == 0;
    std::string_view bytes = held;
    if (first) {
      if (!at_end && bytes.size() < kByteOrderMark.size() && kByteOrderMark.starts_with(bytes)) continue;
      if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
      first = false;
    }
    // Whole lines only, so that a section line is never seen cut in two.
    size_t whole = bytes.size();
    if (!at_end) {
      const size_t last = bytes.find_last_of("\r\n");
      whole = last == std::string_view::npos ? 0 : last + 1;
    }
    size_t pos = 0;
    SectionLine line;
    while (FindSectionLine(bytes.substr(0, whole), pos, line))
      if (Fold(line.name) == wanted) return true;
    if (at_end) return false;
    held.erase(0, held.size() - (bytes.size() - whole));
  }
}

bool ParseIniInteger(const std::string& text, int32_t& out) {
  size_t i = 0;
  const size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;
  if (i == n) return false;

  auto hex_digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  size_t hex_start = std::string::npos;
  if (text[i] == '$' || text[i] == 'x' || text[i] == 'X')
    hex_start = i + 1;
  else if (text[i] == '0' && i + 1 < n && (text[i + 1] == 'x' || text[i + 1] == 'X'))
    hex_start = i + 2;
  if (hex_start != std::string::npos) {
    if (hex_start == n) return false;
    uint64_t v = 0;
    for (size_t j = hex_start; j < n; ++j) {
      int d = hex_digit(text[j]);
      if (d < 0) return false;
      v = v * 16 + static_cast<uint64_t>(d);
      if (v > 0xFFFFFFFFull) return false;
    }
    out = static_cast<int32_t>(static_cast<uint32_t>(v));
    return true;
  }

  bool negative = false;
  if (text[i] == '-' || text[i] == '+') {
    negative = text[i] == '-';
    ++i;
  }
  if (i == n) return false;
  int64_t v = 0;
  for (; i < n; ++i) {
    char c = text[i];
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
    if (v > 2147483648LL) return false;
  }
  if (negative) v = -v;
  if (v > 2147483647LL) return false;
  out = static_cast<int32_t>(v);
  return true;
}

}  // namespace zq
