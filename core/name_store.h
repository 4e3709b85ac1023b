#pragma once
// The one store of the lists' names: chunks of bytes that never change once
// made, shared by every list that holds one of their names, and small handles
// into them. A chunk keeps each folder's text once, and a path is its
// folder's place plus the place of its file name, so an entry costs the same
// at any depth of the tree.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/fs.h"

namespace zq {

// Texts, each preceded by its length (seven bits a byte, low ones first).
// Offset 0 holds the empty text: the folder of a name without one. A
// listing's chunk is sized: eight bytes before each file name hold the
// file's size (kUnknownSize when the listing could not read it).
class NameChunk : public std::enable_shared_from_this<NameChunk> {
 public:
  explicit NameChunk(bool sized = false) : bytes_(1, '\0'), sized_(sized) {}
  std::string_view TextAt(uint32_t at) const {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes_.data()) + at;
    if (*p < 0x80) return {reinterpret_cast<const char*>(p + 1), *p};
    return LongTextAt(p);
  }
  // The size kept before the file name at `at`.
  std::optional<uint64_t> SizeAt(uint32_t at) const {
    if (!sized_) return std::nullopt;
    uint64_t size;
    std::memcpy(&size, bytes_.data() + at - sizeof size, sizeof size);
    if (size == kUnknownSize) return std::nullopt;
    return size;
  }

 private:
  friend class NameBuilder;
  std::string_view LongTextAt(const unsigned char* p) const;
  uint32_t Append(std::string_view text);
  // A file name, after room for its size in a sized chunk.
  uint32_t AppendFile(std::string_view name);
  std::string bytes_;
  bool sized_;
};

// One name of a list: a folder ("" or a path ending in "/") and the file
// name after it, both in one chunk. Valid while a NameList or a NameArray
// holds that chunk.
class Name {
 public:
  Name() = default;
  std::string_view folder() const { return chunk_ ? chunk_->TextAt(folder_) : std::string_view(); }
  std::string_view leaf() const { return chunk_ ? chunk_->TextAt(leaf_) : std::string_view(); }
  size_t size() const { return folder().size() + leaf().size(); }
  bool empty() const { return size() == 0; }
  void AppendTo(std::string& out) const;
  std::string str() const;
  operator std::string() const { return str(); }
  // The whole text without a copy when there is no folder; else joined in `scratch`.
  std::string_view Text(std::string& scratch) const;
  // The file name alone, still in the same chunk (and with the same size).
  Name Bare() const { return Name(chunk_, 0, leaf_); }
  // The file's size in bytes as the listing that made the name read it;
  // none for a name that no listing made (a project file's, a text).
  std::optional<uint64_t> FileSize() const { return chunk_ ? chunk_->SizeAt(leaf_) : std::nullopt; }
  const NameChunk* chunk() const { return chunk_; }

  friend bool operator==(const Name& a, const Name& b) { return a.leaf() == b.leaf() && a.folder() == b.folder(); }
  friend bool operator==(const Name& a, std::string_view b);
  friend bool operator==(const Name& a, const std::string& b) { return a == std::string_view(b); }
  friend bool operator==(const Name& a, const char* b) { return a == std::string_view(b); }

 private:
  friend class NameBuilder;
  Name(const NameChunk* chunk, uint32_t folder, uint32_t leaf) : chunk_(chunk), folder_(folder), leaf_(leaf) {}
  const NameChunk* chunk_ = nullptr;
  uint32_t folder_ = 0;  // offsets into the chunk
  uint32_t leaf_ = 0;
};

std::ostream& operator<<(std::ostream& out, const Name& name);

// A text split as a Name is: everything up to the last "/", and the rest.
struct SplitText {
  std::string_view folder, leaf;
  explicit SplitText(std::string_view text);
};

