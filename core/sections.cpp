/*
 * Builds archive paths from DestPath and ArchiveFileName: ArchiveName appends directly, so "out"
 * and "a.zip" give "outa.zip", while PackedArchiveName uses JoinPath.
 */
#include "core/sections.h"

#include "core/project.h"

namespace zq {

std::string ArchiveName(const Project& project, int category) {
  return project.DestPath + ArchiveFileName(project.Archives(), project.Appname, category);
}

std::string PackedArchiveName(const Project& project, int category, ArchiveFormat format) {
  return JoinPath(project.DestPath, ArchiveFileName(project.Archives(), project.Appname, category, format));
}

}  // namespace zq
