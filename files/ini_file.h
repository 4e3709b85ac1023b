#pragma once
// The INI file store behind the settings file and any file edited by hand;
// the project file reads and writes its lists itself (project_sections.h)
// and keeps its other sections here.
//
// A store object is bound to one path for one operation. Reads parse the file
// once (lazily) and see this object's own writes; writes are held and go to
// disk as one whole-file replacement on Commit(), so a failed operation leaves
// the old file exactly as it was. Destroying the object without Commit()
// writes nothing. Opening and only reading never creates a file.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zq {

class ChunkedOutput;

class IniFile {
 public:
  explicit IniFile(std::string path);
  // A store over `bytes` that its caller read from `path` (a byte order mark
  // first, when the file had one): no file is read. `unreadable` says that a
  // file is there that could not be read, which Commit() refuses to replace.
  IniFile(std::string path, std::string bytes, bool unreadable);
  ~IniFile();
  IniFile(const IniFile&) = delete;
  IniFile& operator=(const IniFile&) = delete;

  const std::string& Path() const { return path_; }

  // The trimmed, unquoted value, or `default_value` when the file, section or
  // key is missing. A key with an empty value yields "".
  std::string ReadString(const std::string& section, const std::string& key, const std::string& default_value);
  // Decimal (optional sign) or hexadecimal ("$", "x", "X", "0x", "0X") within
  // 32 bits; anything else yields `default_value`.
  int32_t ReadInteger(const std::string& section, const std::string& key, int32_t default_value);

  // Throws Error naming the text when a section, key or value holds a line
  // break or a NUL byte.
  void WriteString(const std::string& section, const std::string& key, const std::string& value);
  void WriteInteger(const std::string& section, const std::string& key, int32_t value);
  void EraseSection(const std::string& section);

  // "List keys": empties `keys`, then the section's key names in file order.
  void ReadSection(const std::string& section, std::vector<std::string>& keys);
  // True when the section has at least one key.
  bool SectionExists(const std::string& section);
  // Adds key=value lines to `lines` by the set-by-name rule (not emptied first).
  void ReadSectionValues(const std::string& section, std::vector<std::string>& lines);

  // Writes every held change as one replacement of the file; raises
  // "Unable to write to <path>" when the file system refuses. No-op when
  // nothing was written.
  void Commit();
  // The same, always written, with the bytes that `append` gives after the
  // store's own; what `append` throws leaves the old file as it was.
  void Commit(const std::function<void(ChunkedOutput&)>& append);

 private:
  struct Doc;
  Doc& doc();
  std::string path_;
  std::unique_ptr<Doc> doc_;
  bool dirty_ = false;
};

// True when the file at `path` holds a line that opens `section`, as an
// IniFile would read it; the file is read only up to that line. Throws
// Error("Cannot open file <path>: <reason>") when it cannot be read.
bool IniFileHasSection(const std::string& path, const std::string& section);

// Parses the value text of ReadInteger; false when it does not parse.
bool ParseIniInteger(const std::string& text, int32_t& out);

}  // namespace zq
