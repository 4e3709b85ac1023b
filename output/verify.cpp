/*
 * Compares the zips and tarballs of a job with the files they are meant to hold and collects the
 * discrepancies as findings. VerifyArchives first reads the directories of the zips on the calling
 * thread, matches entries to list names and reserves a place for the result of each match. Threads
 * then share the work: whole tarballs first, then single zip entries, which each thread's own
 * Reader compares. An archive has its own vector of findings and a zip check its own element in
 * it, so results are stored without a lock. Once the threads are joined, places still without a
 * reason are dropped and the rest are joined in the order of sets and categories.
 */
#include "output/verify.h"

#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

#include "output/job_files.h"
#include "platform/byte_source.h"
#include "platform/error.h"
#include "platform/fs.h"
#include "platform/memory.h"
#include "platform/message_patterns.h"
#include "platform/names.h"
#include "platform/read_file.h"
#include "zip/deflate_join.h"
#include "zip/tar_reader.h"
#include "zip/zip_reader.h"
#include "zip/zip_writer.h"

namespace zq {

namespace {

constexpr size_t kChunk = size_t{1} << 18;  // read, unpacked and compared at a time
// Covers the file type, the nine permission bits and setuid, setgid and sticky, so a link stored
// as a regular file counts as a difference in mode.
constexpr unsigned kTypeAndPermissions = S_IFMT | 07777;

// Checks and name maps point into `entries`, so neither the object may move nor the vector change
// once matching has begun; VerifyArchives therefore keeps each one behind a unique_ptr.
struct ArchiveRead {
  int category = 0;
  size_t slot = 0;  // where its findings go
  std::string path;
  std::vector<zip::CentralEntry> entries;
};

// One entry to read back against the file of one name.
struct Check {
  // All three pointers are borrowed: the first two from VerifyArchives' `archives`, the name from
  // the job's list.
  const ArchiveRead* archive;
  const zip::CentralEntry* entry;
  const std::string* name;
  size_t order;  // where its finding goes among the archive's
};

// zlib allocates its state apart from the z_stream, so inflateEnd has to release that before the
// struct itself goes.
struct InflateFree {
  void operator()(z_stream* z) const {
    inflateEnd(z);
    delete z;
  }
};

// What a thread keeps from entry to entry.
class Reader {
 public:
  // Each thread builds its own, because the buffers, the zlib stream and the open archives are
  // reused between entries without locking.
  Reader(const PackJob& job, int source_fd) : job_(job), files_(source_fd), source_fd_(source_fd) {}

