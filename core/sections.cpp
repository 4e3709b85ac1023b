#include "core/sections.h"

#include "core/project.h"

namespace zq {

std::string ArchiveName(const Project& project, int category) {
  return project.DestPath + project.Appname + kArchiveSections[category].suffix;
}

std::string PackedArchiveName(const Project& project, int category) {
  return JoinPath(project.DestPath, project.Appname + kArchiveSections[category].suffix);
}

}  // namespace zq
