#pragma once
// The failure of an output named after an application name that makes no file name.
#include <string>

#include "platform/replace_file.h"

namespace zq {

// The window's "Cannot create file <name>", and what was wrong.
inline FileWriteError AppnameFileError(const std::string& file_name) {
  return FileWriteError(FileWriteError::kCreate, "Cannot create file " + file_name, FullPathForMessage(file_name),
                        "the application name holds \"/\", \"\\\" or a control character");
}

}  // namespace zq
