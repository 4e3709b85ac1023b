/*
 * Builds English text from the inside out: each part yields its own text first, a nested message
 * by the same route, and FillPattern then puts the finished texts into the pattern. Comparison
 * descends through nested messages likewise.
 */
#include "platform/message.h"

#include <cstring>

namespace zq {

MessagePart::MessagePart(Message message) : message_(std::make_shared<const Message>(std::move(message))) {}

MessagePart::MessagePart(const MessagePattern& pattern) : MessagePart(Message(pattern)) {}

std::string MessagePart::English() const { return message_ ? message_->English() : name_; }

bool operator==(const MessagePart& a, const MessagePart& b) {
  if (a.is_message() != b.is_message()) return false;
  return a.is_message() ? a.message() == b.message() : a.name() == b.name();
}

bool operator==(const Message& a, const Message& b) {
  // Compares the characters, not the pointers, so the same text at two addresses matches.
  return std::strcmp(a.pattern(), b.pattern()) == 0 && a.parts() == b.parts();
}

std::string Message::English() const {
  std::vector<std::string> parts;
  parts.reserve(parts_.size());
  for (const MessagePart& part : parts_) parts.push_back(part.English());
  return FillPattern(pattern(), parts);
}

std::string EnglishLines(const std::vector<Message>& lines) {
  std::string text;
  for (const Message& line : lines) {
    // Told by address, so a later line with the first one's text still gets its break.
    if (&line != &lines.front()) text += '\n';
    text += line.English();
  }
  return text;
}

std::string FillPattern(std::string_view pattern, const std::vector<std::string>& parts) {
  std::string out;
  out.reserve(pattern.size());
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
      // One digit is read: "%12" is part 1 followed by "2". With two parts, "%3" gives n = 2,
      // fails the test below and is copied unchanged.
      const size_t n = static_cast<size_t>(pattern[i + 1] - '1');
      if (n < parts.size()) {
        out += parts[n];
        ++i;
        continue;
      }
    }
    out += pattern[i];
  }
  return out;
}

}  // namespace zq
