#include "commands/command_line.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <future>
#include <iostream>
#include <map>
#include <set>

#include "commands/file_menu.h"
#include "commands/output_menu.h"
#include "commands/pack_command.h"
#include "commands/update.h"
#include "core/sections.h"
#include "files/project_file.h"
#include "output/batch_file.h"
#include "output/entry_names.h"
#include "output/own_outputs.h"
#include "output/packer.h"
#include "output/shell_script.h"
#include "output/sizes.h"
#include "output/update_report.h"
#include "output/verify.h"
#include "platform/error.h"
#include "platform/fs.h"
#include "platform/interrupt.h"
#include "platform/message_patterns.h"
#include "platform/names.h"
#include "platform/replace_file.h"

namespace zq {

namespace {

// The Update's one message box cannot show here: it becomes a failure.
class FailingMessageBoxes : public MessageBoxes {
 public:
  void Stop(const Message& text, const std::string&) override { throw Error(text); }
};

class Messages {
 public:
  Messages(std::ostream& err, bool verbose) : err_(err), verbose_(verbose) {}
  // Every message in English, as the window's would be without a translation.
  void Say(const std::string& text) { Write(Line(text)); }
  // Say()'s line, for many lines written together through Write(): the
  // error stream is unbuffered, one write per line would cost a system call each.
  static std::string Line(const Message& message) { return Line(message.English()); }
  static std::string Line(const std::string& text) {
    return std::string(kProgramName) + ": " + EscapeControlChars(text) + '\n';
  }
  void Write(const std::string& lines) { err_.write(lines.data(), static_cast<std::streamsize>(lines.size())); }
  void Tell(const Message& message) {
    if (verbose_) Say(message.English());
  }
  void Fail(const std::string& text) { Say(ErrorBoxText(text)); }
  void Fail(const Message& message) { Fail(message.English()); }
  // One line that each call overwrites in place; ClearProgress() blanks it.
  void Progress(const Message& message) {
    std::string line = std::string(kProgramName) + ": " + EscapeControlChars(message.English());
    const size_t length = line.size();
    if (length < progress_length_) line.append(progress_length_ - length, ' ');
    err_ << '\r' << line << std::flush;
    progress_length_ = length;
  }
  void ClearProgress() {
    if (progress_length_ == 0) return;
    err_ << '\r' << std::string(progress_length_, ' ') << '\r' << std::flush;
    progress_length_ = 0;
  }

