#include "output/packer.h"

#include <fcntl.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <memory>
#include <thread>

#include "output/entry_names.h"
#include "output/sections.h"
#include "platform/clock.h"
#include "platform/error.h"
#include "platform/names.h"
#include "platform/stream_file.h"
#include "platform/textfile.h"

namespace zq {

PackJob PackJobFor(const Project& project) {
  CheckEntryNames(project);
  PackJob job;
  job.source_dir = project.SourceDir();  // a relative one is the project file's
  for (int c = 0; c < kCategoryCount; ++c) {
    job.archives[c] = ArchiveName(project, c);
    job.names[c] = project.Categories[static_cast<size_t>(c)].Items();
    if (!job.names[c].empty() && !AppnameMakesFileName(project.Appname))
      throw FileWriteError(FileWriteError::kCreate, "Cannot create file " + job.archives[c]);
  }
  job.fixed_time = SourceDateEpoch();
  job.subdirectories = project.Subdirectories();
  return job;
}

PackProgress::Snapshot PackProgress::Now() const {
  Snapshot s;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    s.current = current_;
  }
  s.bytes_done = bytes_done_.load(std::memory_order_relaxed);
  s.bytes_total = bytes_total_.load(std::memory_order_relaxed);
  s.files_done = files_done_.load(std::memory_order_relaxed);
  s.files_total = files_total_.load(std::memory_order_relaxed);
  return s;
}

void PackProgress::Started(int category, const std::string& name) {
  std::lock_guard<std::mutex> lock(mutex_);
  current_[static_cast<size_t>(category)] = name;
}

void PackProgress::Finished(int category) {
  std::lock_guard<std::mutex> lock(mutex_);
  current_[static_cast<size_t>(category)].clear();
}

