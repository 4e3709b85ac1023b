#pragma once
// The INI file store behind the project and settings files.
//
// A store object is bound to one path for one operation. Reads parse the file
// once (lazily) and see this object's own writes; writes are held and go to
// disk as one whole-file replacement on Commit(), so a failed operation leaves
// the old file exactly as it was. Destroying the object without Commit()
// writes nothing. Opening and only reading never creates a file.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/name_store.h"

namespace zq {

class IniFile {
 public:
  explicit IniFile(std::string path);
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
  // The same as WriteString(section, key_prefix + "0", values[0]), ... in
  // order. A section that is not in the file yet (as right after
  // EraseSection) keeps `values` (a snapshot that shares the names) and makes
  // its lines as the file is written, which keeps a save of 100,000 names
  // close to the cost of writing its bytes. A refused value throws here, before anything is kept; with
  // kCheckAsWritten the values are looked at only as their lines are made,
  // so a refused one throws the same error from Commit() (the file stays as
  // it was) or from the first read of the section.
  enum Check { kCheckNow, kCheckAsWritten };
  void WriteNumberedValues(const std::string& section, const std::string& key_prefix,
                           NameArray values, Check check = kCheckNow);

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

 private:
  struct Doc;
  Doc& doc();
  // Throws the refusal of WriteString when a part holds a line break or NUL.
  void CheckStorable(const std::string& section, const std::string& key, const std::string& value) const;
  std::string path_;
  std::unique_ptr<Doc> doc_;
  bool dirty_ = false;
  // Sections erased before the file was read (folded names).
  std::vector<std::string> erase_on_read_;
};

// True when the file at `path` holds a line that opens `section`, as an
// IniFile would read it; the file is read only up to that line. Throws
// Error("Cannot open file <path>: <reason>") when it cannot be read.
bool IniFileHasSection(const std::string& path, const std::string& section);

// Parses the value text of ReadInteger; false when it does not parse.
bool ParseIniInteger(const std::string& text, int32_t& out);

}  // namespace zq
