// SaveProject and LoadProject against the plain file work they cannot avoid:
// (c) writing the same bytes with one write, fsync'd and renamed the same way;
// (d) reading them with one read and splitting them into lines with memchr.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/project.h"
#include "files/project_file.h"
#include "platform/fs.h"
#include "platform/read_file.h"
#include "util.h"

using namespace zq;

namespace {

// The same bytes, written the way a whole-file replacement must be written.
void WriteOnce(const std::string& path, const std::string& bytes) {
  const std::string tmp = path + ".tmp";
  int fd = ::open(tmp.c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || ::fsync(fd) != 0)
    std::abort();
  ::close(fd);
  if (::rename(tmp.c_str(), path.c_str()) != 0) std::abort();
}

std::vector<std::string> ReadLines(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) std::abort();
  const off_t size = ::lseek(fd, 0, SEEK_END);
  std::string bytes(static_cast<size_t>(size), '\0');
  if (::pread(fd, bytes.data(), bytes.size(), 0) != size) std::abort();
  ::close(fd);
  std::vector<std::string> lines;
  const char* p = bytes.data();
  const char* end = p + bytes.size();
  while (p < end) {
    const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
    const char* stop = nl ? nl : end;
    const char* line_end = (stop > p && stop[-1] == '\r') ? stop - 1 : stop;
    lines.emplace_back(p, line_end);
    p = nl ? nl + 1 : end;
  }
  return lines;
}

}  // namespace

int main() {
  const std::string dir = bench::ScratchDir("project");
  const std::string source = dir + "/source";
  if (Message reason; !MakeDirectories(source, DirMode::kShared, reason)) return 1;

  for (int count : {1000, 10000, 100000, 1000000}) {
    Project p;
    bench::FillProject(p, source, count);
    const int runs = count >= 1000000 ? 5 : count >= 100000 ? 9 : 21;
    const std::string file = dir + "/bench" + std::to_string(count) + ".qln";
    const std::string label = std::to_string(count) + " names";

    // (c) a save into a new file, then a save over the file the last run wrote.
    p.ProjectFile = file;
    SaveProject(p);
    const std::string bytes = ReadWholeFile(file);
    const std::string plain = dir + "/plain.qln";
    bench::Report("SaveProject, new file, " + label, bench::Alternate(runs,
                                                                       [&] {
                                                                         ::unlink(file.c_str());
                                                                         SaveProject(p);
                                                                       },
                                                                       [&] {
                                                                         ::unlink(plain.c_str());
                                                                         WriteOnce(plain, bytes);
                                                                       }));
    bench::Report("SaveProject, over its old file, " + label,
                  bench::Alternate(runs, [&] { SaveProject(p); }, [&] { WriteOnce(plain, bytes); }));

    // (d) the load of that file.
    Project q;
    q.ProjectFile = file;
    q.Unused.ApplyPath(source);
    size_t loaded = 0;
    size_t lines = 0;
    const auto load = bench::Alternate(
        runs,
        [&] {
          LoadProject(q);
          loaded = static_cast<size_t>(q.TrashList.Count() + q.Unused.Count());
          for (auto& l : q.Categories) loaded += static_cast<size_t>(l.Count());
        },
        [&] { lines = ReadLines(file).size(); });
    if (loaded != static_cast<size_t>(count) || lines < loaded) {
      std::fprintf(stderr, "loaded %zu of %d names\n", loaded, count);
      return 1;
    }
    bench::Report("LoadProject, " + label, load);
  }
  return 0;
}
