#pragma once
// Files that the program writes are replaced whole or not at all.
#include <string>
#include <string_view>
#include <vector>

#include "platform/error.h"

namespace zq {

// Raised by ReplaceFile; kind tells callers with their own wording which step failed.
class FileWriteError : public Error {
 public:
  enum Kind { kCreate, kWrite };
  FileWriteError(Kind kind, const std::string& message) : Error(message), kind_(kind) {}
  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

// Writes `bytes` to a temporary file beside `name`, flushes it and renames it
// over `name` (at a link's target; the old permission bits kept). A file that
// may not be written is refused. Fails with "Cannot create file <name>" (the
// name as passed) or "Stream write error"; the old file is then untouched and
// the temporary one removed.
void ReplaceFile(const std::string& name, std::string_view bytes);
// The same, with the file's bytes given as pieces written one after another.
void ReplaceFile(const std::string& name, const std::vector<std::string_view>& pieces);

// The lines, each followed by CR LF, the bytes as they are.
std::string JoinLinesCrLf(const std::vector<std::string>& lines);
inline void WriteTextFile(const std::string& name, const std::vector<std::string>& lines) {
  ReplaceFile(name, JoinLinesCrLf(lines));
}

// Whole file as bytes; throws Error("Cannot open file <name>") when it cannot be read.
std::string ReadWholeFile(const std::string& name);
// Same, but returns false instead of throwing.
bool TryReadWholeFile(const std::string& name, std::string& out);

}  // namespace zq
