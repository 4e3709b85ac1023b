#include "zip/tar_writer.h"

#include <archive.h>
#include <archive_entry.h>
#include <sys/stat.h>

#include <cerrno>
#include <exception>
#include <new>
#include <stdexcept>
#include <utility>

#include "zip/utf8_locale.h"
#include "zip/zip_writer.h"

namespace zq::zip {

namespace {

// The ustar fields (POSIX.1-1988): a name of 100 bytes and a prefix of 155
// before it, a link's target of 100, eleven octal digits for a size or a time.
constexpr size_t kUstarName = 100, kUstarPrefix = 155, kUstarLink = 100;
constexpr uint64_t kUstarNumber = uint64_t{1} << 33;

// Whether libarchive's ustar writer puts `path` into its name fields as it
// is: it cuts a longer one at the first "/" that leaves at most 100 bytes
// after it, and only where that leaves a prefix of at most 155.
bool UstarHoldsName(std::string_view path) {
  if (path.size() <= kUstarName) return true;
  size_t cut = path.find('/', path.size() - kUstarName - 1);
  if (cut == 0) cut = path.find('/', 1);
  return cut != std::string_view::npos && cut + 1 < path.size() && cut <= kUstarPrefix;
}

// `value` in octal in a field of `size` bytes: its digits, zero-filled, then a NUL.
void PutOctal(char* field, size_t size, uint64_t value) {
  for (size_t i = size - 1; i-- > 0; value >>= 3) field[i] = static_cast<char>('0' + (value & 7));
  field[size - 1] = '\0';
}

// One pax record, "<length> <key>=<value>\n", the length counting itself.
std::string PaxRecord(std::string_view key, std::string_view value) {
  const size_t rest = 1 + key.size() + 1 + value.size() + 1;
  size_t length = rest + 1;
  while (std::to_string(length).size() + rest != length) length = std::to_string(length).size() + rest;
  std::string record = std::to_string(length) + ' ';
  ((record += key) += '=') += value;
  return record += '\n';
}

// A ustar header of type `type` for `size` bytes of records, named `name`:
// mode 644, owner and group 0 without names, time 0.
std::string UstarHeader(std::string_view name, char type, uint64_t size) {
  std::string h(512, '\0');
  h.replace(0, name.size(), name);
  PutOctal(&h[100], 8, 0644);
  PutOctal(&h[108], 8, 0);
  PutOctal(&h[116], 8, 0);
  PutOctal(&h[124], 12, size);
  PutOctal(&h[136], 12, 0);
  h[156] = type;
  h.replace(257, 8, std::string("ustar\0" "00", 8));
  // The sum of the header's bytes, its own field counted as blanks.
  h.replace(148, 8, 8, ' ');
  unsigned sum = 0;
  for (unsigned char c : h) sum += c;
  PutOctal(&h[148], 7, sum);
  return h;
}

}  // namespace

struct TarWriter::Impl {
  // What a libarchive object writes through: both objects below write into
  // the one stream, unblocked, so their bytes follow each other as written.
  struct Client {
    Impl* impl;
    bool live = true;  // false: what the object still writes while it is freed goes nowhere
  };

  Impl(ByteSink& sink, std::string_view root_folder) : out(sink), root(root_folder) {}
  ~Impl() {
    pax_client.live = ustar_client.live = false;
    if (pax) archive_write_free(pax);
    if (ustar) archive_write_free(ustar);
    if (entry) archive_entry_free(entry);
  }

  static la_ssize_t Write(struct archive*, void* client, const void* data, size_t size) {
    auto* c = static_cast<Client*>(client);
    if (!c->live) return static_cast<la_ssize_t>(size);
    Impl& w = *c->impl;
    // Nothing may be thrown through libarchive's C frames: kept for after its call.
    try {
      if (!w.out.Write(data, size)) {
        w.out_failed = true;
        return -1;
      }
    } catch (...) {
      w.thrown = std::current_exception();
      return -1;
    }
    w.written += size;
    return static_cast<la_ssize_t>(size);
  }

  archive* Open(Client& client) {
    archive* a = archive_write_new();
    if (!a) throw std::bad_alloc();
    // Unblocked: every byte reaches the sink as written; End() pads the record.
    if (archive_write_set_bytes_per_block(a, 0) != ARCHIVE_OK ||
        (&client == &pax_client ? archive_write_set_format_pax_restricted(a) : archive_write_set_format_ustar(a)) !=
            ARCHIVE_OK ||
        archive_write_open(a, &client, nullptr, Write, nullptr) != ARCHIVE_OK) {
      const int code = archive_errno(a);
      const std::string words = archive_error_string(a) ? archive_error_string(a) : "libarchive failed";
      archive_write_free(a);
      if (code == ENOMEM) throw std::bad_alloc();
      throw std::runtime_error(words);
    }
    return a;
  }

