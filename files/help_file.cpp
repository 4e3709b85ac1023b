/*
 * Reads help text in two passes. The first goes line by line and gathers topics, keywords and raw
 * blocks; the second parses the inline marks of each block and resolves its links, which may
 * therefore point to topics further down. Format errors carry a line number, and LoadHelpFile puts
 * the path in front of them.
 */
#include "files/help_file.h"

#include <set>
#include <sstream>

#include "platform/fs.h"
#include "platform/read_file.h"

namespace zq {

namespace {

std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  const size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// A context number: decimal digits only, 1 to 2^31-1.
bool ParseContext(const std::string& s, int& out) {
  // 2147483647 has ten digits, so the limit loses no valid number and keeps v far from overflow;
  // longer runs of leading zeros are refused too.
  if (s.empty() || s.size() > 10) return false;
  long long v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v < 1 || v > 2147483647LL) return false;
  out = static_cast<int>(v);
  return true;
}

// A block joined from several lines keeps the number of its first, and inline errors report that
// one.
struct RawBlock {
  bool bullet = false;
  std::string text;
  int line = 0;
};

void AddText(std::vector<HelpSpan>& spans, HelpSpan::Kind kind, const std::string& text, int target = 0) {
  // Empty plain text is dropped because flush also runs when nothing was gathered. An empty link
  // stays: ParseHelpFile fills in its text.
  if (kind == HelpSpan::kText && text.empty()) return;
  if (kind == HelpSpan::kText && !spans.empty() && spans.back().kind == HelpSpan::kText) {
    spans.back().text += text;
    return;
  }
  spans.push_back(HelpSpan{kind, text, target});
}

// Emphasis (*...*), links ([[N]] or [[N|text]]) and backslash escapes.
std::vector<HelpSpan> ParseInline(const std::string& s, int line) {
  std::vector<HelpSpan> spans;
  std::string text;
  size_t i = 0;
  // Must run before a marked span is added, so that the plain text in front of it keeps its place.
  auto flush = [&] {
    AddText(spans, HelpSpan::kText, text);
    text.clear();
  };
  while (i < s.size()) {
    const char c = s[i];
    if (c == '\\') {
      // The next byte is taken literally, so "\*" gives a plain star; a backslash at the very end
      // stands for itself.
      text += i + 1 < s.size() ? s[i + 1] : '\\';
      i += 2;
    } else if (c == '*') {
      std::string em;
      size_t j = i + 1;
      while (j < s.size() && s[j] != '*') {
        // An escaped star does not close the emphasis: "*a\*b*" yields "a*b".
        if (s[j] == '\\' && j + 1 < s.size()) ++j;
        em += s[j++];
      }
      if (j >= s.size()) throw HelpFormatError(line, Message(msg::kEmphasisNotClosed));
      if (Trim(em).empty()) throw HelpFormatError(line, Message(msg::kEmphasisEmpty));
      flush();
      AddText(spans, HelpSpan::kEmphasis, em);
      i = j + 1;
    } else if (c == '[' && i + 1 < s.size() && s[i + 1] == '[') {
      // The first "]]" ends the link, and backslashes have no effect inside it. "[[12|Open]]"
      // gives target 12 and text "Open".
      const size_t end = s.find("]]", i + 2);
      if (end == std::string::npos) throw HelpFormatError(line, Message(msg::kLinkNotClosed));
      const std::string inner = s.substr(i + 2, end - i - 2);
      const size_t bar = inner.find('|');
      int target = 0;
      if (!ParseContext(Trim(inner.substr(0, bar)), target))
        throw HelpFormatError(line, Message(msg::kLinkWithoutContext, inner));
      flush();
      // "[[12]]" and "[[12|]]" both leave the text empty, which later becomes the title of topic
      // 12.
      AddText(spans, HelpSpan::kLink, bar == std::string::npos ? std::string() : Trim(inner.substr(bar + 1)), target);
      i = end + 2;
    } else {
      text += c;
      ++i;
    }
  }
  flush();
  return spans;
}

}  // namespace

HelpFormatError::HelpFormatError(int line, Message what)
    : Error(Message(msg::kHelpLine, line, std::move(what))), line_(line) {}

const HelpTopic* HelpFile::Find(int context) const {
  for (const HelpTopic& t : topics)
    if (t.context == context) return &t;
  return nullptr;
}

const HelpTopic* HelpFile::ContentsTopic() const {
  // Zero can mean "none named" because ParseContext accepts no number below 1.
  if (contents != 0) return Find(contents);
  return topics.empty() ? nullptr : &topics.front();
}

