// For information: LoadProject against QSettings reading the same project
// file in INI format (every group, every key, every value as text).
#include <sys/stat.h>

#include <QCoreApplication>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/project.h"
#include "files/project_file.h"
#include "platform/fs.h"
#include "platform/read_file.h"
#include "platform/replace_file.h"
#include "util.h"

using namespace zq;

namespace {

// QSettings keeps parsed files in a process-wide cache keyed by path, so
// every timed read gets a copy, written untimed, under a name it has not seen.
size_t QSettingsRead(const std::string& copy) {
  size_t values = 0;
  QSettings settings(QString::fromStdString(copy), QSettings::IniFormat);
  for (const QString& group : settings.childGroups()) {
    settings.beginGroup(group);
    for (const QString& key : settings.childKeys()) {
      if (!settings.value(key).toString().isNull()) ++values;
    }
    settings.endGroup();
  }
  return values;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const std::string dir = bench::ScratchDir("qsettings");
  const std::string source = dir + "/source";
  if (Message reason; !MakeDirectories(source, DirMode::kShared, reason)) return 1;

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
    int copies = 0;
    std::string copy;
    const auto times = bench::Alternate(runs, {{}, [&] { LoadProject(q); }},
                                        {[&] {
                                           copy = dir + "/copy" + std::to_string(copies++) + ".ini";
                                           ReplaceFile(copy, bytes);
                                         },
                                         [&] { values = QSettingsRead(copy); }});
    // Four "MainForm" values besides the names.
    if (values != static_cast<size_t>(count) + 4) {
      std::fprintf(stderr, "QSettings read %zu values, expected %d\n", values, count + 4);
      return 1;
    }
    bench::Report("LoadProject against QSettings (INI) reading the file, " + std::to_string(count) +
                      " names (information)",
                  times);
  }
  return 0;
}