  // Why the entry is not the file; empty when it is.
  Message Compare(const Check& check) {
    const zip::CentralEntry& e = *check.entry;
    const std::string& name = *check.name;
    const std::string path = JoinPath(job_.source_dir, name);
    FileFacts facts;
    Message reason;
    bool is_link = false;
    KeptLink link;
    if (!LookAtFile(job_, files_, name, facts, is_link, link, reason)) return Message(msg::kCannotReadFile, path, reason);
    // Mode and size are compared before the archive is opened, so an entry that differs in either
    // costs no unpacking.
    if ((e.mode & kTypeAndPermissions) != (facts.mode & kTypeAndPermissions)) return Message(msg::kModeDiffers);
    if (e.size != facts.size) return Message(msg::kSizeDiffers);
    InputFile* archive = Archive(*check.archive);
    if (!archive) return Message(msg::kEntryUnreadable);
    FileSource source(*archive);
    uint64_t start;
    // In a zip, a local header with name and extra fields of its own length stands before the
    // data, so the central directory alone does not give the data's position.
    if (!zip::DataStart(source, e, start)) return Message(msg::kEntryUnreadable);
    InputFile file;
    if (!is_link && !file.OpenBeneath(source_fd_, name)) return Message(msg::kCannotReadFile, path, file.Reason());
    // Checked again on the opened file, which may have changed since LookAtFile saw it.
    if (!is_link && file.Size() != e.size) return Message(msg::kSizeDiffers);
    // The file's bytes, a chunk at a time; a link's are its target.
    uint64_t compared = 0;
    uint32_t crc = 0;
    bool same = true;
    // Takes the next unpacked piece, in order. It refuses data beyond the declared size, which
    // stops a stream that unpacks to more than its entry says. After the first difference it no
    // longer reads the file but keeps adding to the CRC, since the verdict below needs the CRC of
    // the whole entry.
    auto take = [&](const char* data, size_t size) -> bool {
      if (compared + size > e.size) return false;
      crc = zip::Crc32(crc, data, size);
      if (same) {
        if (is_link) {
          same = link.target.compare(compared, size, data, size) == 0;
        } else {
          if (!theirs_.data()) theirs_ = PageBuffer(kChunk);
          for (size_t done = 0; same && done < size;) {
            const size_t n = std::min(kChunk, size - done);
            // A short read counts as a difference: the file must deliver exactly as many bytes as
            // the archive did.
            same = file.ReadAt(theirs_.data(), n, compared + done) == static_cast<int64_t>(n) &&
                   std::memcmp(theirs_.data(), data + done, n) == 0;
            done += n;
          }
        }
      }
      compared += size;
      return true;
    };
    // Bit 0 of the flags marks an encrypted entry; such an entry ends as unreadable whatever its
    // method.
    if (e.method == zip::kMethodStored && (e.flags & 1) == 0) {
      if (e.compressed != e.size) return Message(msg::kEntryUnreadable);
      if (!input_.data()) input_ = PageBuffer(kChunk);
      for (uint64_t at = 0; at < e.compressed;) {
        const size_t n = static_cast<size_t>(std::min<uint64_t>(kChunk, e.compressed - at));
        if (!source.ReadAt(input_.data(), n, start + at)) return Message(msg::kEntryUnreadable);
        // The result can be ignored: compressed and plain size are equal here, so the pieces never
        // add up to more than e.size.
        take(input_.data(), n);
        at += n;
      }
    } else if (e.method == zip::kMethodDeflated && (e.flags & 1) == 0) {
      if (!Inflate(source, start, e.compressed, take)) return Message(msg::kEntryUnreadable);
    } else {
      return Message(msg::kEntryUnreadable);
    }
    // The archive's own consistency is judged before the comparison, so damaged data is reported
    // as damaged and not merely as different from the file. An entry declared as 10 bytes that
    // unpacks to 8 ends here too.
    if (compared != e.size || crc != e.crc) return Message(msg::kDataNotItsCrc);
    if (!same) return Message(msg::kBytesDiffer);
    return {};
  }

 private:
  // The archive, opened by this thread at its first entry; null when it cannot be.
  InputFile* Archive(const ArchiveRead& archive) {
    // The object stays in place even when opening fails, and opened_ remembers the failure, so
    // later entries get null at once without another attempt.
    std::unique_ptr<InputFile>& in = archives_[archive.category];
    if (!in) {
      in = std::make_unique<InputFile>();
      if (!in->Open(archive.path)) opened_[archive.category] = false;
    }
    return opened_[archive.category] ? in.get() : nullptr;
  }

  // Unpacks the raw deflate stream at `start`, `size` bytes, handing each
  // piece to `take`; false when it is no whole stream of those bytes.
  template <class Take>
  bool Inflate(ByteSource& source, uint64_t start, uint64_t size, Take& take) {
    if (!z_) {
      z_.reset(new z_stream{});
      // Negative window bits tell zlib to expect raw deflate data, as zips store it, without a
      // zlib header or checksum.
      if (inflateInit2(z_.get(), -MAX_WBITS) != Z_OK) {
        z_.reset();
        throw std::bad_alloc();
      }
    } else if (inflateReset(z_.get()) != Z_OK) {
      return false;
    }
    if (!input_.data()) input_ = PageBuffer(kChunk);
    if (!output_.data()) output_ = PageBuffer(kChunk);
    z_stream& z = *z_;
    uint64_t read = 0;
    int status = Z_OK;
    while (status != Z_STREAM_END) {
      if (z.avail_in == 0) {
        if (read == size) return false;  // cut short
        const size_t n = static_cast<size_t>(std::min<uint64_t>(kChunk, size - read));
        if (!source.ReadAt(input_.data(), n, start + read)) return false;
        read += n;
        z.next_in = reinterpret_cast<Bytef*>(input_.data());
        z.avail_in = static_cast<uInt>(n);
      }
      z.next_out = reinterpret_cast<Bytef*>(output_.data());
      z.avail_out = static_cast<uInt>(kChunk);
      status = inflate(&z, Z_NO_FLUSH);
      if (status != Z_OK && status != Z_STREAM_END) return false;
      if (!take(output_.data(), kChunk - z.avail_out)) return false;
    }
    // The stream's end must coincide with the end of the entry's data. Bytes left over, whether in
    // the input buffer or not yet read, make the entry unreadable.
    return z.avail_in == 0 && read == size;
  }

