/*
 * Detects changes by comparing stamps: MarkUnchanged stores one of the project's change counters
 * and settings, and Modified takes a fresh one and compares them whole.
 */
#include "commands/project_session.h"

#include "platform/names.h"

namespace zq {

ProjectSession::Stamp ProjectSession::StampOf(const Project& project) {
  Stamp stamp;
  for (int i = 0; i < kCategoryCount; ++i) stamp.changes[static_cast<size_t>(i)] = project.Categories[static_cast<size_t>(i)].Changes();
  // The two slots after the categories: the trash, then the unused list.
  stamp.changes[kCategoryCount] = project.TrashList.Changes();
  stamp.changes[kCategoryCount + 1] = project.Unused.Changes();
  // Settings are compared by value, so an Appname typed back matches again. PackThreads is not
  // stamped: changing it alone leaves the project unmodified.
  stamp.appname = project.Appname;
  stamp.zip_path = project.ZIPPath;
  stamp.dest_path = project.DestPath;
  stamp.source_path = project.SourcePath;
  stamp.subdirectories = project.Subdirectories();
  stamp.rules = project.RulesChanges();
  stamp.archives = project.Archives();
  return stamp;
}

void ProjectSession::MarkUnchanged(const Project& project, const std::string& file) {
  unchanged_ = StampOf(project);
  file_ = file;
}

bool ProjectSession::Modified(const Project& project) const { return !(StampOf(project) == unchanged_); }

std::string ProjectSession::Name(const Project& project) const {
  if (!file_.empty()) return BareName(file_);
  return project.Appname.empty() ? "newfile" : project.Appname;
}

}  // namespace zq
