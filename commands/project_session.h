#pragma once
// What the window keeps about the open project beside the Project state: the
// file it belongs to, whether it changed since it was last started, opened
// or saved, and the projects opened or saved lately.
#include <array>
#include <string>

#include "core/project.h"
#include "files/recent_projects.h"

namespace zq {

class ProjectSession {
 public:
  // From here on the project counts as unchanged; `file` is the file it
  // belongs to now ("" after New, which starts a project of no file).
  void MarkUnchanged(const Project& project, const std::string& file);
  // A list or a value that the project file keeps has changed since
  // MarkUnchanged. A change undone still counts.
  bool Modified(const Project& project) const;
  const std::string& File() const { return file_; }
  // How the question before a loss names the project: its file's name;
  // without a file the application name, "newfile" when there is none.
  std::string Name(const Project& project) const;

  RecentProjects Recent;

 private:
  struct Stamp {
    std::array<unsigned, kCategoryCount + 2> changes{};
    std::string appname, zip_path, dest_path, source_path;
    bool subdirectories = false;
    unsigned rules = 0;
    ArchiveSettings archives;
    bool operator==(const Stamp&) const = default;
  };
  static Stamp StampOf(const Project& project);

  Stamp unchanged_;
  std::string file_;
};

}  // namespace zq
