#pragma once
// ZIP Quillon's help files: numbered topics in a small text format
// (docs/help-format.md). Toolkit-free; the help viewer shows what this reads.
#include <string>
#include <vector>

#include "platform/error.h"

namespace zq {

struct HelpSpan {
  enum Kind { kText, kEmphasis, kLink };
  Kind kind = kText;
  std::string text;
  int target = 0;  // the linked context, for kLink
};

// A paragraph or one bulleted item.
struct HelpBlock {
  bool bullet = false;
  std::vector<HelpSpan> spans;
};

struct HelpTopic {
  int context = 0;
  std::string title;
  std::vector<std::string> keywords;
  std::vector<HelpBlock> body;
};

struct HelpFile {
  std::string title;  // empty when the file names none
  int contents = 0;   // the context of the contents topic; 0: the first topic
  std::vector<HelpTopic> topics;

  const HelpTopic* Find(int context) const;
  // The topic that a file opens with; null for a file without topics.
  const HelpTopic* ContentsTopic() const;
};

// A file that breaks the format; the message names the line ("line 3: ...").
class HelpFormatError : public Error {
 public:
  HelpFormatError(int line, Message what);
  int line() const { return line_; }

 private:
  int line_;
};

// Reads a help file's text (UTF-8, LF or CR LF line ends).
HelpFile ParseHelpFile(const std::string& text);

// Reads a help file from disk. Failures carry the help viewer's words:
// "The help file <path> was not found.", "The help file <path> cannot be
// read.", "The help file <path> is damaged: line <n>: ...".
HelpFile LoadHelpFile(const std::string& path);

}  // namespace zq
