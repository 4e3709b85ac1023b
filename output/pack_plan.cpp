/*
 * Divides one archive's names into tasks for the compressing threads, in list order. Files up to
 * `piece_size` are gathered into runs, and a larger one becomes a task per piece. A problem with
 * any name refuses the whole plan.
 */
#include "output/pack_plan.h"

#include <algorithm>
#include <limits>

#include "platform/message_patterns.h"
#include "platform/names.h"
#include "zip/zip_writer.h"

namespace zq {

namespace {

// Tasks name their files by 32-bit indexes and pieces.
constexpr uint64_t kMaxCount = std::numeric_limits<uint32_t>::max();

// One entry per name: a name twice would give two entries that unpack to one file.
const std::string* FirstListedTwice(const std::vector<std::string>& names) {
  // Indexes are sorted instead of the names, whose order is the archive's. Equal names then stand
  // side by side, so comparing neighbours finds them.
  std::vector<uint32_t> order(names.size());
  for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  if (!std::is_sorted(names.begin(), names.end()))
    std::sort(order.begin(), order.end(), [&](uint32_t x, uint32_t y) { return names[x] < names[y]; });
  for (size_t i = 1; i < order.size(); ++i)
    if (names[order[i]] == names[order[i - 1]]) return &names[order[i]];
  return nullptr;
}

}  // namespace

PackPlan PlanArchive(const std::vector<std::string>& names, const FilesLookedAt& looked, const std::string& archive,
                     const std::string& source_dir, size_t piece_size, size_t root_size) {
  PackPlan plan;
  auto refuse = [&](Message failure) {
    // A refused plan has no tasks, though `bytes` may hold the sum so far.
    plan.tasks.clear();
    plan.failure = std::move(failure);
    return plan;
  };
  if (names.size() >= kMaxCount) return refuse(Message(msg::kCannotMake, archive, Message(msg::kTooManyFiles)));
  if (const std::string* twice = FirstListedTwice(names))
    return refuse(Message(msg::kCannotMake, archive, Message(msg::kListedTwice, *twice)));
  PackTask run;
  auto close_run = [&] {
    if (run.count > 0) plan.tasks.push_back(run);
    run = PackTask{};
  };
  for (uint32_t i = 0; i < names.size(); ++i) {
    // The name's own size is tested first, so the subtraction cannot wrap below zero.
    if (names[i].size() > zip::kMaxNameSize || root_size > zip::kMaxNameSize - names[i].size())
      return refuse(Message(msg::kCannotMake, archive, Message(msg::kNameTooLong)));
    // Fewer sizes than names means that the looking stopped at this file, and `failure` says why.
    if (i >= looked.sizes.size())
      return refuse(Message(msg::kCannotReadFile, JoinPath(source_dir, names[i]), looked.failure));
    const uint64_t size = looked.sizes[i];
    plan.bytes += size;
    if (size > piece_size) {
      // The open run holds earlier names, so it goes in before the pieces to keep the tasks in
      // order.
      close_run();
      // Rounded up: 2,500,000 bytes in pieces of 1,048,576 make 3.
      const uint64_t pieces = (size + piece_size - 1) / piece_size;
      if (pieces >= kMaxCount)
        return refuse(
            Message(msg::kCannotMake, archive, Message(msg::kTooLargeToPack, JoinPath(source_dir, names[i]))));
      for (uint32_t k = 0; k < pieces; ++k) plan.tasks.push_back(PackTask{i, 0, k, static_cast<uint32_t>(pieces), size});
      continue;
    }
    // A run of 1,000,000 bytes is closed before a file of 100,000 would take it past 1,048,576.
    // The count limit ends runs of empty files, which the bytes never would.
    if (run.count == kRunFiles || run.bytes + size > piece_size) close_run();
    if (run.count == 0) run.first = i;
    ++run.count;
    run.bytes += size;
  }
  close_run();
  plan.files = names.size();
  return plan;
}

}  // namespace zq
