#include "core/sections.h"

#include "core/project.h"

namespace zq {

std::string ArchiveName(const Project& project, int category) {
  return project.DestPath + ArchiveFileName(project.Archives(), project.Appname, category);
}

std::string PackedArchiveName(const Project& project, int category) {
  return JoinPath(project.DestPath, ArchiveFileName(project.Archives(), project.Appname, category));
}

}  // namespace zq
