#pragma once
// The unused list: the files of one directory that match a mask, kept sorted.
// Every read makes the directory the process's current directory, so the
// outputs written under relative names land beside the files they name.
#include <functional>
#include <string>
#include <vector>

#include "core/name_list.h"

namespace zq {

// Indices, ascending, of the names of `items` that `mask` matches: one of
// its ";"-separated patterns, as a listing would match them (with
// subdirectories, the wildcards match "/" too).
std::vector<int> MatchingNames(const NameArray& items, const std::string& mask, bool subdirectories);

class FileList : public NameList {
 public:
  // The listing directory starts as the process's current directory.
  FileList();

  const std::string& Directory() const { return directory_; }
  const std::string& Mask() const { return mask_; }
  // With subdirectories the listing walks the whole tree below the directory
  // (ListTree): names are paths, and a mask's wildcards match "/" too. The
  // next listing follows a change; nothing is listed here.
  bool Subdirectories() const { return subdirectories_; }
  void SetSubdirectories(bool on) { subdirectories_ = on; }
  // With folder links, a link to a folder that stays in the tree is listed
  // as a name of its own (KeepsLinkBeneath), never followed; without, it is
  // left out, and counted. The next listing follows a change.
  bool FolderLinks() const { return folder_links_; }
  void SetFolderLinks(bool on) { folder_links_ = on; }

  // The files the program itself writes into a directory it lists, as paths
  // relative to that directory (`dir`, absolute): a listing leaves them out
  // of the list. None until set.
  using OwnFiles = std::function<std::vector<std::string>(const std::string& dir)>;
  void SetOwnFiles(OwnFiles own) { own_files_ = std::move(own); }
  // Those of the list's directory.
  std::vector<std::string> OwnFilesHere() const;
  // The sorted names less every one equal to one of `texts`.
  static NameArray Without(const NameArray& sorted, const std::vector<std::string>& texts);

  // Lists the directory anew: changes into it (an IoError leaves everything
  // as it was), empties the list, adds every file matching each ";"-separated
  // pattern of the mask, selects nothing. kKeepOwnFiles keeps the program's
  // own files in the list until LeaveOutOwnFiles(): for Update, whose other
  // lists keep the ones they hold.
  enum OwnFilesRule { kLeaveOutOwnFiles, kKeepOwnFiles };
  void ReadList(OwnFilesRule own = kLeaveOutOwnFiles);
  // Takes the program's own files out of the list, and out of ListingTotals().
  void LeaveOutOwnFiles();

  // What ReadList(kKeepOwnFiles) would put in the list, read without
  // changing the list or the current directory: the names in list order
  // (without their sizes), and how many matching names were left out for a
  // line break. Throws what the listing throws.
  struct Listed {
    NameArray names;
    int line_break_names = 0;
    int folder_links_left_out = 0;  // of the mask's matches
  };
  Listed ReadListing() const;
  // The same for a directory, mask and subdirectories option given (the
  // files' sizes read too when asked for): it touches no list, so that
  // another thread may read while the lists change.
  static Listed ListingIn(const std::string& dir, const std::string& mask, bool subdirectories,
                          NameBuilder::Sizes sizes = NameBuilder::kNoSizes, bool folder_links = false);

  // kDeferred: a directory or mask that changes is entered and checked for
  // reading, but not listed; the names stay as they are until the list is
  // emptied or read, and the next ApplyPath that asks for a listing makes it.
  // For a caller that is about to replace the names anyway.
  enum Listing { kListNow, kDeferred };
  // Points the list at a directory, a mask or a file (see the .cpp). True
  // when the directory was listed on the way.
  bool ApplyPath(const std::string& text, Listing listing = kListNow);

  // Empties the list; its names no longer wait for a deferred listing.
  void Clear();

  // How many files the last listing left out for a line break in the name.
  int LineBreakNames() const { return line_break_names_; }
  // How many links to folders the last listing left out.
  int FolderLinksLeftOut() const { return folder_links_left_out_; }
  // The files the last listing put into the list (the mask's matches, before
  // any moved away) and their bytes: what the source directory holds. All
  // zero until the directory is listed and after Clear(): a project just
  // loaded has its names from the file. Changes only along with Totals().
  ListTotals ListingTotals() const { return listing_totals_; }
  // Called after every listing.
  void SetListedListener(std::function<void()> listener) { listed_listener_ = std::move(listener); }
  // Indices, ascending, of the entries that `mask` matches: one of its
  // ";"-separated patterns, as a read of the directory would match them.
  std::vector<int> Matching(const std::string& mask) const;

  // What the linked name box shows: the selected name, or the mask.
  std::string LinkedText() const;
  // Called when an entry is selected (not when a deletion drops the
  // selection: the name box then keeps its text) and after every read.
  void SetLinkedTextListener(std::function<void(const std::string&)> listener) {
    linked_listener_ = std::move(listener);
  }

  // Tells the linked box the current LinkedText().
  void NotifyLinked();

  // What the list shows, to be put back when a command that moved it fails.
  struct State {
    std::string directory;
    std::string mask;
    NameArray items;
    int selected = -1;
    int line_break_names = 0;
    bool subdirectories = false;
    ListTotals listing_totals;
    bool folder_links = false;
    int folder_links_left_out = 0;
  };
  State SavedState() const {
    return {directory_, mask_,          Items(),         Selected(),           line_break_names_,
            subdirectories_, listing_totals_, folder_links_, folder_links_left_out_};
  }
  // Shows `state` again without reading the directory; the current directory
  // is the caller's to put back.
  void Restore(State state);

 protected:
  void OnSelected() override { NotifyLinked(); }

 private:
  // ReadList of that directory and mask; both stay as they were when it fails.
  void ReadListOf(const std::string& dir, const std::string& mask, Listing listing = kListNow);

  std::string directory_;
  std::string mask_ = "*.*";
  bool stale_ = false;  // the names are not the listing of directory_ and mask_
  bool subdirectories_ = false;
  bool folder_links_ = false;
  std::function<void(const std::string&)> linked_listener_;
  int line_break_names_ = 0;
  int folder_links_left_out_ = 0;
  ListTotals listing_totals_;
  std::function<void()> listed_listener_;
  OwnFiles own_files_;
};

}  // namespace zq
