#include "files/ini_file.h"

#include <string_view>
#include <unordered_map>
#include <utility>

#include "files/ini_scan.h"
#include "platform/error.h"
#include "platform/fs.h"
#include "platform/read_file.h"
#include "platform/replace_file.h"

namespace zq {

namespace {

struct Line {
  std::string text;
  size_t eq = std::string::npos;  // position of the first "=" of an entry; npos otherwise
  bool IsEntry() const { return eq != std::string::npos; }
  std::string_view Key() const { return Trim(std::string_view(text).substr(0, eq)); }
  std::string_view Value() const { return Unquote(Trim(std::string_view(text).substr(eq + 1))); }
};

// Comment lines and lines without "=" are kept, never taken as entries.
Line MakeLine(std::string_view text) {
  Line line;
  line.text = std::string(text);
  const std::string_view t = Trim(text);
  if (!t.empty() && t.front() != ';' && t.front() != '[') line.eq = line.text.find('=');
  return line;
}

struct Section {
  enum class State {
    kLeading,  // the lines before the first section line: no header
    kNamed,    // opened by its header line
    kErased,   // gone: written no more, found no more
  };
  State state = State::kNamed;
  std::string header;
  std::vector<Line> body;  // up to and including the last entry
  std::vector<Line> tail;  // lines without "=" after the last entry, kept after new keys
  size_t entries = 0;
  std::unordered_map<std::string, size_t> keys;  // folded key -> body index of its first entry

  const Line* Find(const std::string& key) const {
    const auto it = keys.find(Fold(key));
    return it == keys.end() ? nullptr : &body[it->second];
  }
  // A line read from the file, in file order: lines without "=" after the
  // last entry are held in the tail, so that new keys go before them.
  void AppendRead(Line line) {
    if (line.IsEntry()) {
      body.insert(body.end(), std::make_move_iterator(tail.begin()), std::make_move_iterator(tail.end()));
      tail.clear();
      AddEntry(std::move(line));
    } else {
      tail.push_back(std::move(line));
    }
  }
  // After the last entry; the first entry of a repeated key is the one found.
  void AddEntry(Line line) {
    keys.try_emplace(Fold(line.Key()), body.size());
    ++entries;
    body.push_back(std::move(line));
  }
};

}  // namespace

struct IniFile::Doc {
  std::vector<Section> sections;  // [0] holds the lines before the first section line
  std::unordered_map<std::string, std::vector<size_t>> by_name;  // folded name -> sections, file order
  bool unreadable = false;  // there is a file, but it could not be read
  bool bom = false;         // the file began with a byte order mark

  void Parse(std::string_view bytes) {
    if (bytes.starts_with(kByteOrderMark)) {
      bom = true;
      bytes.remove_prefix(kByteOrderMark.size());
    }
    sections.emplace_back().state = Section::State::kLeading;
    auto take_lines = [this](std::string_view lines) {
      for (size_t pos = 0; pos < lines.size();) sections.back().AppendRead(MakeLine(NextLine(lines, pos)));
    };
    size_t span = 0;  // where the current section's lines begin
    size_t pos = 0;
    SectionLine line;
    while (FindSectionLine(bytes, pos, line)) {
      take_lines(bytes.substr(span, line.start - span));
      AddSection(std::string(line.text), line.name);
      span = line.next;
    }
    take_lines(bytes.substr(span));
  }

  Section& AddSection(std::string header, std::string_view name) {
    by_name[Fold(name)].push_back(sections.size());
    Section& s = sections.emplace_back();
    s.header = std::move(header);
    return s;
  }

  // The first section of that name, or null.
  Section* FindSection(const std::string& name) {
    const auto it = by_name.find(Fold(name));
    return it == by_name.end() ? nullptr : &sections[it->second.front()];
  }