std::string GroupedNumber(uint64_t n) {
  const std::string digits = std::to_string(n);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string ByteSizeText(uint64_t bytes) {
  if (bytes < 1000) return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
  static const char* const kUnits[] = {"KB", "MB", "GB", "TB", "PB"};
  double value = static_cast<double>(bytes) / 1000;
  int unit = 0;
  // Rounded to one decimal: 999.96 KB reads better as 1.0 MB.
  while (value >= 999.95 && unit < 4) {
    value /= 1000;
    ++unit;
  }
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f %s", value, kUnits[unit]);
  return buf;
}

std::string PackResult::Summary() const {
  uint64_t made = 0, files = 0, size = 0;
  for (const PackOutcome& a : archives) {
    if (!a.made) continue;
    ++made;
    files += a.files;
    size += a.size;
  }
  return GroupedNumber(made) + (made == 1 ? " archive, " : " archives, ") + GroupedNumber(files) +
         (files == 1 ? " file, " : " files, ") + ByteSizeText(size);
}

std::string PackResult::Errors() const {
  std::string out;
  for (const PackOutcome& a : archives) {
    if (a.error.empty()) continue;
    if (!out.empty()) out += '\n';
    out += a.error;
  }
  return out;
}

namespace {

// One archive in the making, owned by its thread.
struct ArchiveWork {
  int category = 0;
  int source_fd = -1;  // the source directory: every file is opened beneath it
  const std::atomic<bool>* cancel = nullptr;
  PackProgress* progress = nullptr;
  ReplacementFile out;
  InputFile in;
  // The first failure, in the program's words.
  std::string failure;
  bool cancelled = false;

  bool Cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }
};

struct Entry {
  ArchiveWork* work;
  std::string path;
  const std::string* name;
  FileFacts facts;
  zip_error_t error;
};

zip_int64_t SetError(zip_error_t* error, int zip_code, int system_code = 0) {
  zip_error_set(error, zip_code, system_code);
  return -1;
}

// The archive's bytes go through ReplacementFile: a temporary file beside the
// old archive, renamed over it only once every archive is done.
struct ArchiveSink {
  ArchiveWork* work;
  std::string target;
  zip_error_t error;
};

zip_int64_t SinkCallback(void* userdata, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
  auto* sink = static_cast<ArchiveSink*>(userdata);
  ReplacementFile& out = sink->work->out;
  switch (cmd) {
    case ZIP_SOURCE_SUPPORTS:
      return ZIP_SOURCE_SUPPORTS_WRITABLE;
    case ZIP_SOURCE_STAT:
      // The archive is always made new: there is nothing to read.
      return SetError(&sink->error, ZIP_ER_READ, ENOENT);
    case ZIP_SOURCE_ERROR:
      return zip_error_to_data(&sink->error, data, len);
    case ZIP_SOURCE_BEGIN_WRITE:
      if (!out.Create(sink->target)) {
        sink->work->failure = "Cannot create file " + sink->target + ": " + out.Reason();
        return SetError(&sink->error, ZIP_ER_TMPOPEN);
      }
      return 0;
    case ZIP_SOURCE_WRITE:
      if (!out.Write(data, len)) {
        sink->work->failure = "Cannot write file " + sink->target + ": " + out.Reason();
        return SetError(&sink->error, ZIP_ER_WRITE);
      }
      return static_cast<zip_int64_t>(len);
    case ZIP_SOURCE_SEEK_WRITE: {
      auto* args = ZIP_SOURCE_GET_ARGS(zip_source_args_seek_t, data, len, &sink->error);
      if (!args) return -1;
      int64_t base = args->whence == SEEK_SET ? 0 : args->whence == SEEK_CUR ? static_cast<int64_t>(out.Tell()) : -1;
      if (base < 0 || base + args->offset < 0) return SetError(&sink->error, ZIP_ER_SEEK, EINVAL);
      if (!out.Seek(static_cast<uint64_t>(base + args->offset))) {
        sink->work->failure = "Cannot write file " + sink->target + ": " + out.Reason();
        return SetError(&sink->error, ZIP_ER_WRITE);
      }
      return 0;
    }
    case ZIP_SOURCE_TELL_WRITE:
      return static_cast<zip_int64_t>(out.Tell());
    case ZIP_SOURCE_COMMIT_WRITE:
      // Flushed now; the rename waits until no archive can fail or be cancelled.
      if (!out.Finish()) {
        sink->work->failure = "Cannot write file " + sink->target + ": " + out.Reason();
        return SetError(&sink->error, ZIP_ER_WRITE);
      }
      return 0;
    case ZIP_SOURCE_ROLLBACK_WRITE:
      out.Discard();
      return 0;
    case ZIP_SOURCE_REMOVE:
    case ZIP_SOURCE_FREE:
      return 0;
    case ZIP_SOURCE_ACCEPT_EMPTY:
      return 0;
    default:
      return SetError(&sink->error, ZIP_ER_OPNOTSUPP);
  }
}

// One file, read as a stream when libzip asks for its data.
zip_int64_t EntryCallback(void* userdata, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
  auto* e = static_cast<Entry*>(userdata);
  ArchiveWork& work = *e->work;
  switch (cmd) {
    case ZIP_SOURCE_SUPPORTS:
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                            ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    case ZIP_SOURCE_STAT: {
      auto* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, len, &e->error);
      if (!st) return -1;
      zip_stat_init(st);
      st->valid = ZIP_STAT_SIZE | ZIP_STAT_MTIME;
      st->size = e->facts.size;
      st->mtime = static_cast<time_t>(e->facts.mtime);
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_OPEN:
      if (work.Cancelled()) {
        work.cancelled = true;
        return SetError(&e->error, ZIP_ER_CANCELLED);
      }
      if (!work.in.OpenBeneath(work.source_fd, *e->name)) {
        work.failure = "Cannot read file " + e->path + ": " + work.in.Reason();
        return SetError(&e->error, ZIP_ER_OPEN);
      }
      if (work.progress) work.progress->Started(work.category, *e->name);
      return 0;
    case ZIP_SOURCE_READ: {
      if (work.Cancelled()) {
        work.cancelled = true;
        return SetError(&e->error, ZIP_ER_CANCELLED);
      }
      const int64_t n = work.in.Read(data, len);
      if (n < 0) {
        work.failure = "Cannot read file " + e->path + ": " + work.in.Reason();
        return SetError(&e->error, ZIP_ER_READ);
      }
      if (work.progress) work.progress->AddBytes(static_cast<uint64_t>(n));
      return n;
    }
    case ZIP_SOURCE_CLOSE:
      work.in.Close();
      if (work.progress) work.progress->AddFile();
      return 0;
    case ZIP_SOURCE_ERROR:
      return zip_error_to_data(&e->error, data, len);
    case ZIP_SOURCE_FREE:
      return 0;
    default:
      return SetError(&e->error, ZIP_ER_OPNOTSUPP);
  }
}

struct SourceFolder {
  explicit SourceFolder(const std::string& dir)
      : fd(::open(dir.empty() ? "." : dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)) {
    if (fd < 0) reason = SystemErrorText(errno);
  }
  ~SourceFolder() {
    if (fd >= 0) ::close(fd);
  }
  SourceFolder(const SourceFolder&) = delete;
  SourceFolder& operator=(const SourceFolder&) = delete;
  int fd;
  std::string reason;
};

// Writes one archive under its temporary name; the outcome says what became of it.
void PackOne(const PackJob& job, int c, ArchiveWork& work, PackOutcome& outcome) {
  const std::vector<std::string>& names = job.names[static_cast<size_t>(c)];
  const std::string& archive = outcome.archive;

  // Every file is looked at before anything is written, so a missing one
  // stops the archive early, and the progress knows the whole amount.
  std::vector<Entry> entries(names.size());
  uint64_t bytes = 0;
  for (size_t i = 0; i < names.size(); ++i) {
    if (work.Cancelled()) {
      work.cancelled = true;
      return;
    }
    Entry& e = entries[i];
    e.work = &work;
    e.name = &names[i];
    e.path = JoinPath(job.source_dir, names[i]);
    zip_error_init(&e.error);
    std::string reason;
    if (!StatRegularFileBeneath(work.source_fd, names[i], e.facts, reason)) {
      outcome.error = "Cannot read file " + e.path + ": " + reason;
      return;
    }
    bytes += e.facts.size;
  }
  if (work.progress) work.progress->AddTotal(names.size(), bytes);

  ArchiveSink sink{&work, archive, {}};
  zip_error_init(&sink.error);
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* sink_source = zip_source_function_create(SinkCallback, &sink, &error);
  zip_t* za = sink_source ? zip_open_from_source(sink_source, ZIP_CREATE | ZIP_TRUNCATE, &error) : nullptr;
  auto fail = [&](const std::string& what) {
    if (work.cancelled || work.Cancelled()) {
      work.cancelled = true;
    } else {
      outcome.error = !work.failure.empty() ? work.failure : "Cannot make " + archive + ": " + what;
    }
    work.out.Discard();
  };
  if (!za) {
    const std::string what = zip_error_strerror(&error);
    if (sink_source) zip_source_free(sink_source);
    zip_error_fini(&error);
    zip_error_fini(&sink.error);
    fail(what);
    return;
  }
  zip_error_fini(&error);

  for (Entry& e : entries) {
    zip_source_t* src = zip_source_function(za, EntryCallback, &e);
    const zip_int64_t index =
        src ? zip_file_add(za, e.name->c_str(), src, ZIP_FL_ENC_GUESS | ZIP_FL_OVERWRITE) : -1;
    if (index < 0) {
      if (src) zip_source_free(src);
      const std::string what = zip_strerror(za);
      zip_discard(za);
      fail(what);
      return;
    }
    const auto i = static_cast<zip_uint64_t>(index);
    const time_t mtime = static_cast<time_t>(job.fixed_time ? *job.fixed_time : e.facts.mtime);
    if (zip_set_file_compression(za, i, ZIP_CM_DEFLATE, static_cast<zip_uint32_t>(job.level)) != 0 ||
        zip_file_set_mtime(za, i, mtime, 0) != 0 ||
        zip_file_set_external_attributes(za, i, 0, ZIP_OPSYS_UNIX, (e.facts.mode & 0xffffu) << 16) != 0) {
      const std::string what = zip_strerror(za);
      zip_discard(za);
      fail(what);
      return;
    }
  }

  // A name listed twice is stored once.
  const zip_int64_t count = zip_get_num_entries(za, 0);
  if (zip_close(za) != 0) {
    const std::string what = zip_strerror(za);
    zip_discard(za);
    fail(what);
  } else if (work.Cancelled()) {
    work.cancelled = true;
    work.out.Discard();
  } else {
    outcome.files = static_cast<uint64_t>(count);
    outcome.size = work.out.Size();
  }
  for (Entry& e : entries) zip_error_fini(&e.error);
  zip_error_fini(&sink.error);
}

}  // namespace