  // After a call on `a` that returned `r`: false when the sink failed; what
  // libarchive refused on its own is thrown.
  bool Done(archive* a, int64_t r) {
    if (thrown) std::rethrow_exception(std::exchange(thrown, nullptr));
    if (out_failed) return false;
    if (r >= ARCHIVE_WARN) return true;  // a warning: a name kept as bytes where it is no UTF-8
    if (archive_errno(a) == ENOMEM) throw std::bad_alloc();
    throw std::runtime_error(archive_error_string(a) ? archive_error_string(a) : "libarchive failed");
  }

  bool FinishEntry() {
    if (!current) return !out_failed;
    archive* a = std::exchange(current, nullptr);
    return Done(a, archive_write_finish_entry(a));
  }

  ByteSink& out;
  std::string root;
  uint64_t written = 0;
  bool out_failed = false;
  std::exception_ptr thrown;
  Client pax_client{this}, ustar_client{this};
  archive* pax = nullptr;    // every entry but those below, and the end
  archive* ustar = nullptr;  // entries whose name or target is no UTF-8 and fits the ustar fields: raw bytes
  archive* current = nullptr;  // the object whose entry takes Data()
  archive_entry* entry = nullptr;
  std::string path;
};

TarWriter::TarWriter(ByteSink& out, std::string_view root) : impl_(std::make_unique<Impl>(out, root)) {
  const InUtf8Locale utf8;
  impl_->pax = impl_->Open(impl_->pax_client);
  impl_->entry = archive_entry_new();
  if (!impl_->entry) throw std::bad_alloc();
}

TarWriter::~TarWriter() = default;

bool TarWriter::Comment(std::string_view text) {
  Impl& w = *impl_;
  if (w.written > 0 || w.current) throw std::logic_error("a tar comment after the first entry");
  std::string records = PaxRecord("comment", text);
  std::string block = UstarHeader("pax_global_header", 'g', records.size());
  records.resize((records.size() + 511) / 512 * 512, '\0');
  for (const std::string* bytes : {&block, &records}) {
    if (!w.out.Write(bytes->data(), bytes->size())) {
      w.out_failed = true;
      return false;
    }
    w.written += bytes->size();
  }
  return true;
}

bool TarWriter::Add(const TarEntry& e) {
  const InUtf8Locale utf8;
  Impl& w = *impl_;
  if (!w.FinishEntry()) return false;
  w.path.clear();
  if (!w.root.empty()) (w.path += w.root) += '/';
  w.path += e.name;
  const bool link = S_ISLNK(e.mode);
  const uint64_t size = S_ISREG(e.mode) ? e.size : 0;
  archive_entry* entry = w.entry;
  archive_entry_clear(entry);  // owner and group 0, no names
  archive_entry_copy_pathname(entry, w.path.c_str());
  archive_entry_set_mode(entry, e.mode);
  archive_entry_set_size(entry, static_cast<la_int64_t>(size));
  archive_entry_set_mtime(entry, e.mtime, 0);
  if (link) archive_entry_copy_symlink(entry, std::string(e.target).c_str());
  // A name that is no UTF-8 stays raw bytes in the ustar fields, where every
  // reader takes it as it is, rather than in a record marked binary.
  const bool raw = !IsStrictUtf8(w.path) || (link && !IsStrictUtf8(e.target));
  const bool fits = UstarHoldsName(w.path) && (!link || e.target.size() <= kUstarLink) && e.mtime >= 0 &&
                    static_cast<uint64_t>(e.mtime) < kUstarNumber && size < kUstarNumber;
  archive* a = w.pax;
  if (raw && fits) {
    if (!w.ustar) w.ustar = w.Open(w.ustar_client);
    a = w.ustar;
  }
  if (!w.Done(a, archive_write_header(a, entry))) return false;
  w.current = a;
  return true;
}

bool TarWriter::Data(const void* data, size_t size) {
  Impl& w = *impl_;
  const auto* p = static_cast<const char*>(data);
  while (size > 0) {
    if (!w.current) throw std::logic_error("tar data without an entry");
    const la_ssize_t n = archive_write_data(w.current, p, size);
    if (!w.Done(w.current, n < 0 ? n : ARCHIVE_OK)) return false;
    if (n == 0) throw std::logic_error("more tar data than the entry's size");
    p += n;
    size -= static_cast<size_t>(n);
  }
  return !w.out_failed;
}

bool TarWriter::End() {
  const InUtf8Locale utf8;
  Impl& w = *impl_;
  if (!w.FinishEntry()) return false;
  if (!w.Done(w.pax, archive_write_close(w.pax))) return false;
  static const char kZeros[512] = {};
  while (w.written % kTarRecord != 0) {
    if (!w.out.Write(kZeros, sizeof kZeros)) return false;
    w.written += sizeof kZeros;
  }
  return true;
}

}  // namespace zq::zip
