#include "platform/error.h"

#include <cerrno>
#include <cstring>

namespace zq {

namespace {

std::string JoinedEnglish(const std::vector<Message>& lines) {
  std::string text;
  for (const Message& line : lines) {
    if (!text.empty()) text += '\n';
    text += line.English();
  }
  return text;
}

}  // namespace

Error::Error(Message message) : Error(std::vector<Message>{std::move(message)}) {}

Error::Error(std::vector<Message> lines) : std::runtime_error(JoinedEnglish(lines)), lines_(std::move(lines)) {
  if (lines_.empty()) lines_.emplace_back();
}

IoError::IoError(int code) : Error(ErrnoMessage(code)), code_(code) {}

std::string ErrorBoxText(const std::string& message) {
  std::string text = message;
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  return text;
}

std::string BoxMessage(const std::string& text) {
  auto starts_char = [&text](size_t i) { return (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80; };
  // Byte offset where the first `n` characters end, and where the last `n` begin.
  size_t head = 0, count = 0;
  while (head < text.size() && count <= kBoxMessageEnds) {
    if (starts_char(head) && ++count > kBoxMessageEnds) break;
    ++head;
  }
  if (head == text.size()) return text;
  size_t tail = text.size();
  count = 0;
  while (tail > head && count < kBoxMessageEnds) {
    --tail;
    if (starts_char(tail)) ++count;
  }
  if (tail == head) return text;  // nothing would be left out
  return text.substr(0, head) + "..." + text.substr(tail);
}

Message ErrnoMessage(int code) {
  switch (code) {
    case ENOENT:
    case ENOTDIR:
      return Message(msg::kFileNotFound);
    case ENAMETOOLONG:
    case EINVAL:
      return Message(msg::kInvalidFilename);
    case EMFILE:
    case ENFILE:
      return Message(msg::kTooManyOpenFiles);
    case EACCES:
    case EPERM:
      return Message(msg::kFileAccessDenied);
    default:
      return Message(msg::kIoError, code);
  }
}

std::string ErrnoText(int code) { return ErrnoMessage(code).English(); }

std::string SystemErrorText(int code) {
  char buf[256];
  // The GNU strerror_r, which returns the text rather than filling buf always.
  const char* text = ::strerror_r(code, buf, sizeof buf);
  return text ? text : "Unknown error " + std::to_string(code);
}

}  // namespace zq
