#pragma once
// Files that the program writes are replaced whole or not at all, under one
// policy: ReplaceFile for bytes made in one go, ReplacementFile for a stream
// too large to hold (the archives).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/byte_sink.h"
#include "platform/error.h"
#include "platform/memory.h"

namespace zq {
// Raised by ReplaceFile; kind tells callers with their own wording which step
// failed. The message is the window's wording ("Cannot create file
// qlnupdate.txt", "Stream write error"); Detailed() adds what a command line
// needs.
class FileWriteError : public Error {
 public:
  enum Kind { kCreate, kWrite };
  FileWriteError(Kind kind, Message message, std::string path = {}, Message reason = {})
      : Error(std::move(message)), kind_(kind), path_(std::move(path)), reason_(std::move(reason)) {}
  Kind kind() const { return kind_; }
  // The file's full path and the system's reason; empty when not known.
  const std::string& path() const { return path_; }
  const Message& reason() const { return reason_; }
  // "Cannot create file <path>: <reason>" or "Cannot write file <path>:
  // <reason>"; message() when the path is not known.
  Message Detailed() const;

 private:
  Kind kind_;
  std::string path_;
  Message reason_;
};

// `name` made absolute against the current directory, for a message; as it
// is when the current directory cannot be told.
std::string FullPathForMessage(const std::string& name);

// What ReplaceFile does with a symbolic link standing at the name.
enum class Links {
  // A file the user named (in a dialog, the settings file): written at the
  // link's target, the link kept.
  kFollow,
  // A file the program writes under a fixed name into a directory it does not
  // own (the batch file, the update report, any output named after the
  // application): the link itself is replaced by the new regular file and
  // whatever it pointed to is left untouched. A tree from anyone cannot aim
  // these writes elsewhere.
  kReplace,
};

// Writes `bytes` to a temporary file beside `name`, flushes it and renames it
// over `name` (the old permission bits, owner and group kept). A file that
// may not be written is refused. Where a rename would change what the user
// owns, the file is written in place instead: when the temporary file cannot
// be made (a closed or sticky directory), when the file has more than one
// hard link, or when its owner or group could not be kept. In place, the old
// bytes are read first and written back if any step fails.
// A new file gets `new_mode` less the umask.
// Fails with FileWriteError "Cannot create file <name>" (the name as passed)
// or "Stream write error", with the full path and the system's reason; the
// old file is then as it was and no temporary one is left.
void ReplaceFile(const std::string& name, std::string_view bytes, Links links = Links::kFollow,
                 unsigned new_mode = 0666);
// The same, with the file's bytes given as pieces written one after another.
void ReplaceFile(const std::string& name, const std::vector<std::string_view>& pieces,
                 Links links = Links::kFollow, unsigned new_mode = 0666);

// The bytes of a file being replaced, gathered in a buffer of fixed size and
// written out each time it fills, so a big file is never held whole.
class ChunkedOutput {
 public:
  static constexpr size_t kChunk = 256 * 1024;
  ~ChunkedOutput();
  ChunkedOutput(const ChunkedOutput&) = delete;
  ChunkedOutput& operator=(const ChunkedOutput&) = delete;
  void Append(std::string_view bytes) {
    if (bytes.size() <= kChunk - used_) {
      std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
      used_ += bytes.size();
    } else {
      AppendLarge(bytes);
    }
  }
  void Append(char c) {
    if (used_ == kChunk) Flush();
    buffer_[used_++] = c;
  }
  // Where the next byte goes, with room for at least `size` bytes (at most
  // kChunk) up to BufferEnd(): bytes written straight into the buffer there
  // count once WrittenTo() is told where they end.
  char* Room(size_t size) {
    if (size > kChunk - used_) Flush();
    return buffer_.get() + used_;
  }
  char* BufferEnd() const { return buffer_.get() + kChunk; }
  void WrittenTo(const char* end) { used_ = static_cast<size_t>(end - buffer_.get()); }

 private:
  friend class ChunkedOutputAccess;
  explicit ChunkedOutput(int fd);
  void AppendLarge(std::string_view bytes);
  void Flush();  // throws "Stream write error"
  void StartWriteback();
  static constexpr int64_t kWritebackStep = 4 << 20;

  int fd_;
  int64_t at_ = 0;
  int64_t started_ = 0;  // writeback asked for up to here
  size_t used_ = 0;
  std::unique_ptr<char[]> buffer_;
};

// The same again, with the bytes made by `produce` while the file is written.
// Whatever `produce` throws ends the replacement as a failed write does (the
// old file as it was) and is passed on.
void ReplaceFile(const std::string& name, const std::function<void(ChunkedOutput&)>& produce,
                 Links links = Links::kFollow, unsigned new_mode = 0666);

// A buffer of ChunkedOutput::kChunk bytes: the one last given back on this
// thread when there is one, else a new one.
std::unique_ptr<char[]> TakeChunkBuffer();
// Keeps a buffer from TakeChunkBuffer() for the next taker on this thread.
void GiveBackChunkBuffer(std::unique_ptr<char[]> buffer);

// The lines, each followed by CR LF, the bytes as they are.
std::string JoinLinesCrLf(const std::vector<std::string>& lines);
inline void WriteTextFile(const std::string& name, const std::vector<std::string>& lines,
                          Links links = Links::kFollow) {
  ReplaceFile(name, JoinLinesCrLf(lines), links);
}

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

// A new file written under a temporary name beside `target` and put in its
// place by one rename, so the old file stays whole until then. Writes are
// buffered. Whatever is not committed is removed when the object goes.
class ReplacementFile : public ByteSink {
 public:
  ReplacementFile() = default;
  ~ReplacementFile() override { Discard(); }
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  // Makes the temporary file (CreateTemporaryBeside) under ReplaceFile's
  // rules for Links::kReplace: the same names are refused (an empty one, one
  // with a control character); a link at `target`, symbolic or hard, is not
  // followed but replaced by a new file; a file that may not be written is
  // refused with the same reason; the old file's permission bits, owner and
  // group are kept, a new file gets `new_mode` less the umask. Never written
  // in place: where the owner cannot be kept the new file is the writer's.
  // False with Reason() set.
  bool Create(const std::string& target, unsigned new_mode = 0666);
  bool Write(const void* data, size_t size) override;
  bool Seek(uint64_t offset) override;
  uint64_t Tell() const override { return position_; }
  uint64_t Size() const { return size_; }  // the furthest byte written
  // All of `size` bytes written from `offset` on, read back (the buffer
  // written out first); false with Reason() set.
  bool ReadAt(void* data, size_t size, uint64_t offset);
  // Writes out, flushes to the disk and closes; the file keeps its temporary name.
  bool Finish();
  // Finish() if needed, then the rename over the target.
  bool Commit();
  // Closes and removes the temporary file, if any.
  void Discard();
  const Message& Reason() const { return reason_; }

 private:
  bool Flush();
  bool Fail(int code);

  int fd_ = -1;
  int lock_fd_ = -1;  // keeps the temporary file's lock from Finish() to the rename
  std::string target_;
  std::string temp_;
  PageBuffer buffer_;       // mapped apart: a heap block this size would stay with the writing thread
  size_t buffered_ = 0;     // bytes of buffer_ not yet written out
  uint64_t position_ = 0;   // where the next byte goes
  uint64_t flushed_at_ = 0; // where buffer_ starts in the file
  uint64_t size_ = 0;
  bool finished_ = false;
  Message reason_;
};

}  // namespace zq
