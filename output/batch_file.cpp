#include "output/batch_file.h"

#include <string_view>

#include "core/sections.h"
#include "output/appname_file.h"
#include "output/entry_names.h"
#include "platform/error.h"
#include "platform/names.h"
#include "platform/replace_file.h"

namespace zq {

namespace {

bool Unwritable(std::string_view text) {
  for (unsigned char c : text)
    if (c == '"' || IsControlChar(c)) return true;
  return false;
}

void CheckWritable(const MessagePattern& what, std::string_view text) {
  if (Unwritable(text)) throw Error(Message(msg::kCannotWriteIntoBatch, what, EscapeControlChars(text)));
}

// The command interpreter the batch file is meant for separates folders with "\".
template <class Out>
void AppendWithBackslashes(Out& out, std::string_view name) {
  for (size_t from = 0;;) {
    const size_t slash = name.find('/', from);
    out.Append(name.substr(from, slash == std::string_view::npos ? slash : slash - from));
    if (slash == std::string_view::npos) return;
    out.Append('\\');
    from = slash + 1;
  }
}

// Inside double quotes, backslashes before the closing quote are read by the
// usual C runtime rules as escaping it: doubled, they stand for themselves.
template <class Out>
void CloseQuote(Out& out, std::string_view text) {
  size_t n = 0;
  while (n < text.size() && text[text.size() - 1 - n] == '\\') ++n;
  out.Append(std::string_view(text.data() + text.size() - n, n));
  out.Append('"');
}

// cmd.exe expands "%" everywhere, inside quotes too.
template <class Out>
void AppendDoubled(Out& out, std::string_view text) {
  size_t start = 0;
  for (;;) {
    const size_t pct = text.find('%', start);
    if (pct == std::string_view::npos) {
      out.Append(text.substr(start));
      return;
    }
    out.Append(text.substr(start, pct + 1 - start));
    out.Append('%');
    start = pct + 1;
  }
}

// A path with a blank or a character that cmd.exe treats specially is quoted;
// any other stays as typed.
template <class Out>
void AppendPath(Out& out, std::string_view path) {
  const bool quote = path.find_first_of(" &|<>^(),;=") != std::string_view::npos;
  if (quote) out.Append('"');
  AppendDoubled(out, path);
  if (quote) CloseQuote(out, path);
}

// Appends to a string.
struct StringOut {
  std::string& text;
  void Append(std::string_view bytes) { text.append(bytes); }
  void Append(char c) { text += c; }
};

// Collects the lines in a vector.
class LineSink {
 public:
  LineSink() { lines_.emplace_back(); }
  void Append(std::string_view bytes) { lines_.back().append(bytes); }
  void Append(char c) { lines_.back() += c; }
  void EndLine() { lines_.emplace_back(); }
  std::vector<std::string> Take() {
    lines_.pop_back();
    return std::move(lines_);
  }

 private:
  std::vector<std::string> lines_;
};

// Hands the bytes straight to the file as it is written, each line ended by CR LF.
class StreamSink {
 public:
  explicit StreamSink(ChunkedOutput& out) : out_(out) {}
  void Append(std::string_view bytes) { out_.Append(bytes); }
  void Append(char c) { out_.Append(c); }
  void EndLine() { out_.Append(std::string_view("\r\n", 2)); }

 private:
  ChunkedOutput& out_;
};

template <class Sink>
void Line(Sink& sink, std::string_view text) {
  sink.Append(text);
  sink.EndLine();
}

// What a byte of a file name asks for, looked up once per byte.
enum : unsigned char { kRefused = 1, kPercent = 2, kSlash = 4 };
struct ByteClasses {
  unsigned char of[256] = {};
  constexpr ByteClasses() {
    for (int c = 0; c < 256; ++c) {
      if (c == '"' || c < 0x20 || c == 0x7f) of[c] |= kRefused;  // as IsControlChar
      if (c == '%') of[c] |= kPercent;
      if (c == '/') of[c] |= kSlash;
    }
  }
};
constexpr ByteClasses kByteClasses;

template <class Sink>
void BuildBatchFile(const Project& project, const Clock& clock, Sink& sink) {
  const std::string date = clock.Date();
  const std::string time = clock.Time();
  Line(sink, "REM batch file for Halbrook");
  sink.Append("REM Made: ");
  AppendDoubled(sink, date);
  sink.Append(" -- ");
  AppendDoubled(sink, time);
  sink.EndLine();
  // What the ZIP program called once per file cannot do, said where it applies.
  if (project.Archives().keep_links)
    Line(sink, "REM Links are packed as the files they lead to: this batch file cannot keep them.");
  Line(sink, " ");

  bool values_checked = false;
  for (int c = 0; c < kCategoryCount; ++c) {
    if (c > 0) Line(sink, "");
    sink.Append("REM ");
    Line(sink, kArchiveSections[c].title);
    const NameList& list = project.Categories[static_cast<size_t>(c)];
    if (list.Empty()) continue;
    if (const std::string root = RootFolderName(project.Archives(), project.Appname, c); !root.empty()) {
      CheckWritable(msg::kTheRootFolder, root);
      sink.Append("REM Not in the root folder ");
      AppendDoubled(sink, root);
      Line(sink, ": this batch file cannot put a folder around the entries.");
    }
    if (!values_checked) {
      // Without a program the line would start with the archive's name, and
      // the command interpreter would open the archive.
      if (project.ZIPPath.empty())
        throw Error(Message(msg::kBatchNeedsZipProgram));
      // Only a value that is actually written can do harm.
      CheckWritable(msg::kTheZipProgram, project.ZIPPath);
      CheckWritable(msg::kTheDestination, project.DestPath);
      CheckWritable(msg::kTheApplicationName, project.Appname);
      values_checked = true;
    }
    // Everything in front of the file name is the same for the whole section.
    std::string prefix;
    StringOut prefix_out{prefix};
    AppendPath(prefix_out, project.ZIPPath);
    prefix += ' ';
    const std::string archive = ArchiveName(project, c);
    if (!project.Archives().archive_name.empty()) CheckWritable(msg::kTheArchiveName, archive);
    AppendPath(prefix_out, archive);
    prefix += " \"";
    std::string joined;
    for (const Name& entry : list.Items()) {
      const std::string_view name = entry.Text(joined);
      // One scan decides the refusal and whether a "%" needs doubling.
      unsigned char seen = 0;
      for (unsigned char ch : name) seen |= kByteClasses.of[ch];
      if (seen & kRefused) CheckWritable(msg::kTheFileName, name);
      // A list entry names a file of the source directory (with subdirectories
      // a path below it); one from a hand-made project file could name any
      // file ("../../secret").
      if ((seen & kSlash) || (name.size() <= 2 && name.find_first_not_of('.') == std::string::npos))
        CheckEntryName(name, project.Subdirectories(), c);
      sink.Append(prefix);
      if (seen & kSlash) {
        std::string written;
        StringOut written_out{written};
        AppendWithBackslashes(written_out, name);
        AppendDoubled(sink, written);
      } else if (seen & kPercent) {
        AppendDoubled(sink, name);
      } else {
        sink.Append(name);
      }
      if (!name.empty() && name.back() == '\\')
        CloseQuote(sink, name);
      else
        sink.Append('"');
      sink.EndLine();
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
  if (!AppnameMakesFileName(project.Appname)) throw AppnameFileError(name);
  CheckArchiveSettings(project.Archives(), project.Appname);
  CheckEntryFiles(project);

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
