#pragma once
// Names stored in the project and settings files; not part of the library's interface.
#include <string>

namespace zq {

// The section of the values, and the value read for a missing path.
inline const std::string kMainForm = "MainForm";
inline const std::string kError = "ERROR";

}  // namespace zq
