#pragma once
// How the INI files' bytes are taken apart: lines, section lines, names
// compared folded, and a file read in pieces of whole lines. Shared by the
// general store and the project file's own reader; not part of the
// library's interface.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/message.h"
#include "platform/message_patterns.h"

namespace zq {

// A UTF-8 byte order mark, as some editors put at the start of a file: read
// as absent, and written back at the start when the file had one.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

inline bool IsIniSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
std::string_view Trim(std::string_view s);
bool IsQuote(char c);
// What a reader gets back: trimmed, then one pair of enclosing quotes removed.
std::string_view Unquote(std::string_view v);
// A value that reading would change is enclosed in one more pair of quotes.
bool NeedsQuotes(std::string_view v);

// Names match ignoring ASCII case and surrounding white space.
inline char FoldChar(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
std::string Fold(std::string_view name);
bool FoldEqual(std::string_view a, std::string_view b);

// The first CR, LF or NUL from `p` on, or `end`.
const char* FindBreak(const char* p, const char* end);
// Null when the text can be stored, otherwise what stops it.
inline const MessagePattern* Unstorable(std::string_view s) {
  const char* const end = s.data() + s.size();
  const char* p = FindBreak(s.data(), end);
  if (p == end) return nullptr;
  return *p == '\0' ? &msg::kANulByte : &msg::kALineBreak;
}
// Throws "Unable to write to <path>: ..." naming the part of an entry that
// holds a line break or NUL, as a write of it refuses it.
void CheckStorable(const std::string& path, const std::string& section, const std::string& key,
                   const std::string& value);

// The line at `pos`, moving `pos` past its end. CR LF, LF and a lone CR all
// end a line; a NUL ends its text (the rest of that line is not read), so no
// name or value read can hold one.
std::string_view NextLine(std::string_view bytes, size_t& pos);

// A section line: "[", with only blanks before it on its line, and a "]"
// after it in the line's text.
struct SectionLine {
  size_t start = 0;       // where the line begins
  size_t next = 0;        // where the line after it begins
  std::string_view text;  // the line as it stands
  std::string_view name;  // between the "[" and the last "]", untrimmed
};
// The first section line in `bytes` from `pos` on, `pos` then past it; false
// when there is none. Index 0 of `bytes` must begin a line.
bool FindSectionLine(std::string_view bytes, size_t& pos, SectionLine& out);

// Reads the regular file at `path` from start to end in pieces of whole
// lines (a piece never ends between a CR and its LF; a line longer than the
// buffer makes it grow), each handed to `take` as it comes; a byte order mark
// at the start is taken off first and reported in `bom`. `take` returns
// false to stop reading. Throws FileTooLargeError beyond kMaxReadSize; says
// otherwise whether the file could not be opened (missing, no regular file)
// or not be read to its end, with the system's `reason`.
enum class PieceRead { kRead, kNotOpened, kFailed };
PieceRead ReadInPieces(const std::string& path, bool& bom, const std::function<bool(std::string_view)>& take,
                       Message* reason = nullptr);

}  // namespace zq