PackResult PackArchives(const PackJob& job, PackProgress* progress, const std::atomic<bool>* cancel) {
  PackResult result;
  // A name that leaves the source directory stops the whole run: nothing is written.
  bool refused = false;
  for (int c = 0; c < kCategoryCount; ++c)
    if (!(result.archives[static_cast<size_t>(c)].error = EntryNameRefusal(job.names[static_cast<size_t>(c)], c, job.subdirectories)).empty())
      refused = true;
  if (refused) return result;
  // Opened once: a name is read through it and can never lead out of it.
  const SourceFolder source(job.source_dir);
  std::array<std::unique_ptr<ArchiveWork>, kCategoryCount> works;
  std::vector<std::thread> threads;
  for (int c = 0; c < kCategoryCount; ++c) {
    PackOutcome& outcome = result.archives[static_cast<size_t>(c)];
    const std::string& archive = job.archives[static_cast<size_t>(c)];
    outcome.archive = !archive.empty() && archive[0] == kSeparator ? archive : JoinPath(job.source_dir, archive);
    if (job.names[static_cast<size_t>(c)].empty()) continue;
    auto& work = works[static_cast<size_t>(c)];
    work = std::make_unique<ArchiveWork>();
    work->category = c;
    work->source_fd = source.fd;
    if (source.fd < 0) {
      outcome.error = "Cannot read folder " + job.source_dir + ": " + source.reason;
      continue;
    }
    work->cancel = cancel;
    work->progress = progress;
    threads.emplace_back([&job, c, w = work.get(), &outcome] {
      try {
        PackOne(job, c, *w, outcome);
      } catch (const std::exception& e) {
        outcome.error = std::string("Cannot make ") + outcome.archive + ": " + e.what();
        w->out.Discard();
      }
      if (w->progress) w->progress->Finished(c);
    });
  }
  for (std::thread& t : threads) t.join();

  result.cancelled = cancel && cancel->load();
  for (int c = 0; c < kCategoryCount; ++c) {
    auto& work = works[static_cast<size_t>(c)];
    PackOutcome& outcome = result.archives[static_cast<size_t>(c)];
    if (!work || !outcome.error.empty()) continue;
    if (result.cancelled || work->cancelled) {
      work->out.Discard();
      continue;
    }
    if (!work->out.Commit()) {
      outcome.error = "Cannot create file " + outcome.archive + ": " + work->out.Reason();
      continue;
    }
    outcome.made = true;
  }
  return result;
}

}  // namespace zq
