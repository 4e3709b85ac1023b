#pragma once
// Shared by the project and settings files; not part of the library's interface.
#include <string>

#include "core/project.h"

namespace zq {

// The section of the values, and the value read for a missing path.
inline const std::string kMainForm = "MainForm";
inline const std::string kError = "ERROR";

class IniFile;

// ActiveIni names the store only while the operation runs, whatever way it ends.
class ActiveStore {
 public:
  ActiveStore(Project& project, IniFile& ini) : project_(project) { project_.ActiveIni = &ini; }
  ~ActiveStore() { project_.ActiveIni = nullptr; }
  ActiveStore(const ActiveStore&) = delete;
  ActiveStore& operator=(const ActiveStore&) = delete;

 private:
  Project& project_;
};

}  // namespace zq