HelpFile ParseHelpFile(const std::string& text) {
  HelpFile file;
  // Grows in step with file.topics: raw[t] holds the blocks of topics[t].
  std::vector<std::vector<RawBlock>> raw;  // per topic
  std::set<int> seen;
  int contents_line = 0;
  bool in_body = false;    // the current topic's keywords are over
  bool open_block = false; // a paragraph or item takes continuation lines

  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Skipped before the test for blank lines, so a comment inside a paragraph does not split it.
    if (StartsWith(line, ";")) continue;
    const std::string trimmed = Trim(line);

    // Markers are looked for in the untrimmed line and count only in the first column; an indented
    // "- " is ordinary text.
    if (StartsWith(line, "==")) {
      const std::string rest = Trim(line.substr(2));
      // For "== 12 Opening files" rest is "12 Opening files" and gap is 2, which gives context 12
      // and title "Opening files".
      const size_t gap = rest.find_first_of(" \t");
      int context = 0;
      if (!ParseContext(rest.substr(0, gap), context))
        throw HelpFormatError(number, Message(msg::kBadTopicLine));
      const std::string title = gap == std::string::npos ? std::string() : Trim(rest.substr(gap));
      if (title.empty()) throw HelpFormatError(number, Message(msg::kTopicWithoutTitle, context));
      if (!seen.insert(context).second)
        throw HelpFormatError(number, Message(msg::kContextTwice, context));
      file.topics.push_back(HelpTopic{context, title, {}, {}});
      raw.emplace_back();
      in_body = false;
      open_block = false;
      continue;
    }

    if (file.topics.empty()) {
      if (trimmed.empty()) continue;
      if (StartsWith(line, "title:")) {
        file.title = Trim(line.substr(6));
      } else if (StartsWith(line, "contents:")) {
        if (!ParseContext(Trim(line.substr(9)), file.contents))
          throw HelpFormatError(number, Message(msg::kContentsWithoutContext));
        // Kept because the topic can be looked up only after the last line, when number has moved
        // on.
        contents_line = number;
      } else {
        throw HelpFormatError(number, Message(msg::kTextBeforeFirstTopic));
      }
      continue;
    }

    HelpTopic& topic = file.topics.back();
    std::vector<RawBlock>& blocks = raw.back();
    if (trimmed.empty()) {
      // Ends the block but leaves in_body alone, so keywords may still follow blank lines under
      // the topic line.
      open_block = false;
      continue;
    }
    // Several such lines add up. Once body text has begun, the same words are read as text.
    if (!in_body && StartsWith(line, "keywords:")) {
      std::istringstream list(line.substr(9));
      std::string word;
      while (std::getline(list, word, ';'))
        if (!Trim(word).empty()) topic.keywords.push_back(Trim(word));
      continue;
    }
    in_body = true;
    // A bullet starts a new block even without a blank line before it.
    if (StartsWith(line, "- ")) {
      blocks.push_back(RawBlock{true, Trim(line.substr(2)), number});
      open_block = true;
    } else if (open_block) {
      // Lines are joined by one blank before inline parsing, so emphasis or a link may run across
      // a line end.
      blocks.back().text += ' ';
      blocks.back().text += trimmed;
    } else {
      blocks.push_back(RawBlock{false, trimmed, number});
      open_block = true;
    }
  }

  if (file.contents != 0 && !file.Find(file.contents))
    throw HelpFormatError(contents_line, Message(msg::kNoContentsTopic, file.contents));
  for (size_t t = 0; t < file.topics.size(); ++t) {
    for (const RawBlock& rb : raw[t]) {
      HelpBlock block{rb.bullet, ParseInline(rb.text, rb.line)};
      for (HelpSpan& span : block.spans) {
        if (span.kind != HelpSpan::kLink) continue;
        // The pointer stays valid because this pass adds no topics, only bodies.
        const HelpTopic* target = file.Find(span.target);
        if (!target)
          throw HelpFormatError(rb.line, Message(msg::kLinkWithoutTopic, span.target));
        if (span.text.empty()) span.text = target->title;
      }
      file.topics[t].body.push_back(std::move(block));
    }
  }
  return file;
}

HelpFile LoadHelpFile(const std::string& path) {
  if (path.empty() || PathMissing(path)) throw Error(Message(msg::kHelpFileNotFound, path));
  // Refuses anything but a regular file before opening it: a named pipe
  // would hang the program at F1.
  std::string text;
  if (!TryReadWholeFile(path, text)) throw Error(Message(msg::kHelpFileUnreadable, path));
  try {
    return ParseHelpFile(text);
  } catch (const HelpFormatError& e) {
    // The message already begins with the line, added by HelpFormatError's constructor; callers
    // get a plain Error without line().
    throw Error(Message(msg::kHelpFileDamaged, path, e.message()));
  }
}

}  // namespace zq
