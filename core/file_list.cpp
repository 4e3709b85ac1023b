#include "core/file_list.h"

#include <algorithm>

#include "platform/error.h"
#include "platform/fs.h"
#include "platform/names.h"

namespace zq {

namespace {

bool MatchesEveryName(const std::vector<std::string>& patterns) {
  return patterns.size() == 1 && (patterns[0] == "*.*" || patterns[0] == "*");
}

// The listing's names, with links to folders listed or set aside.
class ListingBuilder : public NameBuilder {
 public:
  ListingBuilder(Sizes sizes, bool folder_links) : NameBuilder(sizes), folder_links_(folder_links) {}
  bool ListsFolderLinks() const override { return folder_links_; }
  void FolderLinkLeftOut(std::string_view path) override { left_out.emplace_back(path); }
  std::vector<std::string> left_out;

 private:
  bool folder_links_;
};

// Where the sorted `names` hold any of `texts`, ascending: a binary search
// each, the texts being few and the names many.
std::vector<int> IndicesOf(const NameArray& names, const std::vector<std::string>& texts) {
  std::vector<int> indices;
  for (const std::string& text : texts) {
    const SplitText split(text);
    const Name* it = std::lower_bound(names.begin(), names.end(), split,
                                      [](const Name& name, const SplitText& t) { return CompareNames(name, t) < 0; });
    for (; it != names.end() && CompareNames(*it, split) == 0; ++it) indices.push_back(static_cast<int>(it - names.begin()));
  }
  std::sort(indices.begin(), indices.end());
  indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
  return indices;
}

}  // namespace

FileList::FileList() : directory_(CurrentDirOrRoot()) {}

FileList::Listed FileList::ReadListing() const {
  return ListingIn(directory_, mask_, subdirectories_, NameBuilder::kNoSizes, folder_links_);
}

FileList::Listed FileList::ListingIn(const std::string& dir, const std::string& mask, bool subdirectories,
                                     NameBuilder::Sizes sizes, bool folder_links) {
  // The names go into the store in list order, with the files' sizes read
  // by the same pass when asked for.
  std::vector<std::string> line_breaks;
  ListingBuilder builder(sizes, folder_links);
  if (subdirectories)
    ListTree(dir, builder, &line_breaks);
  else
    ListFiles(dir, builder, &line_breaks);
  NameArray all = builder.Finish();
  const std::vector<std::string> patterns = MaskPatterns(mask);
  int left_out = 0, links_left_out = 0;
  if (MatchesEveryName(patterns)) {
    // The common case needs no matching.
    left_out = static_cast<int>(line_breaks.size());
    links_left_out = static_cast<int>(builder.left_out.size());
  } else {
    std::vector<Name> names;
    std::string scratch;
    for (const auto& pattern : patterns) {
      for (const Name& name : all)
        if (WildcardMatch(pattern, name.Text(scratch), subdirectories)) names.push_back(name);
      for (const auto& name : line_breaks) left_out += WildcardMatch(pattern, name, subdirectories) ? 1 : 0;
      for (const auto& name : builder.left_out)
        links_left_out += WildcardMatch(pattern, name, subdirectories) ? 1 : 0;
    }
    all = NameArray::Of(names);
  }
  return {std::move(all), left_out, links_left_out};
}

void FileList::ReadList(OwnFilesRule own) {
  ChangeDir(directory_);
  Listed listed;
  try {
    listed = ListingIn(".", mask_, subdirectories_, NameBuilder::kSized, folder_links_);
  } catch (...) {
    Clear();
    NotifyLinked();
    throw;
  }
  if (own == kLeaveOutOwnFiles) listed.names = Without(listed.names, OwnFilesHere());
  listing_totals_ = TotalsOf(listed.names);  // before the list tells its totals
  Assign(std::move(listed.names));
  line_break_names_ = listed.line_break_names;
  folder_links_left_out_ = listed.folder_links_left_out;
  stale_ = false;
  NotifyLinked();
  if (listed_listener_) listed_listener_();
}

std::vector<std::string> FileList::OwnFilesHere() const {
  return own_files_ ? own_files_(directory_) : std::vector<std::string>();
}

NameArray FileList::Without(const NameArray& sorted, const std::vector<std::string>& texts) {
  const std::vector<int> left_out = IndicesOf(sorted, texts);
  if (left_out.empty()) return sorted;
  std::vector<Name> kept;
  kept.reserve(sorted.size() - left_out.size());
  size_t next = 0;
  for (size_t i = 0; i < sorted.size(); ++i) {
    if (next < left_out.size() && static_cast<size_t>(left_out[next]) == i)
      ++next;
    else
      kept.push_back(sorted[i]);
  }
  return NameArray::Of(kept);
}

void FileList::LeaveOutOwnFiles() {
  const std::vector<int> own = IndicesOf(Items(), OwnFilesHere());
  if (own.empty()) return;
  std::vector<Name> names;
  for (int i : own) names.push_back(At(i));
  // Before the list tells its totals.
  const ListTotals gone = TotalsOf(NameArray::Of(names));
  listing_totals_.files -= gone.files;
  listing_totals_.bytes -= gone.bytes;
  listing_totals_.unsized -= gone.unsized;
  RemoveMany(own);
}

void FileList::Clear() {
  listing_totals_ = {};
  NameList::Clear();
  stale_ = false;
}

void FileList::ReadListOf(const std::string& dir, const std::string& mask, Listing listing) {
  const std::string old_dir = directory_, old_mask = mask_;
  const bool old_stale = stale_;
  directory_ = dir;
  mask_ = mask;
  try {
    if (listing == kListNow) {
      ReadList();
    } else {
      // The errors a listing would give, without the listing.
      ChangeDir(directory_);
      CheckListable(".");
      stale_ = true;
    }
  } catch (...) {
    // A directory that can be entered but not read: the list keeps pointing where it did.
    directory_ = old_dir;
    mask_ = old_mask;
    stale_ = old_stale;
    throw;
  }
}

bool FileList::ApplyPath(const std::string& text, Listing listing) {
  if (text.empty()) return false;
  if (!stale_ && Selected() != -1 && text == JoinPath(directory_, At(Selected()).str())) return false;
  bool listed = false;

  // With subdirectories a relative text with a "/" is a path of the list: a
  // mask over whole paths ("doc/*"), or a listed name to select. Anything
  // else keeps the rule below (a folder to go into).
  if (subdirectories_ && text[0] != kSeparator && text.find(kSeparator) != std::string::npos) {
    if (HasWildcard(text)) {
      if (text == mask_ && !(stale_ && listing == kListNow)) return false;
      ReadListOf(directory_, text, listing);
      return listing == kListNow;
    }
    if (stale_ && listing == kListNow) {
      ReadListOf(directory_, mask_);
      listed = true;
    }
    if (!stale_) {
      if (const int index = IndexOf(text); index >= 0) {
        if (index != Selected())
          Select(index);
        else
          NotifyLinked();
        return listed;
      }
    }
  }

  // Split into the directory part and the final part.
  std::string dir_part, final_part;
  const size_t slash = text.rfind(kSeparator);
  if (slash == std::string::npos) {
    final_part = text;
  } else {
    dir_part = slash == 0 ? std::string(kRootDir) : text.substr(0, slash);
    final_part = text.substr(slash + 1);
  }

  // Resolve the directory by changing into it; the guard goes back unless the
  // list moves there (also when the old directory has been removed meanwhile).
  std::string new_dir;
  {
    CurrentDirGuard guard;
    if (!dir_part.empty()) ChangeDir(dir_part);
    if (!final_part.empty() && !HasWildcard(final_part) && !NonDirectoryExists(final_part)) {
      ChangeDir(final_part);  // the final part names a subdirectory
      final_part.clear();
    }
    new_dir = CurrentDir();
    // Names still waiting for a deferred listing are listed when one is asked
    // for; a new mask that comes with the new directory is listed at once.
    if (new_dir != directory_ || (stale_ && listing == kListNow && !HasWildcard(final_part))) {
      ReadListOf(new_dir, HasWildcard(final_part) ? final_part : mask_, listing);
      listed = listing == kListNow;
      guard.Keep();
    }
  }

  if (HasWildcard(final_part)) {
    if (final_part != mask_ || (stale_ && listing == kListNow)) {
      ReadListOf(directory_, final_part, listing);
      listed = listing == kListNow;
    }
  } else if (!final_part.empty()) {
    if (!NonDirectoryExists(JoinPath(directory_, final_part))) throw Error(Message(msg::kInvalidFileName, text));
    if (stale_) {
      ReadListOf(directory_, mask_);  // the names must be this directory's to find one
      listed = true;
    }
    int index = IndexOf(final_part);
    if (index < 0) {
      ReadListOf(directory_, final_part);
      listed = true;
      index = IndexOf(final_part);
    }
    if (index >= 0 && index != Selected()) {
      Select(index);
    } else {
      NotifyLinked();
    }
  }
  return listed;
}

void FileList::Restore(State state) {
  directory_ = std::move(state.directory);
  mask_ = std::move(state.mask);
  line_break_names_ = state.line_break_names;
  subdirectories_ = state.subdirectories;
  folder_links_ = state.folder_links;
  folder_links_left_out_ = state.folder_links_left_out;
  listing_totals_ = state.listing_totals;
  Assign(std::move(state.items));
  if (state.selected >= 0 && state.selected < Count()) {
    Select(state.selected);
  } else {
    NotifyLinked();
  }
}

std::vector<int> MatchingNames(const NameArray& items, const std::string& mask, bool subdirectories) {
  const std::vector<std::string> patterns = MaskPatterns(mask);
  const bool every = MatchesEveryName(patterns);
  std::vector<int> indices;
  std::string scratch;
  for (size_t i = 0; i < items.size(); ++i) {
    bool match = every;
    for (size_t k = 0; !match && k < patterns.size(); ++k)
      match = WildcardMatch(patterns[k], items[i].Text(scratch), subdirectories);
    if (match) indices.push_back(static_cast<int>(i));
  }
  return indices;
}

std::vector<int> FileList::Matching(const std::string& mask) const {
  return MatchingNames(Items(), mask, subdirectories_);
}

std::string FileList::LinkedText() const {
  return Selected() >= 0 ? At(Selected()).str() : mask_;
}

void FileList::NotifyLinked() {
  if (linked_listener_) linked_listener_(LinkedText());
}

}  // namespace zq
