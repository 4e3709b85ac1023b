/*
 * Turns failures into messages: exceptions that carry translatable lines beside their English
 * text, errno values put into words, and texts fitted to a message box. ErrnoMessage sorts codes
 * into a few broad wordings, while SystemErrorMessage keeps the system's own words and recognises
 * the ones it has a pattern for.
 */
#include "platform/error.h"

#include <cerrno>
#include <cstring>

namespace zq {

Error::Error(Message message) : Error(std::vector<Message>{std::move(message)}) {}

// The base class is initialised first, so EnglishLines reads the lines before they are moved into
// lines_.
Error::Error(std::vector<Message> lines) : std::runtime_error(EnglishLines(lines)), lines_(std::move(lines)) {
  // An empty list gets one empty message, because message() calls front() and needs a line to
  // return.
  if (lines_.empty()) lines_.emplace_back();
}

IoError::IoError(int code) : Error(ErrnoMessage(code)), code_(code) {}

std::string ErrorBoxText(const std::string& message) {
  std::string text = message;
  // The cast makes bytes of a UTF-8 letter compare as 128 and up, so a text ending in an accented
  // letter gets its full stop too.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  return text;
}

// With 200 characters kept at each end, 500 ASCII characters give head 200 and tail 300, so 403
// remain. At exactly 400, tail meets head and the text is returned whole.
std::string BoxMessage(const std::string& text) {
  auto starts_char = [&text](size_t i) { return (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80; };
  // Byte offset where the first `n` characters end, and where the last `n` begin.
  size_t head = 0, count = 0;
  while (head < text.size() && count <= kBoxMessageEnds) {
    // Stops on the first byte of character 201, so all bytes of the 200th are kept.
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

std::string SystemErrorText(int code) {
  char buf[256];
  // The GNU strerror_r, which returns the text rather than filling buf always.
  const char* text = ::strerror_r(code, buf, sizeof buf);
  return text ? text : "Unknown error " + std::to_string(code);
}

namespace {

// The pattern is held by reference and has to outlive the table.
struct SystemWords {
  int code;
  const MessagePattern& pattern;
};

const SystemWords kSystemWords[] = {
    {ENOENT, msg::kNoSuchFileOrDirectory},  {EACCES, msg::kPermissionDenied},
    {EPERM, msg::kOperationNotPermitted},   {EISDIR, msg::kIsADirectory},
    {ENOTDIR, msg::kNotADirectory},         {ELOOP, msg::kTooManySymbolicLinks},
    {ENAMETOOLONG, msg::kFileNameTooLong},  {ENOSPC, msg::kNoSpaceLeft},
    {EDQUOT, msg::kDiskQuotaExceeded},      {EROFS, msg::kReadOnlyFileSystem},
    {EEXIST, msg::kFileExists},             {EIO, msg::kInputOutputError},
    {EBADF, msg::kBadFileDescriptor},       {EINVAL, msg::kInvalidArgument},
    {EMFILE, msg::kTooManyOpenFiles},       {ENFILE, msg::kTooManyOpenFilesInSystem},
    {EXDEV, msg::kCrossDeviceLink},         {EBUSY, msg::kDeviceBusy},
    {ETXTBSY, msg::kTextFileBusy},          {EFBIG, msg::kFileTooLarge},
    {ENOMEM, msg::kOutOfMemory},            {ENXIO, msg::kNoSuchDeviceOrAddress},
    {ENODEV, msg::kNoSuchDevice},           {EAGAIN, msg::kTemporarilyUnavailable},
    {ESTALE, msg::kStaleFileHandle},        {ENOTEMPTY, msg::kDirectoryNotEmpty},
    {EMLINK, msg::kTooManyLinks},           {EOVERFLOW, msg::kValueTooLarge},
    {EINTR, msg::kInterruptedSystemCall},   {EOPNOTSUPP, msg::kNotSupported},
    {ENOSYS, msg::kNotImplemented},         {ENOTCONN, msg::kNotConnected},
};

}  // namespace

Message SystemErrorMessage(int code) {
  std::string text = SystemErrorText(code);
  // A C library that speaks the user's language already, or words of its
  // own: what it says stands, as the command line prints it.
  for (const SystemWords& w : kSystemWords)
    if (w.code == code && text == w.pattern.english()) return Message(w.pattern);
  return Message(msg::kVerbatim, std::move(text));
}

}  // namespace zq
