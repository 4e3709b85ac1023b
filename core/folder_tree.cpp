#include "core/folder_tree.h"

#include <algorithm>

#include "platform/names.h"

namespace zq {

namespace {

// The end of the run of names from `from` on whose folder starts with
// `prefix`, the first of them known to: a run is mostly short.
size_t EndOfRun(const NameArray& sorted, size_t from, size_t last, std::string_view prefix) {
  return PartitionFrom(sorted, from + 1, last, [prefix](const Name& name) { return name.folder().starts_with(prefix); });
}

}  // namespace

IndexRange NamesBelow(const NameArray& sorted, std::string_view folder) {
  const int count = static_cast<int>(sorted.size());
  if (folder.empty()) return {0, count};
  if (folder.back() != kSeparator) return {};
  // The folder with an empty file name comes after every name before its
  // run and before every name in it: no file name is empty.
  const auto first = std::lower_bound(sorted.begin(), sorted.end(), folder, [](const Name& name, std::string_view f) {
    return CompareNames(name.folder(), name.leaf(), f, {}) < 0;
  });
  const size_t at = static_cast<size_t>(first - sorted.begin());
  if (at == sorted.size() || !sorted[at].folder().starts_with(folder)) return {static_cast<int>(at), static_cast<int>(at)};
  return {static_cast<int>(at), static_cast<int>(EndOfRun(sorted, at, sorted.size(), folder))};
}

std::vector<FolderEntry> FolderRuns(const NameArray& sorted, std::string_view folder, IndexRange below) {
  std::vector<FolderEntry> entries;
  const auto last = static_cast<size_t>(below.last);
  for (size_t i = static_cast<size_t>(below.first); i < last;) {
    const Name name = sorted[i];
    const std::string_view path = name.folder();
    if (path.size() == folder.size()) {
      // Every name here lies below the folder: one as long is in it.
      size_t end = i + 1;
      while (end < last && sorted[end].folder().size() == folder.size()) ++end;
      entries.push_back({name.leaf(), false, {static_cast<int>(i), static_cast<int>(end)}});
      i = end;
      continue;
    }
    const size_t slash = path.find(kSeparator, folder.size());
    const size_t end = EndOfRun(sorted, i, last, path.substr(0, slash + 1));
    entries.push_back({path.substr(folder.size(), slash - folder.size()), true,
                       {static_cast<int>(i), static_cast<int>(end)}});
    i = end;
  }
  return entries;
}

std::vector<FolderEntry> FolderEntries(const NameArray& sorted, std::string_view folder) {
  std::vector<FolderEntry> entries;
  for (const FolderEntry& entry : FolderRuns(sorted, folder, NamesBelow(sorted, folder))) {
    if (entry.is_folder) {
      entries.push_back(entry);
      continue;
    }
    for (int i = entry.names.first; i < entry.names.last; ++i)
      entries.push_back({sorted[static_cast<size_t>(i)].leaf(), false, {i, i + 1}});
  }
  return entries;
}

}  // namespace zq