 private:
  std::ostream& err_;
  bool verbose_;
  size_t progress_length_ = 0;
};

size_t ClassifiedCount(const Project& project) {
  size_t n = project.TrashList.Items().size();
  for (const auto& list : project.Categories) n += list.Items().size();
  return n;
}

void RunUpdate(Project& project, Messages& messages) {
  const size_t classified_before = ClassifiedCount(project);
  FailingMessageBoxes boxes;
  // The project is saved before the report is written: when the save fails,
  // an earlier report stays rather than one that lists removals the project
  // file still holds.
  const NewFiles found = UpdateCommand(project, boxes, [] {}, DefaultClock(), [&project] { SaveProject(project); });
  const std::string report = JoinPath(CurrentDir(), kUpdateReportFile);
  // What the rules placed came in as new: it was not among the classified names before.
  const size_t removed = classified_before + found.placed - ClassifiedCount(project);
  const Message removed_count = Counted(removed, msg::kNameCount, msg::kNamesCount);
  const Message found_count = Counted(found.found, msg::kNewFileCount, msg::kNewFilesCount);
  if (project.Rules().empty())
    messages.Tell(Message(msg::kUpdated, removed_count, found_count, report, project.ProjectFile));
  else
    messages.Tell(Message(msg::kUpdatedPlaced, removed_count, found_count, found.placed, report, project.ProjectFile));
  if (const int links = project.Unused.FolderLinksLeftOut(); links > 0)
    messages.Tell(Message(msg::kUpdateLeftOutFolderLinks, Counted(static_cast<size_t>(links), msg::kFolderLinkCount,
                                                                msg::kFolderLinksCount)));
}

bool RunCheck(const Project& project, Messages& messages) {
  const CheckFindings findings = CheckProject(project);
  std::string lines;
  auto add = [&](const Message& message) {
    lines += Messages::Line(message);
    if (lines.size() >= (size_t{1} << 16)) {
      messages.Write(lines);
      lines.clear();
    }
  };
  for (const auto& name : findings.unclassified) add(Message(msg::kNotClassified, name));
  for (const auto& gone : findings.gone)
    add(Message(msg::kClassifiedButGone, gone.name, std::string(kCategoryLetters[gone.category])));
  for (const size_t rule : findings.idle_rules)
    add(Message(msg::kRuleMatchesNoFile, RuleKey(rule), RuleText(project.Rules()[rule])));
  messages.Write(lines);
  const std::string& dir = project.Unused.Directory();
  if (findings.Clean()) {
    messages.Tell(Message(msg::kCheckClean, dir));
  } else {
    messages.Tell(Message(msg::kCheckFindings, Counted(findings.unclassified.size(), msg::kFileCount, msg::kFilesCount),
                          Counted(findings.gone.size(), msg::kClassifiedNameCount, msg::kClassifiedNamesCount), dir));
  }
  return findings.Clean();
}

Message ProgressMessage(const PackProgress::Snapshot& s) {
  return Message(msg::kPackingProgress, GroupedNumber(s.files_done), GroupedNumber(s.files_total),
                 ByteSize(s.bytes_done), ByteSize(s.bytes_total));
}

// Packs on another thread while this one shows the progress, and lets an
// interrupt cancel the packing before the program ends by it.
class CommandLinePackRunner : public PackRunner {
 public:
  CommandLinePackRunner(Messages& messages, bool show_progress, std::string source_dir,
                        const InterruptWatch& interrupt)
      : messages_(messages), show_progress_(show_progress), source_dir_(std::move(source_dir)),
        interrupt_(interrupt) {}

  PackResult Run(const PackJob& project_job) override {
    PackJob job = project_job;
    // The directory the project's source directory led to when it was opened:
    // the files are read there, and a relative destination starts there.
    job.source_dir = source_dir_;
    PackProgress progress;
    const InterruptWatch& interrupt = interrupt_;
    auto packing =
        std::async(std::launch::async, [&] { return PackArchives(job, &progress, &interrupt.flag()); });
    if (show_progress_) {
      // Shown once the totals are known, and once more at the end.
      auto show = [&] {
        const PackProgress::Snapshot now = progress.Now();
        if (now.files_total > 0) messages_.Progress(ProgressMessage(now));
      };
      while (packing.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) show();
      show();
      messages_.ClearProgress();
    }
    result_ = packing.get();
    if (interrupt.signal() != 0) {
      if (result_.cancelled) messages_.Fail(Message(msg::kPackingCancelled));
      interrupt.Reraise();
    }
    return result_;
  }

  const PackResult& result() const { return result_; }

