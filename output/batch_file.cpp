#include "output/batch_file.h"

#include <string_view>

#include "output/sections.h"
#include "platform/error.h"
#include "platform/names.h"
#include "platform/textfile.h"

namespace zq {

namespace {

bool Unwritable(std::string_view text) {
  for (unsigned char c : text)
    if (c == '"' || IsControlChar(c)) return true;
  return false;
}

void CheckWritable(const char* what, std::string_view text) {
  if (Unwritable(text))
    throw Error(std::string("Cannot write the ") + what + " \"" + EscapeControlChars(text) +
                "\" into the batch file: it holds a double quote or a control character");
}

// A list entry names a file of the source directory; one from a hand-made
// project file could name any file ("../../secret", "/etc/shadow").
void CheckFileName(const std::string& name) {
  if (name == "." || name == ".." || name.find('/') != std::string::npos)
    throw Error("Cannot write the file name \"" + EscapeControlChars(name) +
                "\" into the batch file: it is no file of the source directory");
}

// Inside double quotes, backslashes before the closing quote are read by the
// usual C runtime rules as escaping it: doubled, they stand for themselves.
void CloseQuote(std::string& out, std::string_view text) {
  size_t n = 0;
  while (n < text.size() && text[text.size() - 1 - n] == '\\') ++n;
  out.append(n, '\\');
  out += '"';
}

// cmd.exe expands "%" everywhere, inside quotes too.
void AppendDoubled(std::string& out, std::string_view text) {
  size_t start = 0;
  for (;;) {
    const size_t pct = text.find('%', start);
    if (pct == std::string_view::npos) {
      out.append(text.substr(start));
      return;
    }
    out.append(text.substr(start, pct + 1 - start));
    out += '%';
    start = pct + 1;
  }
}

// A path with a blank or a character that cmd.exe treats specially is quoted;
// any other stays as typed.
void AppendPath(std::string& out, std::string_view path) {
  const bool quote = path.find_first_of(" &|<>^(),;=") != std::string_view::npos;
  if (quote) out += '"';
  AppendDoubled(out, path);
  if (quote) CloseQuote(out, path);
}

// Collects the lines in a vector.
class LineSink {
 public:
  void Begin() { lines_.emplace_back(); }
  std::string& Text() { return lines_.back(); }
  void End() {}
  std::vector<std::string> Take() { return std::move(lines_); }

 private:
  std::vector<std::string> lines_;
};

// Hands each line, followed by CR LF, to the file as it is written.
class StreamSink {
 public:
  explicit StreamSink(ChunkedOutput& out) : out_(out) {}
  void Begin() { line_.clear(); }
  std::string& Text() { return line_; }
  void End() {
    line_ += "\r\n";
    out_.Append(line_);
  }

 private:
  ChunkedOutput& out_;
  std::string line_;
};

template <class Sink>
void Line(Sink& sink, std::string_view text) {
  sink.Begin();
  sink.Text().append(text);
  sink.End();
}

template <class Sink>
void BuildBatchFile(const Project& project, const Clock& clock, Sink& sink) {
  const std::string date = clock.Date();
  const std::string time = clock.Time();
  Line(sink, "REM batch file for Halbrook");
  sink.Begin();
  sink.Text() += "REM Made: ";
  AppendDoubled(sink.Text(), date);
  sink.Text() += " -- ";
  AppendDoubled(sink.Text(), time);
  sink.End();
  Line(sink, " ");

  bool values_checked = false;
  for (int c = 0; c < 4; ++c) {
    if (c > 0) Line(sink, "");
    Line(sink, std::string("REM ") + kArchiveSections[c].title);
    const NameList& list = project.Categories[static_cast<size_t>(c)];
    if (list.Empty()) continue;
    if (!values_checked) {
      // Without a program the line would start with the archive's name, and
      // the command interpreter would open the archive.
      if (project.ZIPPath.empty())
        throw Error("The batch file needs a ZIP program: choose the ZIP program in Setup");
      // Only a value that is actually written can do harm.
      CheckWritable("ZIP program", project.ZIPPath);
      CheckWritable("destination", project.DestPath);
      CheckWritable("application name", project.Appname);
      values_checked = true;
    }
    // Everything in front of the file name is the same for the whole section.
    std::string prefix;
    AppendPath(prefix, project.ZIPPath);
    prefix += ' ';
    AppendPath(prefix, ArchiveName(project, c));
    prefix += " \"";
    for (const std::string& name : list.Items()) {
      // One scan decides both the refusal and whether a "%" needs doubling.
      bool percent = false, slash = false;
      for (unsigned char ch : name) {
        if (ch == '"' || IsControlChar(ch)) CheckWritable("file name", name);
        percent |= ch == '%';
        slash |= ch == '/';
      }
      if (slash || (name.size() <= 2 && name.find_first_not_of('.') == std::string::npos && !name.empty()))
        CheckFileName(name);
      sink.Begin();
      std::string& text = sink.Text();
      text += prefix;
      if (percent)
        AppendDoubled(text, name);
      else
        text += name;
      if (!name.empty() && name.back() == '\\')
        CloseQuote(text, name);
      else
        text += '"';
      sink.End();
    }
  }
  Line(sink, " ");
  Line(sink, "REM ----------- end of Batch File ----------");
}

}  // namespace

std::vector<std::string> BatchFileLines(const Project& project, const Clock& clock) {
  LineSink sink;
  BuildBatchFile(project, clock, sink);
  return sink.Take();
}

std::string BatchFileName(const Project& project) { return project.Appname + "ZIP.bat"; }

void MakeBatchFile(const Project& project, const Clock& clock) {
  const std::string name = BatchFileName(project);
  // "/" would reach into another directory; "\" and control characters make
  // no file name on the Windows machine the batch file is meant for.
  if (!AppnameMakesFileName(project.Appname))
    throw FileWriteError(FileWriteError::kCreate, "Cannot create file " + name);

  // Written as it is made: a name that cannot be written stops it, and the
  // old file stays as it was.
  ReplaceFile(
      name,
      [&](ChunkedOutput& out) {
        StreamSink sink(out);
        BuildBatchFile(project, clock, sink);
      },
      Links::kReplace);
}

}  // namespace zq
