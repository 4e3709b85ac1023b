#include "core/file_list.h"

#include "platform/error.h"
#include "platform/fs.h"
#include "platform/names.h"

namespace zq {

namespace {

// The ";"-separated patterns of a mask, empty ones left out.
std::vector<std::string> MaskPatterns(const std::string& mask) {
  std::vector<std::string> patterns;
  for (size_t start = 0;;) {
    const size_t end = mask.find(';', start);
    std::string pattern = mask.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!pattern.empty()) patterns.push_back(std::move(pattern));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return patterns;
}

bool MatchesEveryName(const std::vector<std::string>& patterns) {
  return patterns.size() == 1 && (patterns[0] == "*.*" || patterns[0] == "*");
}

}  // namespace

FileList::FileList() : directory_(CurrentDirOrRoot()) {}

FileList::Listed FileList::ReadListing() const {
  return ListingIn(directory_, mask_, subdirectories_, NameBuilder::kNoSizes);
}

FileList::Listed FileList::ListingIn(const std::string& dir, const std::string& mask, bool subdirectories,
                                     NameBuilder::Sizes sizes) {
  // The names go into the store in list order, with the files' sizes read
  // by the same pass when asked for.
  std::vector<std::string> line_breaks;
  NameBuilder builder(sizes);
  if (subdirectories)
    ListTree(dir, builder, &line_breaks);
  else
    ListFiles(dir, builder, &line_breaks);
  NameArray all = builder.Finish();
  const std::vector<std::string> patterns = MaskPatterns(mask);
  int left_out = 0;
  if (MatchesEveryName(patterns)) {
    left_out = static_cast<int>(line_breaks.size());  // the common case needs no matching
  } else {
    std::vector<Name> names;
    std::string scratch;
    for (const auto& pattern : patterns) {
      for (const Name& name : all)
        if (WildcardMatch(pattern, name.Text(scratch), subdirectories)) names.push_back(name);
      for (const auto& name : line_breaks) left_out += WildcardMatch(pattern, name, subdirectories) ? 1 : 0;
    }
    all = NameArray::Of(names);
  }
  return {std::move(all), left_out};
}

void FileList::ReadList() {
  ChangeDir(directory_);
  Listed listed;
  try {
    listed = ListingIn(".", mask_, subdirectories_, NameBuilder::kSized);
  } catch (...) {
    Clear();
    NotifyLinked();
    throw;
  }
  listing_totals_ = TotalsOf(listed.names);  // before the list tells its totals
  Assign(std::move(listed.names));
  line_break_names_ = listed.line_break_names;
  stale_ = false;
  NotifyLinked();
  if (listed_listener_) listed_listener_();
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
