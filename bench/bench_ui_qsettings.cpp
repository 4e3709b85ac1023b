// For information: LoadProject against QSettings reading the same project
// file in INI format (every group, every key, every value as text).
#include <sys/stat.h>

#include <QCoreApplication>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "core/project.h"
#include "files/project_file.h"
#include "platform/textfile.h"
#include "util.h"

using namespace zq;

namespace {

// QSettings keeps parsed files in a process-wide cache keyed by path, so
// every timed read gets a copy under a name it has not seen.
double QSettingsRead(const std::string& dir, const std::string& bytes, int i, size_t& values) {
  const std::string copy = dir + "/copy" + std::to_string(i) + ".ini";
  ReplaceFile(copy, bytes);
  const auto t0 = std::chrono::steady_clock::now();
  {
    QSettings settings(QString::fromStdString(copy), QSettings::IniFormat);
    values = 0;
    for (const QString& group : settings.childGroups()) {
      settings.beginGroup(group);
      for (const QString& key : settings.childKeys()) {
        if (!settings.value(key).toString().isNull()) ++values;
      }
      settings.endGroup();
    }
  }
  const auto t1 = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(t1 - t0).count();
}

double MedianOf(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const std::string dir = bench::ScratchDir("qsettings");
  const std::string source = dir + "/source";
  if (::mkdir(source.c_str(), 0755) != 0) return 1;

  for (int count : {1000, 10000, 100000}) {
    Project p;
    bench::FillProject(p, source, count);
    p.ProjectFile = dir + "/bench" + std::to_string(count) + ".qln";
    SaveProject(p);
    const std::string bytes = ReadWholeFile(p.ProjectFile);
    const int runs = count >= 100000 ? 5 : 15;  // odd: one median

    Project q;
    q.ProjectFile = p.ProjectFile;
    q.Unused.ApplyPath(source);
    size_t values = 0;
    std::vector<double> ours, theirs;
    for (int i = 0; i < runs; ++i) {
      ours.push_back(bench::Time([&] { LoadProject(q); }));
      theirs.push_back(QSettingsRead(dir, bytes, i, values));
    }
    const double load = MedianOf(ours), qsettings = MedianOf(theirs);
    // Four "MainForm" values besides the names.
    if (values != static_cast<size_t>(count) + 4) {
      std::fprintf(stderr, "QSettings read %zu values, expected %d\n", values, count + 4);
      return 1;
    }
    bench::Report("LoadProject against QSettings (INI) reading the file, " + std::to_string(count) +
                      " names (information)",
                  load, qsettings);
  }
  return 0;
}
