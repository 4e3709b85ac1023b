#pragma once
// The dialogs that commands need, as small interfaces: the windows answer
// them with real dialogs, tests with fixed answers.
#include <functional>
#include <string>
#include <vector>

#include "core/archive_settings.h"
#include "core/name_store.h"
#include "platform/message.h"

namespace zq {

struct Project;

// One kind of file a file dialog offers: what it shows, and the patterns of
// the names it takes, ";" between them ("*.txt", "*.*").
struct FileFilter {
  Message description;
  std::string patterns;
};

struct FileDialogRequest {
  std::string initial_dir;  // starting folder
  std::string file_name;    // in: proposed name; out: the chosen full path
  std::string default_ext;  // without the dot, e.g. "qln"
  std::vector<FileFilter> filters;
  int filter_index = 1;     // 1-based, as selected when shown
  // 1-based: the filter that shows only the files the user may run, whatever
  // their names (programs have no extension of their own here); 0 for none.
  int executable_filter = 0;
};

class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  // true on OK, with request.file_name holding the chosen full path.
  virtual bool Open(FileDialogRequest& request) = 0;
  virtual bool Save(FileDialogRequest& request) = 0;
};

// The directory selection dialog: shows `dir` first, returns true on OK with
// `dir` set to the chosen directory.
class DirectoryDialog {
 public:
  virtual ~DirectoryDialog() = default;
  virtual bool SelectDirectory(std::string& dir) = 0;
};

// The caption of the program's message boxes and its application name.
inline constexpr const char* kApplicationTitle = "ZIP Quillon";

// A message box with one OK button and the stop icon.
class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  virtual void Stop(const Message& text, const std::string& caption) = 0;
};

// "Save changes to <name>?" with the buttons Save, Discard and Cancel.
enum class SaveChangesAnswer { kSave, kDiscard, kCancel };
class SaveChangesQuestion {
 public:
  virtual ~SaveChangesQuestion() = default;
  virtual SaveChangesAnswer Ask(const std::string& name) = 0;
};

// Width of a text in pixels in the main window's font.
class TextMeasure {
 public:
  virtual ~TextMeasure() = default;
  virtual int Width(const std::string& text) const = 0;
};

// What the Setup dialog shows and hands back.
struct SetupValues {
  std::string title_text;  // the caption prefix
  std::string appname;
  std::string zip_path;
  std::string dest_path;
  bool save_defaults = false;
  bool subdirectories = false;  // the project's "Include subdirectories"
  ArchiveSettings archives;     // the project's release settings
  int pack_threads = 0;         // the machine's most packing threads, 0: one per core
};

class SetupDialog {
 public:
  virtual ~SetupDialog() = default;
  // true on OK, with the values as the user left them.
  virtual bool Edit(SetupValues& values) = 0;
};

// Shows the trash's names in the order they were thrown; returns when closed.
class TrashView {
 public:
  virtual ~TrashView() = default;
  // The trash's names; the view may take some back into the unused list.
  virtual void Show(Project& project) = 0;
};

// The Rules window: the rules' texts in order ("P bin/*"), edited; true on
// OK, with every text one that ParseRule reads. `files` lists the files of
// the source directory that the window counts each rule's share of; it may
// be called on another thread, and run on after Edit has returned.
class RulesDialog {
 public:
  virtual ~RulesDialog() = default;
  virtual bool Edit(std::vector<std::string>& rules, const std::function<NameArray()>& files) = 0;
};

}  // namespace zq
