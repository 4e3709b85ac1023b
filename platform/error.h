#pragma once
// Failures carry the program's own messages: the command line prints their
// English text, a window translates them.
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/message.h"
#include "platform/message_patterns.h"

namespace zq {

// what() is the English text: every line's English(), joined by "\n".
class Error : public std::runtime_error {
 public:
  explicit Error(Message message);
  // Several failures, one line each, in the order they happened.
  explicit Error(std::vector<Message> lines);

  const std::vector<Message>& lines() const { return lines_; }
  // The first line: the whole failure, unless there are several.
  const Message& message() const { return lines_.front(); }

 private:
  std::vector<Message> lines_;
};

// A directory that could not be entered or read; the message is ErrnoMessage(code).
class IoError : public Error {
 public:
  explicit IoError(int code);
  int code() const { return code_; }

 private:
  int code_;
};

// The text of the standard error box: a full stop is added when the last
// character sorts after "." (a letter or a digit, not a closing parenthesis).
std::string ErrorBoxText(const std::string& message);

// A message fit for a box: one longer than kBoxMessageEnds * 2 characters
// (UTF-8 sequences count as one, never split) keeps its first and last
// kBoxMessageEnds with "..." between; a 100 KB name would fill the screen.
inline constexpr size_t kBoxMessageEnds = 200;
std::string BoxMessage(const std::string& text);

// The texts of an errno value, one wording per reader: every place that
// turns errno into words calls one of these.
// The window's: "File not found", "Invalid filename", ... or "I/O error N".
Message ErrnoMessage(int code);
// The system's own words, for a command line or a detail: "No such file or
// directory".
std::string SystemErrorText(int code);
// The same as a message: the pattern of those words where the program knows
// them (a window translates them), else the words as a name. English() is
// SystemErrorText(code) either way, in any locale.
Message SystemErrorMessage(int code);

}  // namespace zq
