#pragma once
// Shared by the project and settings files; not part of the library's interface.
#include "core/project.h"

namespace zq {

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
