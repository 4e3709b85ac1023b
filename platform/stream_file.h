#pragma once
// Files read and written as streams, for data too large to hold at once.
#include <cstddef>
#include <cstdint>
#include <string>

namespace zq {

// The system's own words for an errno value ("No such file or directory").
std::string SystemErrorText(int code);

// The process's file mode creation mask, read without changing it (changing
// it, even for a moment, would race with files made on other threads).
unsigned ProcessUmask();

// Writes all of `size` bytes at `at`; false with errno set (ENOSPC when the
// system takes nothing more).
bool WriteAllAt(int fd, const void* data, size_t size, uint64_t at);
// The template for mkostemp of a temporary file beside `target`, hidden and
// named after it (a name near the length limit gets a short one).
std::string TemporaryTemplateBeside(const std::string& target);

// The name of the temporary file that a replacement of `target` writes first:
// "." + bare name + ".zq-new" beside it; "" for a name near the length limit.
std::string FixedTemporaryBeside(const std::string& target);

// Makes the temporary file that a replacement of `target` writes, new and
// empty, open for reading and writing, with `path` set to its name. The file
// is locked (flock) while any descriptor of it is open, and its name is
// FixedTemporaryBeside(): a run that was killed leaves at most that one file
// behind, which the next replacement of the same target removes, as no
// process holds it. While another process writes the same target, or where
// the fixed name cannot be used, a fresh name from TemporaryTemplateBeside()
// is taken. -1 with errno set when no file can be made.
int CreateTemporaryBeside(const std::string& target, std::string& path);

struct FileFacts {
  uint64_t size = 0;
  int64_t mtime = 0;   // seconds since the epoch
  unsigned mode = 0;   // type and permission bits as stat gives them
};

// A regular file (or a link to one) read from start to end. Not thread-safe;
// one object per thread.
class InputFile {
 public:
  InputFile() = default;
  ~InputFile() { Close(); }
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // False with Reason() set when the file cannot be opened or is no regular
  // file (a pipe or a device would hang or read without end).
  bool Open(const std::string& path);
  // The same for `relative` beneath the folder open at `dirfd` (OpenBeneath).
  bool OpenBeneath(int dirfd, const std::string& relative);
  // Bytes read, 0 at the end; -1 with Reason() set.
  int64_t Read(void* buffer, size_t size);
  // Up to `size` bytes from `offset`, fewer only at the end; -1 with Reason() set.
  int64_t ReadAt(void* buffer, size_t size, uint64_t offset);
  void Close();
  const std::string& Reason() const { return reason_; }
  // The size when it was opened.
  uint64_t Size() const { return facts_.size; }
  // Size, time and mode when it was opened.
  const FileFacts& Facts() const { return facts_; }

 private:
  bool TakeOpened();  // checks the file just opened at fd_
  int fd_ = -1;
  FileFacts facts_;
  std::string reason_;
};

// The facts of a regular file, links followed; false with `reason` set otherwise.
bool StatRegularFile(const std::string& path, FileFacts& facts, std::string& reason);
// The same for `relative` beneath the folder open at `dirfd`, opened as
// OpenBeneath opens it.
bool StatRegularFileBeneath(int dirfd, const std::string& relative, FileFacts& facts, std::string& reason);

// A new file written under a temporary name beside `target` and put in its
// place by one rename, so the old file stays whole until then. Writes are
// buffered. Whatever is not committed is removed when the object goes.
class ReplacementFile {
 public:
  ReplacementFile() = default;
  ~ReplacementFile() { Discard(); }
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  // Makes the temporary file (CreateTemporaryBeside). The old file's
  // permission bits are kept; a new file gets `new_mode` less the umask. A
  // link at `target`, symbolic or hard, is not followed: the rename replaces
  // it, as a new file. False with Reason() set.
  bool Create(const std::string& target, unsigned new_mode = 0666);
  bool Write(const void* data, size_t size);
  bool Seek(uint64_t offset);
  uint64_t Tell() const { return position_; }
  uint64_t Size() const { return size_; }  // the furthest byte written
  // Writes out, flushes to the disk and closes; the file keeps its temporary name.
  bool Finish();
  // Finish() if needed, then the rename over the target.
  bool Commit();
  // Closes and removes the temporary file, if any.
  void Discard();
  const std::string& Reason() const { return reason_; }

 private:
  bool Flush();
  bool Fail(int code);

  int fd_ = -1;
  int lock_fd_ = -1;  // keeps the temporary file's lock from Finish() to the rename
  std::string target_;
  std::string temp_;
  std::string buffer_;
  uint64_t position_ = 0;   // where the next byte goes
  uint64_t flushed_at_ = 0; // where buffer_ starts in the file
  uint64_t size_ = 0;
  bool finished_ = false;
  std::string reason_;
};

}  // namespace zq
