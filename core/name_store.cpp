/*
 * Packs paths into shared byte chunks and hands them out as small handles. NameBuilder splits each
 * text at its last separator, stores a folder it has just seen or has in its table only once, and
 * records a name as a chunk plus two offsets; Finish() passes names and chunk together to a
 * NameArray. A Name holds only a raw chunk pointer, so the shared pointers in NameArray::Data keep
 * its bytes alive. Copied arrays share one Data until Edit() is called on one of them.
 */
#include "core/name_store.h"

#include <algorithm>
#include <ostream>
#include <stdexcept>
#include <unordered_set>

#include "platform/names.h"

namespace zq {

// The length comes seven bits a byte, lowest first, and a byte below 0x80 ends it: 0xac 0x02 gives
// 0x2c + (2 << 7) = 300. Nothing checks bounds, so `p` must be the start of an entry Append wrote.
// The view points into the chunk's bytes.
std::string_view NameChunk::LongTextAt(const unsigned char* p) const {
  uint32_t size = 0;
  for (int shift = 0;; shift += 7) {
    size |= static_cast<uint32_t>(*p & 0x7f) << shift;
    if (*p++ < 0x80) break;
  }
  return {reinterpret_cast<const char*>(p), size};
}

uint32_t NameChunk::Append(std::string_view text) {
  // Offsets are 32-bit; the 5 is the longest length prefix a 32-bit size can need.
  if (text.size() > UINT32_MAX || bytes_.size() + text.size() + 5 > UINT32_MAX)
    throw std::length_error("too many names for one chunk");
  const auto at = static_cast<uint32_t>(bytes_.size());
  for (auto size = static_cast<uint32_t>(text.size());; size >>= 7) {
    if (size < 0x80) {
      bytes_ += static_cast<char>(size);
      break;
    }
    bytes_ += static_cast<char>((size & 0x7f) | 0x80);
  }
  bytes_.append(text);
  return at;
}

uint32_t NameChunk::AppendFile(std::string_view name) {
  // The filler goes before the length, so the returned offset still points at the length and the
  // size sits in the eight bytes just below it.
  if (sized_) bytes_.append(sizeof(uint64_t), '\xff');  // kUnknownSize until told
  return Append(name);
}

void Name::AppendTo(std::string& out) const {
  out.append(folder());
  out.append(leaf());
}

std::string Name::str() const {
  std::string out;
  out.reserve(size());
  AppendTo(out);
  return out;
}

// Without a folder the view points into the chunk and `scratch` is left alone; otherwise it points
// into `scratch` and lasts only until that changes.
std::string_view Name::Text(std::string& scratch) const {
  const std::string_view f = folder();
  if (f.empty()) return leaf();
  scratch.assign(f);
  scratch.append(leaf());
  return scratch;
}

bool operator==(const Name& a, std::string_view b) {
  const std::string_view f = a.folder(), l = a.leaf();
  // With the total size checked first, prefix and suffix cover every byte of `b` exactly once, so
  // no joined copy is needed.
  return b.size() == f.size() + l.size() && b.starts_with(f) && b.ends_with(l);
}

std::ostream& operator<<(std::ostream& out, const Name& name) { return out << name.folder() << name.leaf(); }

SplitText::SplitText(std::string_view text) {
  // Most names hold no "/": one forward search (memchr) tells.
  if (text.find(kSeparator) == std::string_view::npos) {
    leaf = text;
    return;
  }
  // The folder keeps its separator: "a/b/c.txt" becomes "a/b/" and "c.txt", and the two parts
  // joined give the text back.
  const size_t slash = text.rfind(kSeparator);
  folder = text.substr(0, slash + 1);
  leaf = text.substr(slash + 1);
}

int CompareNames(const Name& a, const Name& b) { return CompareNames(a.folder(), a.leaf(), b.folder(), b.leaf()); }

int CompareNames(const Name& a, const SplitText& b) { return CompareNames(a.folder(), a.leaf(), b.folder, b.leaf); }

NameArray::NameArray(const std::vector<std::string>& names) {
  NameBuilder builder;
  size_t bytes = 0;
  for (const auto& name : names) bytes += name.size();
  builder.Reserve(names.size(), bytes);
  for (const auto& name : names) builder.Add(name);
  *this = builder.Finish();
}

NameArray::NameArray(std::initializer_list<std::string_view> names) {
  NameBuilder builder;
  for (const auto name : names) builder.Add(name);
  *this = builder.Finish();
}

// Keeps the order given and copies handles, not text; the result shares ownership of each chunk
// its names use.
NameArray NameArray::Of(const std::vector<Name>& names) {
  NameArray out;
  if (names.empty()) return out;
  out.data_ = std::make_shared<Data>();
  out.data_->names = names;
  for (const Name& name : names) out.data_->Keep(name.chunk());
  return out;
}

std::vector<std::string> NameArray::Strings() const {
  std::vector<std::string> out;
  out.reserve(size());
  for (const Name& name : *this) out.push_back(name.str());
  return out;
}

bool operator==(const NameArray& a, const std::vector<std::string>& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

bool operator==(const NameArray& a, const NameArray& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

void NameArray::Data::Keep(const NameChunk* chunk) {
  if (!chunk) return;
  // Names come in runs from one chunk: the latest ones are the likely match.
  for (size_t i = chunks.size(); i-- > 0;)
    if (chunks[i].get() == chunk) return;
  chunks.push_back(chunk->shared_from_this());
}

void NameArray::Data::KeepAll(const Data& other) {
  for (const auto& chunk : other.chunks) Keep(chunk.get());
  Prune();
}

// An unforced pass waits for 16 chunks and for twice what the last pass left: after 5 remained it
// runs at 16, after 20 at 40.
void NameArray::Data::Prune(bool now) {
  // Names added one by one bring a chunk each: once those pile up, the ones
  // no name needs go, at a cost spread over the additions.
  if (!now && (chunks.size() < 16 || chunks.size() < 2 * chunks_pruned)) return;
  std::unordered_set<const NameChunk*> used;
  const NameChunk* last = nullptr;
  for (const Name& name : names) {
    if (name.chunk() == last) continue;  // names come in runs from one chunk
    last = name.chunk();
    used.insert(last);
  }
  std::erase_if(chunks, [&](const auto& chunk) { return !used.count(chunk.get()); });
  chunks_pruned = chunks.size();
}

// Other arrays sharing the data keep the old content. The copy duplicates handles and chunk
// pointers, never the texts.
NameArray::Data& NameArray::Edit() {
  if (!data_)
    data_ = std::make_shared<Data>();
  else if (data_.use_count() > 1)
    data_ = std::make_shared<Data>(*data_);
  return *data_;
}

NameBuilder::NameBuilder(Sizes sizes) : sized_(sizes == kSized), chunk_(std::make_shared<NameChunk>(sized_)) {}

void NameBuilder::Add(std::string_view text, uint64_t size) {
  const SplitText split(text);
  uint32_t folder = 0;
  if (!split.folder.empty()) {
    // Sorted names from one folder come one after another.
    if (split.folder == last_folder_) {
      folder = last_folder_at_;
    } else {
      auto [it, added] = folders_.try_emplace(std::string(split.folder), 0);
      if (added) it->second = chunk_->Append(split.folder);
      folder = it->second;
      last_folder_ = split.folder;
      last_folder_at_ = folder;
    }
  }
  File(folder, split.leaf);
  // An unknown size needs no write, as the filler already stands for it.
  if (size != kUnknownSize) Size(names_.size() - 1, size);
}

void NameBuilder::Reserve(size_t names, size_t bytes) {
  names_.reserve(names);
  // Each text's length, and in a sized chunk the size before a file name.
  chunk_->bytes_.reserve(bytes + names * (sized_ ? 1 + sizeof(uint64_t) : 1));
}

// Does not consult the folder table, so each call stores the path again: keep the offset and pass
// it to File() for every name in that folder. Offset 0 means no folder.
uint32_t NameBuilder::Folder(std::string_view path) { return path.empty() ? 0 : chunk_->Append(path); }

void NameBuilder::File(uint32_t folder, std::string_view name) {
  names_.push_back(Name(chunk_.get(), folder, chunk_->AppendFile(name)));
}

void NameBuilder::Size(size_t file, uint64_t bytes) {
  if (!sized_ || file >= names_.size()) return;
  // Copied bytewise because the field follows text of any length and may be unaligned.
  std::memcpy(chunk_->bytes_.data() + names_[file].leaf_ - sizeof bytes, &bytes, sizeof bytes);
}

NameArray NameBuilder::Finish() {
  NameArray out;
  if (names_.empty()) return out;
  // A chunk lives as long as its names: a quarter or more left over is given back.
  if (chunk_->bytes_.capacity() - chunk_->bytes_.size() > chunk_->bytes_.size() / 4) chunk_->bytes_.shrink_to_fit();
  out.data_ = std::make_shared<NameArray::Data>();
  out.data_->names = std::move(names_);
  out.data_->chunks.push_back(std::move(chunk_));
  out.data_->chunks_pruned = 1;
  // Offsets remembered for folders belong to the chunk just handed over, so table and last folder
  // are cleared with it before the builder is used again.
  chunk_ = std::make_shared<NameChunk>(sized_);
  names_.clear();
  folders_.clear();
  last_folder_.clear();
  return out;
}

}  // namespace zq
