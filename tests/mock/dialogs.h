#pragma once
// Stand-ins for the dialogs the commands ask: scripted answers in place of a
// user, and every request kept for the test to look at.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/dialogs.h"
#include "platform/error.h"

namespace zq::mock {

// Answers each dialog with the next queued answer, then with `answer` once the
// queue is empty; nullopt is Cancel.
class FileDialogs : public zq::FileDialogs {
 public:
  std::deque<std::optional<std::string>> queue;
  std::optional<std::string> answer;
  std::vector<FileDialogRequest> opened, saved;  // as handed over, before the answer

  bool Open(FileDialogRequest& request) override {
    opened.push_back(request);
    return Answer(request);
  }
  bool Save(FileDialogRequest& request) override {
    saved.push_back(request);
    return Answer(request);
  }

 private:
  bool Answer(FileDialogRequest& request) {
    std::optional<std::string> next = answer;
    if (!queue.empty()) {
      next = std::move(queue.front());
      queue.pop_front();
    }
    if (!next) {
      request.file_name = "changed by a cancelled dialog";  // must not be taken
      return false;
    }
    request.file_name = *next;
    return true;
  }
};

// Answers with `answer` (nullopt: Cancel), or fails with `failure`.
class DirectoryDialog : public zq::DirectoryDialog {
 public:
  std::optional<std::string> answer;
  std::optional<Message> failure;  // the message of the Error it throws
  std::function<void()> while_shown;   // what the real dialog does meanwhile, e.g. change directory
  std::vector<std::string> offered;    // the directory it was shown with

  bool SelectDirectory(std::string& dir) override {
    offered.push_back(dir);
    if (while_shown) while_shown();
    if (failure) throw Error(*failure);
    if (!answer) return false;
    dir = *answer;
    return true;
  }
};

// Keeps each stop box as (English text, caption).
class MessageBoxes : public zq::MessageBoxes {
 public:
  std::vector<std::pair<std::string, std::string>> shown;
  void Stop(const Message& text, const std::string& caption) override { shown.emplace_back(text.English(), caption); }
};

// A request's filters as the design wrote them: "Text Files (*.txt)|*.txt|All Files|*.*".
inline std::string FilterText(const FileDialogRequest& request) {
  std::string text;
  for (const FileFilter& filter : request.filters) {
    if (!text.empty()) text += '|';
    text += filter.description.English() + '|' + filter.patterns;
  }
  return text;
}

// Answers "Save changes to <name>?" with the next queued answer, then with
// `answer`; keeps the names it was asked about.
class SaveChangesQuestion : public zq::SaveChangesQuestion {
 public:
  std::deque<SaveChangesAnswer> queue;
  SaveChangesAnswer answer = SaveChangesAnswer::kDiscard;
  std::vector<std::string> asked;
  SaveChangesAnswer Ask(const std::string& name) override {
    asked.push_back(name);
    if (queue.empty()) return answer;
    const SaveChangesAnswer next = queue.front();
    queue.pop_front();
    return next;
  }
};

// The Rules window: hands back `answer` (nullopt: Cancel); keeps the texts
// it was shown and the files it was given to count.
class RulesDialog : public zq::RulesDialog {
 public:
  std::optional<std::vector<std::string>> answer;
  std::vector<std::string> shown;
  NameArray files;
  bool Edit(std::vector<std::string>& rules, const std::function<NameArray()>& list_files) override {
    shown = rules;
    files = list_files();
    if (!answer) return false;
    rules = *answer;
    return true;
  }
};

}  // namespace zq::mock