// The list order (CompareNames) of names, and of a name and a text.
int CompareNames(const Name& a, const Name& b);
int CompareNames(const Name& a, const SplitText& b);
// That order for the standard algorithms.
struct ListOrder {
  bool operator()(const Name& a, const Name& b) const { return CompareNames(a, b) < 0; }
};

// Names in an order of their own, with the chunks they lie in. Copies share
// everything: a copy is what a snapshot of a list costs.
class NameArray {
 public:
  using value_type = Name;
  using const_iterator = const Name*;
  using iterator = const_iterator;
  using size_type = size_t;
  using difference_type = std::ptrdiff_t;
  using reference = const Name&;
  using const_reference = const Name&;

  NameArray() = default;
  // A chunk of these names, in this order.
  NameArray(const std::vector<std::string>& names);  // NOLINT: a list of texts is a list of names
  NameArray(std::initializer_list<std::string_view> names);
  // These names of other arrays or lists, whose chunks must still be held.
  static NameArray Of(const std::vector<Name>& names);

  size_t size() const { return data_ ? data_->names.size() : 0; }
  bool empty() const { return size() == 0; }
  Name operator[](size_t i) const { return data_->names[i]; }
  const Name* begin() const { return data_ ? data_->names.data() : nullptr; }
  const Name* end() const { return begin() + size(); }
  std::vector<std::string> Strings() const;
  operator std::vector<std::string>() const { return Strings(); }

  friend bool operator==(const NameArray& a, const std::vector<std::string>& b);
  friend bool operator==(const NameArray& a, const NameArray& b);

 private:
  friend class NameList;
  friend class NameBuilder;
  struct Data {
    std::vector<Name> names;
    // Every chunk a name points into (and perhaps some no name needs any more).
    std::vector<std::shared_ptr<const NameChunk>> chunks;
    size_t chunks_pruned = 0;  // how many there were after the last pruning
    void Keep(const NameChunk* chunk);
    void KeepAll(const Data& other);
    // Lets go of the chunks that no name needs, once they have piled up
    // (or at once).
    void Prune(bool now = false);
  };
  // The names to change: copied first (handles only) when shared.
  Data& Edit();
  std::shared_ptr<Data> data_;
};

// The first index from `from` on (before `last`) whose name fails `pred`,
// which holds up to some index and fails from there on: looked for in steps
// that double from `from`, then by a binary search, so that an end near
// `from` costs little and a far one no more than a binary search.
template <class Pred>
size_t PartitionFrom(const NameArray& names, size_t from, size_t last, Pred pred) {
  size_t lo = from, step = 1;
  while (lo < last) {
    const size_t probe = std::min(lo + step, last);
    if (!pred(names[probe - 1])) break;
    lo = probe;
    step *= 2;
  }
  const size_t hi = std::min(lo + step, last);
  return static_cast<size_t>(std::partition_point(names.begin() + lo, names.begin() + hi, pred) - names.begin());
}

// Makes one chunk and its names, in the order they are given. A builder
// for a listing keeps sizes: kSized.
class NameBuilder : public TreeSink {
 public:
  enum Sizes { kNoSizes, kSized };
  explicit NameBuilder(Sizes sizes = kNoSizes);
  // A name given whole: split at its last "/", folders kept once.
  void Add(std::string_view text, uint64_t size = kUnknownSize);
  uint32_t Folder(std::string_view path) override;
  void File(uint32_t folder, std::string_view name) override;
  bool WantsSizes() const override { return sized_; }
  void Size(size_t file, uint64_t bytes) override;
  // Room for this many names whose texts take this many bytes in all.
  void Reserve(size_t names, size_t bytes = 0) override;
  NameArray Finish();

 private:
  bool sized_;
  std::shared_ptr<NameChunk> chunk_;
  std::vector<Name> names_;
  std::unordered_map<std::string, uint32_t> folders_;  // for Add
  std::string last_folder_;
  uint32_t last_folder_at_ = 0;
};

}  // namespace zq