 private:
  Messages& messages_;
  bool show_progress_;
  std::string source_dir_;
  const InterruptWatch& interrupt_;
  PackResult result_;
};

// False when an archive could not be made; every reason is told.
bool RunPack(Project& project, Messages& messages, bool show_progress, bool force, const InterruptWatch& interrupt) {
  CommandLinePackRunner runner(messages, show_progress, project.Unused.Directory(), interrupt);
  try {
    PackArchivesCommand(project, runner, force);
  } catch (const Error&) {
    if (runner.result().Errors().empty()) throw;  // nothing was packed
  }
  bool ok = true;
  for (const PackOutcome& archive : runner.result().archives) {
    if (archive.made)
      messages.Tell(Message(
          msg::kArchivePacked, archive.archive,
          Message(archive.files == 1 ? msg::kFileCount : msg::kFilesCount, GroupedNumber(archive.files)),
          ByteSize(archive.size)));
    // Told without --verbose too: nothing was made for it.
    if (archive.up_to_date) messages.Say(Message(msg::kArchiveUpToDate, BareName(archive.archive)).English());
  }
  if (!runner.result().checksums.empty()) messages.Tell(Message(msg::kChecksumsWritten, runner.result().checksums));
  // One line per archive that failed, told as it is (a name may hold a line break).
  for (const PackOutcome& archive : runner.result().archives)
    if (!archive.error.empty()) {
      messages.Fail(archive.error.English());
      ok = false;
    }
  // Which archives failed, and that their old ones stay, is said in any case.
  if (ok)
    messages.Tell(project.StatusText());
  else
    messages.Fail(project.StatusText());
  return ok;
}

// False when an archive is not what the source directory holds; every
// finding is told.
bool RunVerify(const Project& project, Messages& messages, const InterruptWatch& interrupt) {
  PackJob job = PackJobFor(project);
  job.source_dir = project.Unused.Directory();
  const VerifyResult result = VerifyArchives(job, &interrupt.flag());
  if (interrupt.signal() != 0) interrupt.Reraise();
  std::string lines;
  for (const VerifyFinding& finding : result.findings) lines += Messages::Line(FindingMessage(finding));
  messages.Write(lines);
  const Message archives = Counted(result.archives, msg::kArchiveCount, msg::kArchivesCount);
  if (result.Clean())
    messages.Tell(Message(msg::kVerifyClean, archives, Counted(result.entries, msg::kEntryCount, msg::kEntriesCount)));
  else
    messages.Tell(Message(msg::kVerifyFindings,
                          Counted(result.findings.size(), msg::kDifferenceCount, msg::kDifferencesCount), archives));
  return result.Clean();
}

}  // namespace

CheckFindings CheckProject(const Project& project) {
  CheckEntryNames(project);
  // The same listing as the Update's, read beside the unused list, which stays as loaded.
  const NameArray listing = project.Unused.ReadListing().names;
  std::map<std::string, int> present;
  for (const Name& name : listing) ++present[name.str()];

  CheckFindings findings;
  // Each name held by a list accounts for one file of that name, as in the Update.
  auto take = [&present](const std::string& name) {
    auto it = present.find(name);
    if (it == present.end() || it->second == 0) return false;
    --it->second;
    return true;
  };
  for (int c = 0; c < kCategoryCount; ++c)
    for (const auto& name : project.Categories[static_cast<size_t>(c)].Items())
      if (!take(name)) findings.gone.push_back({c, name});
  for (const auto& name : project.TrashList.Items()) take(name);

  const std::vector<std::string> own = OwnOutputs(project, project.Unused.Directory());
  const std::set<std::string> own_outputs(own.begin(), own.end());
  for (const Name& entry : listing) {
    std::string name = entry.str();
    if (own_outputs.count(name)) continue;
    if (take(name)) findings.unclassified.push_back(std::move(name));
  }
  // A rule that a rule before it hides still matches its files: it is no warning.
  const std::vector<bool> matching = project.Rules().MatchingAny(listing);
  for (size_t i = 0; i < matching.size(); ++i)
    if (!matching[i]) findings.idle_rules.push_back(i);
  return findings;
}

void ListProject(const Project& project, std::ostream& out) {
  std::string lines;
  const RuleSet& rules = project.Rules();
  auto list = [&](const NameList& names, char letter) {
    RuleSet::Matcher matcher(rules);
    std::string scratch;
    for (const Name& name : names.Items()) {
      lines += letter;
      lines += '\t';
      lines += EscapeControlChars(name.Text(scratch));
      if (const size_t rule = rules.empty() ? RuleSet::kNone : matcher.FirstMatch(name); rule != RuleSet::kNone) {
        lines += '\t';
        lines += EscapeControlChars(RuleText(rules[rule]));
      }
      lines += '\n';
      if (lines.size() >= (size_t{1} << 16)) {
        out.write(lines.data(), static_cast<std::streamsize>(lines.size()));
        lines.clear();
      }
    }
  };
  for (int c = 0; c < kCategoryCount; ++c) list(project.Categories[static_cast<size_t>(c)], kCategoryLetters[c][0]);
  list(project.TrashList, RuleLetter(RuleCategory::kTrash));
  out.write(lines.data(), static_cast<std::streamsize>(lines.size()));
  out.flush();
}

int RunCommandLine(const CommandLineRequest& request, std::ostream& err) {
  return RunCommandLine(request, err, std::cout);
}

int RunCommandLine(const CommandLineRequest& request, std::ostream& err, std::ostream& out) {
  Messages messages(err, request.verbose);
  if (request.project_file.empty()) {
    messages.Fail(Message(msg::kNoProjectFileGiven));
    return kExitUsage;
  }
  if (const int problem = ReadableFileError(request.project_file)) {
    const Message reason = problem == EISDIR   ? SystemErrorMessage(EISDIR)
                           : problem == EINVAL ? Message(msg::kNotRegularFile)
                                               : ErrnoMessage(problem);
    messages.Fail(Message(msg::kCannotOpenProjectFile, request.project_file, reason));
    return kExitUsage;
  }
  // Any other file would be rewritten as a project, and its source directory taken as "/".
  try {
    if (!IsProjectFile(request.project_file)) {
      messages.Fail(Message(msg::kNotAProjectFile, request.project_file));
      return kExitUsage;
    }
  } catch (const Error& e) {
    messages.Fail(e.what());
    return kExitUsage;
  }

  Project project;
  LeaveOwnOutputsOutOfListings(project);
  // One watch for the whole run: a signal stops the file being written (its
  // temporary file removed, the old file kept) or the packing, and the
  // program then ends by it.
  InterruptWatch interrupt;
  auto stop_if_interrupted = [&interrupt] {
    if (interrupt.signal() != 0) interrupt.Reraise();
  };
  try {
    GivenFileDialogs given(AbsolutePath(request.project_file));
    OpenCommand(project, given);
    project.PackThreads = request.jobs;  // the machine's setting, which no settings file gives here
    messages.Tell(Message(msg::kOpened, project.ProjectFile, project.Unused.Directory()));
    stop_if_interrupted();

    if (request.update) RunUpdate(project, messages);
    stop_if_interrupted();
    if (request.check && !RunCheck(project, messages)) return kExitFailed;
    stop_if_interrupted();
    if (request.list) ListProject(project, out);
    stop_if_interrupted();
    if (request.batch) {
      MakeBatchFileCommand(project);
      messages.Tell(Message(msg::kBatchFileWritten, JoinPath(CurrentDir(), BatchFileName(project))));
    }
    stop_if_interrupted();
    if (request.script) {
      MakeShellScriptCommand(project);
      messages.Tell(Message(msg::kShellScriptWritten, JoinPath(CurrentDir(), ShellScriptName(project))));
    }
    stop_if_interrupted();
    if (request.pack && !RunPack(project, messages, request.show_progress, request.force, interrupt))
      return kExitFailed;
    stop_if_interrupted();
    if (request.verify && !RunVerify(project, messages, interrupt)) return kExitFailed;
  } catch (const FileWriteError& e) {
    stop_if_interrupted();
    // The window's words name neither the directory nor the reason.
    messages.Fail(e.Detailed());
    return kExitFailed;
  } catch (const RuleError& e) {
    // A rule the program cannot read: the project file is one it cannot read.
    messages.Fail(e.what());
    return kExitUsage;
  } catch (const ArchiveSettingsError& e) {
    // So are archives' settings that make no names.
    messages.Fail(e.what());
    return kExitUsage;
  } catch (const std::exception& e) {
    stop_if_interrupted();
    messages.Fail(e.what());
    return kExitFailed;
  }
  stop_if_interrupted();
  return kExitDone;
}

}  // namespace zq
