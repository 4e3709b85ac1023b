#include "files/ini_scan.h"

#include <cstring>

#include <algorithm>
#include <memory>

#include "platform/error.h"
#include "platform/read_file.h"
#include "platform/replace_file.h"

namespace zq {

namespace {

// White space that can stand inside a line.
bool IsIniBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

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

// Just past the last `c` in the first `end` bytes of `buf`, or 0.
size_t EndOfLast(const char* buf, size_t end, char c) {
  const void* found = ::memrchr(buf, c, end);
  return found ? static_cast<size_t>(static_cast<const char*>(found) - buf) + 1 : 0;
}

// How many of the `held` bytes are whole lines: up to the last line break,
// but not a CR that the next read may pair with an LF.
size_t WholeLines(const char* buf, size_t held) {
  for (size_t end = held; end > 0;) {
    const size_t after = std::max(EndOfLast(buf, end, '\n'), EndOfLast(buf, end, '\r'));
    if (after == 0) break;
    if (after == held && buf[after - 1] == '\r') {
      end = after - 1;
      continue;
    }
    return after;
  }
  return 0;
}

}  // namespace

std::string_view Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && IsIniSpace(s[b])) ++b;
  while (e > b && IsIniSpace(s[e - 1])) --e;
  return s.substr(b, e - b);
}

bool IsQuote(char c) { return c == '"' || c == '\''; }

std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && IsQuote(v.front()) && v.back() == v.front()) return v.substr(1, v.size() - 2);
  return v;
}

bool NeedsQuotes(std::string_view v) {
  return !v.empty() && (IsIniSpace(v.front()) || IsIniSpace(v.back()) ||
                        (v.size() >= 2 && IsQuote(v.front()) && v.back() == v.front()));
}

std::string Fold(std::string_view name) {
  std::string out(Trim(name));
  for (char& c : out) c = FoldChar(c);
  return out;
}

bool FoldEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (FoldChar(a[i]) != FoldChar(b[i])) return false;
  return true;
}

const char* FindBreak(const char* p, const char* end) {
  // Eight bytes at a time: a word with no byte below 14 holds none of them.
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

void CheckStorable(const std::string& path, const std::string& section, const std::string& key,
                   const std::string& value) {
  auto refuse = [&path](Message what, const MessagePattern* why) {
    throw Error(Message(msg::kUnableToWriteHolds, path, std::move(what), *why));
  };
  if (const MessagePattern* why = Unstorable(section)) refuse(Message(msg::kTheSectionName, Shown(section)), why);
  if (const MessagePattern* why = Unstorable(key)) refuse(Message(msg::kTheKeyOfSection, Shown(key), section), why);
  if (const MessagePattern* why = Unstorable(value))
    refuse(Message(msg::kTheValueOfKey, Shown(value), key, section), why);
}

std::string_view NextLine(std::string_view bytes, size_t& pos) {
  const char* const begin = bytes.data();
  const char* const end = begin + bytes.size();
  const char* p = FindBreak(begin + pos, end);
  const std::string_view text(begin + pos, static_cast<size_t>(p - (begin + pos)));
  if (p < end && *p == '\0')
    while (p < end && *p != '\n' && *p != '\r') ++p;
  if (p < end) p += (*p == '\r' && p + 1 < end && p[1] == '\n') ? 2 : 1;
  pos = static_cast<size_t>(p - begin);
  return text;
}

bool FindSectionLine(std::string_view bytes, size_t& pos, SectionLine& out) {
  // Only a "[" can begin one, so the search jumps from one "[" to the next
  // instead of walking every line.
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
    const std::string_view text = NextLine(bytes, pos);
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

PieceRead ReadInPieces(const std::string& path, bool& bom, const std::function<bool(std::string_view)>& take,
                       Message* reason) {
  bom = false;
  // Regular files only: a pipe or a device would hang or read without end.
  FileFacts facts;
  Message why;
  InputFile in;
  if (!StatRegularFile(path, facts, why) || !in.Open(path)) {
    if (reason) *reason = why.empty() ? in.Reason() : why;
    return PieceRead::kNotOpened;
  }
  if (in.Size() > kMaxReadSize) throw FileTooLargeError(path);
  // One buffer of the size the file is written in, kept per thread.
  std::unique_ptr<char[]> chunk = TakeChunkBuffer();
  std::unique_ptr<char[]> longer;  // only for a line longer than the chunk
  char* buf = chunk.get();
  size_t capacity = ChunkedOutput::kChunk;
  size_t held = 0;  // bytes in buf, from a line's start on
  uint64_t total = 0;
  bool at_end = false, bom_told = false;
  PieceRead result = PieceRead::kRead;
  try {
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
        if (reason) *reason = in.Reason();
        result = PieceRead::kFailed;
        break;
      }
      total += static_cast<uint64_t>(n);
      if (total > kMaxReadSize) throw FileTooLargeError(path);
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
      const size_t whole = at_end ? held : WholeLines(buf, held);
      if (!take(std::string_view(buf, whole))) break;
      held -= whole;
      std::memmove(buf, buf + whole, held);
    }
  } catch (...) {
    GiveBackChunkBuffer(std::move(chunk));
    throw;
  }
  GiveBackChunkBuffer(std::move(chunk));
  return result;
}

}  // namespace zq
