#include "commands/caption.h"

#include "platform/names.h"

namespace zq {

void ShowCaption(Project& project, const std::string& text) { project.SetCaption(project.TitleText + " - " + text); }

std::string ShortenPath(const std::string& path, int max_width, const TextMeasure& measure) {
  const std::string name = BareName(path);
  std::string dir = DirPart(path);
  std::string result = path;
  static const std::string kElided = std::string("...") + kSeparator;            // ".../"
  static const std::string kRootElided = std::string(1, kSeparator) + kElided;  // "/.../"

  while (!dir.empty() && measure.Width(result) > max_width) {
    if (dir == kRootElided) {
      dir = kElided;
    } else if (dir.size() == 1 && dir[0] == kSeparator) {
      dir.clear();
    } else {
      const bool rooted = dir[0] == kSeparator;
      if (rooted) dir.erase(0, 1);
      // Only an elision made by an earlier round is dropped here: on this system
      // a directory whose name begins with "." is an ordinary (hidden) directory.
      if (dir.compare(0, kElided.size(), kElided) == 0) dir.erase(0, kElided.size());
      const size_t sep = dir.find(kSeparator);
      if (sep != std::string::npos) {
        dir = kElided + dir.substr(sep + 1);
      } else {
        dir.clear();
      }
      if (rooted) dir.insert(dir.begin(), kSeparator);
    }
    result = dir + name;
  }
  return result;
}

}  // namespace zq