  void WriteTo(ChunkedOutput& out) const {
    auto put = [&out](std::string_view line) {
      out.Append(line);
      out.Append(std::string_view("\r\n", 2));
    };
    if (bom) out.Append(kByteOrderMark);
    for (const Section& s : sections) {
      if (s.state == Section::State::kErased) continue;
      if (s.state == Section::State::kNamed) put(s.header);
      for (const Line& l : s.body) put(l.text);
      for (const Line& l : s.tail) put(l.text);
    }
  }
};

IniFile::IniFile(std::string path) : path_(std::move(path)) {}

IniFile::IniFile(std::string path, std::string bytes, bool unreadable)
    : path_(std::move(path)), doc_(std::make_unique<Doc>()) {
  doc_->Parse(bytes);
  doc_->unreadable = unreadable;
}

IniFile::~IniFile() = default;

IniFile::Doc& IniFile::doc() {
  if (!doc_) {
    auto d = std::make_unique<Doc>();
    std::string bytes;
    if (TryReadWholeFile(path_, bytes)) {
      d->Parse(bytes);
    } else {
      d->sections.emplace_back().state = Section::State::kLeading;
      // Replacing a file that is there but could not be read would lose its contents.
      d->unreadable = PathExists(path_);
    }
    doc_ = std::move(d);
  }
  return *doc_;
}

std::string IniFile::ReadString(const std::string& section, const std::string& key,
                                const std::string& default_value) {
  const Section* s = doc().FindSection(section);
  const Line* line = s ? s->Find(key) : nullptr;
  return line ? std::string(line->Value()) : default_value;
}

int32_t IniFile::ReadInteger(const std::string& section, const std::string& key, int32_t default_value) {
  int32_t value;
  return ParseIniInteger(ReadString(section, key, ""), value) ? value : default_value;
}

void IniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  CheckStorable(path_, section, key, value);

  Doc& d = doc();
  Section* s = d.FindSection(section);
  if (!s) s = &d.AddSection("[" + std::string(Trim(section)) + "]", section);
  const auto found = s->keys.find(Fold(key));
  std::string encoded = NeedsQuotes(value) ? "\"" + value + "\"" : value;
  if (found != s->keys.end()) {
    Line& line = s->body[found->second];
    line.text.resize(line.eq + 1);
    line.text += encoded;
  } else {
    const std::string_view k = Trim(key);
    Line line;
    line.text.reserve(k.size() + 1 + encoded.size());
    line.text.append(k).append("=").append(encoded);
    line.eq = k.size();
    s->AddEntry(std::move(line));
  }
  dirty_ = true;
}

void IniFile::WriteInteger(const std::string& section, const std::string& key, int32_t value) {
  WriteString(section, key, std::to_string(value));
}

void IniFile::EraseSection(const std::string& section) {
  Doc& d = doc();
  auto it = d.by_name.find(Fold(section));
  if (it == d.by_name.end()) return;
  // Every section of that name goes, so that no stale duplicate takes its place.
  for (size_t i : it->second) {
    d.sections[i] = Section();
    d.sections[i].state = Section::State::kErased;
  }
  d.by_name.erase(it);
  dirty_ = true;
}

void IniFile::ReadSection(const std::string& section, std::vector<std::string>& keys) {
  keys.clear();
  const Section* s = doc().FindSection(section);
  if (!s) return;
  keys.reserve(s->entries);
  for (const Line& line : s->body)
    if (line.IsEntry()) keys.emplace_back(line.Key());
}

bool IniFile::SectionExists(const std::string& section) {
  const Section* s = doc().FindSection(section);
  return s && s->entries > 0;
}

void IniFile::ReadSectionValues(const std::string& section, std::vector<std::string>& lines) {
  const Section* s = doc().FindSection(section);
  if (!s || s->entries == 0) return;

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
  for (const Line& line : s->body) {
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
  if (dirty_) Commit(nullptr);
}

void IniFile::Commit(const std::function<void(ChunkedOutput&)>& append) {
  Doc& d = doc();
  if (d.unreadable) throw Error(Message(msg::kUnableToWrite, path_));
  try {
    ReplaceFile(path_, [&](ChunkedOutput& out) {
      d.WriteTo(out);
      if (append) append(out);
    });
  } catch (const FileWriteError& e) {
    // The window's words; the path and the reason go along for the command line.
    throw FileWriteError(e.kind(), Message(msg::kUnableToWrite, path_), e.path(), e.reason());
  }
  dirty_ = false;
}

bool IniFileHasSection(const std::string& path, const std::string& section) {
  const std::string wanted = Fold(section);
  bool found = false, bom;
  Message reason;
  const PieceRead read = ReadInPieces(
      path, bom,
      [&](std::string_view bytes) {
        size_t pos = 0;
        SectionLine line;
        while (FindSectionLine(bytes, pos, line))
          if (Fold(line.name) == wanted) return !(found = true);
        return true;
      },
      &reason);
  if (read != PieceRead::kRead && !found) throw Error(Message(msg::kCannotOpenFileBecause, path, reason));
  return found;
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
