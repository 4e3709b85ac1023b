#pragma once
// The failure of an output named after an application name that makes no file name.
#include <string>

#include "platform/replace_file.h"

namespace zq {

// The window's "Cannot create file <name>", and what was wrong.
inline FileWriteError AppnameFileError(const std::string& file_name) {
  return FileWriteError(FileWriteError::kCreate, Message(msg::kCannotCreateFile, file_name),
                        FullPathForMessage(file_name), Message(msg::kAppnameMakesNoFileName));
}

}  // namespace zq
