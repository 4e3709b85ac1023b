#pragma once
// Files read whole or from start to end: only regular files, never more than
// the program means to hold.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/byte_source.h"
#include "platform/error.h"

namespace zq {

// The largest file that the program reads; a bigger one is refused unread.
inline constexpr uint64_t kMaxReadSize = uint64_t{1} << 30;

// Raised when a file to read is larger than kMaxReadSize:
// "File <name> is larger than 1 GiB and was not read".
class FileTooLargeError : public Error {
 public:
  explicit FileTooLargeError(const std::string& name);
};

// Whole file as bytes, read once into one buffer. Only a regular file (or a
// link to one) is opened for reading: a pipe or a device would hang the
// program or read without end. Throws Error "Cannot open file <name>" when
// it cannot be read, FileTooLargeError when it is too large.
std::string ReadWholeFile(const std::string& name);
// Same, but returns false instead of throwing "Cannot open file ...";
// a file too large still throws FileTooLargeError. `out` is untouched on false.
bool TryReadWholeFile(const std::string& name, std::string& out);

// A file's bytes in a buffer that the read fills without clearing it first:
// for a big file that is only looked at, not changed.
class FileBytes {
 public:
  std::string_view View() const { return {data_.get(), size_}; }
  size_t size() const { return size_; }
  char* data() { return data_.get(); }
  // A bigger size keeps the bytes so far; the new ones are undefined.
  void resize(size_t size);
  void swap(FileBytes& other) noexcept;

 private:
  std::unique_ptr<char[]> data_;
  size_t size_ = 0;
  size_t capacity_ = 0;
};
bool TryReadWholeFile(const std::string& name, FileBytes& out);

// Reads `fd` from where it stands to its end into `out`, with room for
// `size_hint` bytes first; false with errno set on a read error.
bool ReadToEnd(int fd, size_t size_hint, std::string& out);

struct FileFacts {
  uint64_t size = 0;
  int64_t mtime = 0;   // seconds since the epoch
  unsigned mode = 0;   // type and permission bits as stat gives them
  int32_t mtime_nsec = 0;  // the nanoseconds after mtime
};

struct KeptLink;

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
  const Message& Reason() const { return reason_; }
  // The size when it was opened.
  uint64_t Size() const { return facts_.size; }
  // Size, time and mode when it was opened.
  const FileFacts& Facts() const { return facts_; }

 private:
  bool TakeOpened();  // checks the file just opened at fd_
  int fd_ = -1;
  FileFacts facts_;
  Message reason_;
};

// An open InputFile as a ByteSource, what a format's reader reads from.
class FileSource : public ByteSource {
 public:
  explicit FileSource(InputFile& in) : in_(in) {}
  uint64_t Size() const override { return in_.Size(); }
  bool ReadAt(void* data, size_t size, uint64_t offset) override {
    return offset <= in_.Size() && size <= in_.Size() - offset &&
           in_.ReadAt(data, size, offset) == static_cast<int64_t>(size);
  }

 private:
  InputFile& in_;
};

// The facts of a regular file, links followed; false with `reason` set otherwise.
bool StatRegularFile(const std::string& path, FileFacts& facts, Message& reason);
// The same for `relative` beneath the folder open at `dirfd`, opened as
// OpenBeneath opens it.
bool StatRegularFileBeneath(int dirfd, const std::string& relative, FileFacts& facts, Message& reason);

// StatRegularFileBeneath for many names in a row, at a fraction of its cost:
// a file is looked at without being opened, through its folder, which stays
// open for the names after it in the same folder. A link, and whatever the
// quick look cannot tell, is opened as OpenBeneath opens it, so the facts and
// the reasons are the same. Not thread-safe; one object per thread.
class FilesBeneath {
 public:
  explicit FilesBeneath(int dirfd) : dirfd_(dirfd) {}
  ~FilesBeneath();
  FilesBeneath(const FilesBeneath&) = delete;
  FilesBeneath& operator=(const FilesBeneath&) = delete;
  bool Facts(const std::string& relative, FileFacts& facts, Message& reason);
  // The same, but a symbolic link is looked at as a writer that keeps links
  // stores it (KeepsLinkBeneath): true with `link` filled and the link's own
  // facts (the size its target's length), `is_link` set.
  bool FactsKeepingLinks(const std::string& relative, FileFacts& facts, bool& is_link, KeptLink& link,
                         Message& reason);

 private:
  // The folder of `relative` open (folder_fd_, or dirfd_ at the top) with
  // its last name; false where the quick look cannot be taken.
  bool FolderOf(const std::string& relative, int& folder, std::string& leaf);

  int dirfd_;
  // The top folder opened again for this object alone: threads that look
  // through one descriptor at once contend for its reference count.
  int top_fd_ = -1;
  std::string folder_;  // the folders open at folder_fd_
  int folder_fd_ = -1;
};

}  // namespace zq