  const PackJob& job_;
  FilesBeneath files_;
  int source_fd_;
  std::unique_ptr<InputFile> archives_[kCategoryCount];
  // True until an Open fails, so a category that was never tried is not taken for a failed one.
  bool opened_[kCategoryCount] = {true, true, true, true};
  std::unique_ptr<z_stream, InflateFree> z_;
  PageBuffer input_, output_, theirs_;
};

// Opens the archive at `path`; false with the finding for one that is not
// there or cannot be opened.
bool OpenArchive(InputFile& in, const std::string& path, VerifyFinding& finding) {
  if (in.Open(path)) return true;
  // Missing includes a dangling link and a path that runs through a file, since PathMissing
  // follows links and accepts ENOTDIR. Anything else that fails to open keeps the system's reason.
  const bool missing = PathMissing(path);
  finding.kind = missing ? VerifyFinding::kNoArchive : VerifyFinding::kUnreadable;
  if (!missing) finding.reason = in.Reason();
  return false;
}

// The folder every entry of category `c` stands in, with its "/"; "" for none.
std::string RootPrefix(const PackJob& job, int c) {
  // A root of "app" gives "app/". With no root the prefix is empty, and every entry name then
  // passes the prefix tests.
  const std::string& root = job.roots[static_cast<size_t>(c)];
  return root.empty() ? std::string() : root + "/";
}

// Reads the end records and the central directory of one archive; false
// with the finding for an archive that cannot be read.
bool ReadArchive(ArchiveRead& archive, VerifyFinding& finding) {
  // This handle closes on return; the threads open the archive again for themselves, so no handle
  // is shared.
  InputFile in;
  if (!OpenArchive(in, archive.path, finding)) return false;
  FileSource source(in);
  zip::Directory dir;
  std::string central;
  // Set ahead for both failures below. After a success the caller uses only the finding's archive
  // name, so the kind left here does no harm.
  finding.kind = VerifyFinding::kUnreadable;
  if (!zip::ReadDirectory(source, dir)) {
    finding.reason = Message(msg::kNoEndRecord);
    return false;
  }
  if (!zip::ReadCentralBytes(source, dir, central) || !zip::ParseCentral(central, dir, archive.entries)) {
    finding.reason = Message(msg::kCentralDirectoryUnreadable);
    return false;
  }
  return true;
}

// A tarball to read back: its entries in one pass, against the files.
struct TarballRead {
  // `category` and `slot` are set before the threads start; the thread that takes the tarball then
  // writes `entries` and `read`, which are added up only after the join.
  int category = 0;
  size_t slot = 0;
  std::string archive;  // as the job names it
  uint64_t entries = 0;
  bool read = false;  // it could be opened as an archive
};

// Goes through the tarball once from front to back, looking up each entry as it comes, so the
// results are kept per name and put into list order at the end. `mine` belongs to this tarball
// alone.
void VerifyTarball(const PackJob& job, int source_fd, TarballRead& t, std::vector<VerifyFinding>& mine,
                   const std::atomic<bool>* cancel) {
  const std::string path = JobPath(job, t.archive);
  InputFile in;
  // kMissing is only a starting value; OpenArchive replaces the kind whenever it fails.
  if (VerifyFinding finding{VerifyFinding::kMissing, t.category, t.archive, {}, {}}; !OpenArchive(in, path, finding)) {
    mine.push_back(std::move(finding));
    return;
  }
  FileSource source(in);
  zip::TarReader reader(source);
  if (reader.Failed()) {
    mine.push_back({VerifyFinding::kUnreadable, t.category, t.archive, {}, Message(msg::kTarStreamUnreadable)});
    return;
  }
  t.read = true;
  const std::vector<std::string>& names = job.names[static_cast<size_t>(t.category)];
  const std::string prefix = RootPrefix(job, t.category);
  std::unordered_map<std::string_view, size_t> by_name;  // the first of a name listed twice
  by_name.reserve(names.size());
  for (size_t i = 0; i < names.size(); ++i) by_name.emplace(names[i], i);
  // Per name: not found yet, or its finding (empty when the entry is its file).
  std::vector<std::optional<Message>> seen(names.size());
  std::vector<std::string> extra;
  FilesBeneath files(source_fd);
  PageBuffer ours(kChunk), theirs(kChunk);
  zip::TarRead e;
  while (reader.Next(e)) {
    // Leaves without reporting anything per name, because names not reached yet would otherwise
    // look missing.
    if (cancel && cancel->load(std::memory_order_relaxed)) return;
    ++t.entries;
    const std::string_view stored = e.name;
    // With the prefix "app/", the entry "app/bin/x" is looked up as "bin/x", while "other/x" is
    // extra under its full name.
    const bool inside = stored.substr(0, prefix.size()) == prefix;
    const auto it = inside ? by_name.find(stored.substr(prefix.size())) : by_name.end();
    // A second entry for a name already seen is extra as well; the first one decides the name's
    // result.
    if (it == by_name.end() || seen[it->second]) {
      extra.emplace_back(inside ? stored.substr(prefix.size()) : stored);
      continue;
    }
    const std::string& name = names[it->second];
    const std::string file_path = JoinPath(job.source_dir, name);
    // From here on the name counts as found. The reason starts empty, which means equal, and is
    // filled in by whichever test fails first.
    Message& reason = seen[it->second].emplace();
    FileFacts facts;
    Message why;
    bool is_link = false;
    KeptLink link;
    if (!LookAtFile(job, files, name, facts, is_link, link, why)) {
      reason = Message(msg::kCannotReadFile, file_path, why);
      continue;
    }
    if ((e.mode & kTypeAndPermissions) != (facts.mode & kTypeAndPermissions)) {
      reason = Message(msg::kModeDiffers);
      continue;
    }
    if (is_link) {
      // A link is settled by its target alone; no file is opened and no data is read for it.
      if (e.target != link.target) reason = Message(msg::kBytesDiffer);
      continue;
    }
    if (e.size != facts.size) {
      reason = Message(msg::kSizeDiffers);
      continue;
    }
    InputFile file;
    if (!file.OpenBeneath(source_fd, name)) {
      reason = Message(msg::kCannotReadFile, file_path, file.Reason());
      continue;
    }
    uint64_t compared = 0;
    bool same = file.Size() == e.size;
    for (;;) {
      const int64_t n = reader.Read(ours.data(), kChunk);
      if (n <= 0) break;
      const size_t size = static_cast<size_t>(n);
      // Once `same` is false the file is left alone, but the loop still reads the entry to its
      // end, so a stream that breaks there is noticed.
      same = same && compared + size <= e.size && file.ReadAt(theirs.data(), size, compared) == n &&
             std::memcmp(ours.data(), theirs.data(), size) == 0;
      compared += size;
    }
    // Skips the verdict on this entry: a broken stream says nothing about the file.
    if (reader.Failed()) break;
    if (!same || compared != e.size) reason = Message(msg::kBytesDiffer);
  }
  // One finding stands for the whole tarball and the results per name are given up, since
  // everything behind the break would appear missing.
  if (reader.Failed()) {
    mine.push_back({VerifyFinding::kUnreadable, t.category, t.archive, {}, Message(msg::kTarStreamUnreadable)});
    return;
  }
  for (size_t i = 0; i < names.size(); ++i) {
    // For the list a, b, a the map holds index 0 for a, so index 2 is passed over and a is
    // reported at most once.
    if (by_name.find(names[i])->second != i) continue;  // a name listed twice finds it once
    if (!seen[i])
      mine.push_back({VerifyFinding::kMissing, t.category, t.archive, names[i], {}});
    else if (!seen[i]->empty())
      mine.push_back({VerifyFinding::kDifferent, t.category, t.archive, names[i], std::move(*seen[i])});
  }
  for (std::string& name : extra) mine.push_back({VerifyFinding::kExtra, t.category, t.archive, std::move(name), {}});
}

}  // namespace

VerifyResult VerifyArchives(const PackJob& job, const std::atomic<bool>* cancel) {
  VerifyResult result;
  std::vector<std::unique_ptr<ArchiveRead>> archives;
  // Per archive: its findings in order, those of the names' checks filled in by the threads.
  const std::vector<ArchiveSet> sets = ArchiveSets(job);
  // Sized before any thread starts and never resized, so threads can work in different slots at
  // once. With four categories, category 2 of set 1 has slot 1 * 4 + 2 = 6.
  std::vector<std::vector<VerifyFinding>> found(sets.size() * kCategoryCount);
  std::vector<Check> checks;
  std::vector<TarballRead> tarballs;
  for (size_t k = 0; k < sets.size(); ++k)
  for (int c = 0; c < kCategoryCount; ++c) {
    const std::vector<std::string>& names = job.names[static_cast<size_t>(c)];
    if (names.empty()) continue;
    const size_t slot = k * kCategoryCount + static_cast<size_t>(c);
    const std::string& archive_name = (*sets[k].archives)[static_cast<size_t>(c)];
    if (sets[k].format != ArchiveFormat::kZip) {
      tarballs.push_back({c, slot, archive_name});
      continue;
    }
    auto archive = std::make_unique<ArchiveRead>();
    archive->category = c;
    archive->slot = slot;
    archive->path = JobPath(job, archive_name);
    VerifyFinding finding{VerifyFinding::kMissing, c, archive_name, {}, {}};
    if (!ReadArchive(*archive, finding)) {
      found[slot].push_back(std::move(finding));
      continue;
    }
    ++result.archives;
    result.entries += archive->entries.size();
    // The entries by their names in the list: inside the root folder, each once.
    const std::string prefix = RootPrefix(job, c);
    std::unordered_map<std::string_view, const zip::CentralEntry*> by_name;
    std::vector<const zip::CentralEntry*> extra;
    by_name.reserve(archive->entries.size());
    for (const zip::CentralEntry& e : archive->entries) {
      const std::string_view name = e.name;
      // The first entry of a name inside the root folder is kept for matching. A repeated one
      // fails to emplace and is extra, as is one outside the folder.
      if (name.substr(0, prefix.size()) != prefix || !by_name.emplace(name.substr(prefix.size()), &e).second)
        extra.push_back(&e);
    }
    std::vector<VerifyFinding>& mine = found[slot];
    for (const std::string& name : names) {
      const auto it = by_name.find(name);
      if (it == by_name.end()) {
        mine.push_back({VerifyFinding::kMissing, c, finding.archive, name, {}});
        continue;
      }
      // mine.size() is the index of the finding pushed next, so this has to come before the push.
      // Later pushes only append, which keeps the index right.
      checks.push_back({archive.get(), it->second, &name, mine.size()});
      // A reserved place: it holds the position in list order, and its empty reason is filled in
      // only if the comparison finds something.
      mine.push_back({VerifyFinding::kDifferent, c, finding.archive, name, {}});
      by_name.erase(it);  // a name listed twice finds it once
    }
    // What was never named is extra, in the archive's order, named as the
    // list would name it where it stands in the root folder.
    for (const auto& [name, e] : by_name) extra.push_back(e);
    // The map yields its entries in no fixed order. All the pointers lead into one vector, so
    // sorting them by address restores the archive's order.
    std::sort(extra.begin(), extra.end());
    extra.erase(std::unique(extra.begin(), extra.end()), extra.end());
    for (const zip::CentralEntry* e : extra) {
      const std::string_view name = e->name;
      mine.push_back({VerifyFinding::kExtra, c, finding.archive,
                      std::string(name.substr(0, prefix.size()) == prefix ? name.substr(prefix.size()) : name), {}});
    }
    archives.push_back(std::move(archive));
  }

  if (!checks.empty() || !tarballs.empty()) {
    const SourceFolder source(job.source_dir);
    if (source.fd < 0) throw Error(Message(msg::kCannotReadSourceFolder, job.source_dir, source.reason));
    const int source_fd = source.fd;
    // The largest first, so that no thread is left with one at the end.
    std::vector<size_t> order(checks.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return checks[a].entry->compressed > checks[b].entry->compressed; });
    std::atomic<size_t> next{0}, next_tarball{0};
    std::mutex mutex;
    std::exception_ptr failure;
    const size_t cores = static_cast<size_t>(JobThreads(job));
    // Never more threads than tasks: 8 cores with 2 checks and 1 tarball give 3, which is this
    // thread and two more.
    const size_t count = std::max<size_t>(1, std::min(cores, checks.size() + tarballs.size()));
    // Run by every thread, this one included. fetch_add gives each index to one thread only. An
    // exception must not leave a thread's function, as that would end the program, so the first is
    // kept for the caller and both counters are moved to the end to stop the others at their next
    // turn.
    auto work = [&] {
      try {
        // The tarballs first, each read through by one thread.
        for (size_t i; (i = next_tarball.fetch_add(1)) < tarballs.size();)
          VerifyTarball(job, source_fd, tarballs[i], found[tarballs[i].slot], cancel);
        Reader reader(job, source_fd);
        for (size_t i; (i = next.fetch_add(1)) < order.size();) {
          if (cancel && cancel->load(std::memory_order_relaxed)) return;
          const Check& check = checks[order[i]];
          Message reason = reader.Compare(check);
          // No other check writes this element, and the slot's vector no longer grows, so no lock
          // is needed.
          found[check.archive->slot][check.order].reason = std::move(reason);
        }
      } catch (...) {
        std::lock_guard lock(mutex);
        if (!failure) failure = std::current_exception();
        next = order.size();
        next_tarball = tarballs.size();
      }
    };
    {
      // The jthreads join when this block ends, so everything after it may read the results, the
      // counts and `failure` without locking.
      std::vector<std::jthread> threads;
      try {
        for (size_t i = 1; i < count; ++i) threads.emplace_back(work);
      } catch (const std::system_error&) {
        // Fewer threads: this one works too.
      }
      work();
    }
    if (failure) std::rethrow_exception(failure);
    // Checks that a cancel skipped keep their empty reason and are dropped below just like equal
    // files, so without this flag an interrupted run would pass for a complete one.
    result.cancelled = cancel && cancel->load();
    for (const TarballRead& t : tarballs)
      if (t.read) {
        ++result.archives;
        result.entries += t.entries;
      }
  }
  for (auto& mine : found)
    for (VerifyFinding& f : mine)
      if (f.kind != VerifyFinding::kDifferent || !f.reason.empty()) result.findings.push_back(std::move(f));
  return result;
}

Message FindingMessage(const VerifyFinding& f) {
  const std::string archive = BareName(f.archive);
  switch (f.kind) {
    case VerifyFinding::kMissing:
      // Names may contain line breaks or terminal control sequences, so they are escaped before
      // they go into a line of output.
      return Message(msg::kVerifyMissing, archive, EscapeControlChars(f.name));
    case VerifyFinding::kExtra:
      return Message(msg::kVerifyExtra, archive, EscapeControlChars(f.name));
    case VerifyFinding::kDifferent:
      return Message(msg::kVerifyDifferent, archive, EscapeControlChars(f.name), f.reason);
    case VerifyFinding::kNoArchive:
      return Message(msg::kVerifyNoArchive, archive);
    // Leaves the switch for the return below, which also gives the function a result after the
    // last case.
    case VerifyFinding::kUnreadable:
      break;
  }
  return Message(msg::kVerifyUnreadable, archive, f.reason);
}

}  // namespace zq
