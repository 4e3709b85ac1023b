#pragma once
// Failures carry the program's own message text; the main window shows them.
#include <stdexcept>
#include <string>

namespace zq {

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A directory that could not be entered or read; the message is ErrnoText(code).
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
// turns errno into words calls one of these two.
// The window's: "File not found", "Invalid filename", ... or "I/O error N".
std::string ErrnoText(int code);
// The system's own words, for a command line or a detail: "No such file or
// directory".
std::string SystemErrorText(int code);

// Why a path that is no regular file (a directory, a pipe, a device) is not
// read or replaced.
inline constexpr const char* kNotRegularFile = "Not a regular file";

}  // namespace zq
