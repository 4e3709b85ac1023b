#pragma once
// Shared by the project and settings files; not part of the library's interface.
#include <sys/stat.h>

#include <string>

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

// A directory is not a store file; the store would read nothing from it.
inline bool StoreFileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

}  // namespace zq
