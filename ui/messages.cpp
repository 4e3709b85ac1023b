#include "ui/messages.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <vector>

#include "ui/byte_text.h"

namespace zq::ui {

namespace {

// Every message and status text of the layers below that a window shows,
// "%1", "%2" standing for what is put in: names, numbers, and parts marked as
// messages of their own (a reason after a file name), which are translated in
// turn. A name is never translated, whatever words it holds. The first
// pattern that makes the whole text is taken.
enum : unsigned { kPart1 = 1, kPart2 = 2, kPart3 = 4 };

struct PatternText {
  const char* english;
  unsigned message_parts = 0;
};

const PatternText kPatterns[] = {
    // A status text with a note after it.
    {QT_TRANSLATE_NOOP("Messages", "%1 (1 file with a line break in its name is not listed)"), kPart1},
    {QT_TRANSLATE_NOOP("Messages", "%1 (%2 files with line breaks in their names are not listed)"), kPart1},
    // Errors of files and names.
    {QT_TRANSLATE_NOOP("Messages", "File not found")},
    {QT_TRANSLATE_NOOP("Messages", "Invalid filename")},
    {QT_TRANSLATE_NOOP("Messages", "Too many open files")},
    {QT_TRANSLATE_NOOP("Messages", "File access denied")},
    {QT_TRANSLATE_NOOP("Messages", "I/O error %1")},
    {QT_TRANSLATE_NOOP("Messages", "Is a directory")},
    {QT_TRANSLATE_NOOP("Messages", "Not a regular file")},
    {QT_TRANSLATE_NOOP("Messages", "Stream write error")},
    {QT_TRANSLATE_NOOP("Messages", "Cannot create file %1: %2"), kPart2},
    {QT_TRANSLATE_NOOP("Messages", "Cannot create file %1")},
    {QT_TRANSLATE_NOOP("Messages", "Cannot write file %1: %2"), kPart2},
    {QT_TRANSLATE_NOOP("Messages", "Cannot read file %1: %2"), kPart2},
    {QT_TRANSLATE_NOOP("Messages", "Cannot open file %1: %2"), kPart2},
    {QT_TRANSLATE_NOOP("Messages", "Cannot open file %1")},
    {QT_TRANSLATE_NOOP("Messages", "Cannot make %1: %2"), kPart2},
    {QT_TRANSLATE_NOOP("Messages", "File %1 is larger than 1 GiB and was not read")},
    {QT_TRANSLATE_NOOP("Messages", "Unable to write to %1: %2 holds %3")},
    {QT_TRANSLATE_NOOP("Messages", "Unable to write to %1")},
    {QT_TRANSLATE_NOOP("Messages", "Invalid file name - %1")},
    {QT_TRANSLATE_NOOP("Messages", "List index out of bounds (%1)")},
    {QT_TRANSLATE_NOOP("Messages", "Cannot open project file %1: %2"), kPart2},
    {QT_TRANSLATE_NOOP("Messages", "The help file %1 was not found.")},
    {QT_TRANSLATE_NOOP("Messages", "The help file %1 cannot be read.")},
    {QT_TRANSLATE_NOOP("Messages", "The help file %1 is damaged: %2.")},
    // The batch file and the shell script.
    {QT_TRANSLATE_NOOP("Messages", "The batch file needs a ZIP program: choose the ZIP program in Setup")},
    {QT_TRANSLATE_NOOP("Messages",
                      "Cannot write the file name \"%1\" into the batch file: it is no file of the source directory")},
    {QT_TRANSLATE_NOOP("Messages",
                      "Cannot write the %1 \"%2\" into the batch file: it holds a double quote or a control character"), kPart1},
    {QT_TRANSLATE_NOOP("Messages", "Refused \"%1\" in \"%2\" Files: it is no file of the source directory")},
    {QT_TRANSLATE_NOOP("Messages", "Refused \"%1\": it is no file of the source directory")},
    {QT_TRANSLATE_NOOP("Messages", "Interrupted")},
    {QT_TRANSLATE_NOOP("Messages", "ZIP program")},
    {QT_TRANSLATE_NOOP("Messages", "destination")},
    {QT_TRANSLATE_NOOP("Messages", "application name")},
    {QT_TRANSLATE_NOOP("Messages", "file name")},
    // Commands.
    {QT_TRANSLATE_NOOP("Messages", "Please open or save a project before an update can be done.")},
    {QT_TRANSLATE_NOOP("Messages", "Packing cancelled: no archive was replaced")},
    {QT_TRANSLATE_NOOP("Messages", "Packed %1"), kPart1},
    {QT_TRANSLATE_NOOP("Messages", "Source dir - %1")},
    {QT_TRANSLATE_NOOP("Messages", "1 more file in subfolders: Setup, Include subdirectories")},
    {QT_TRANSLATE_NOOP("Messages", "%1 more files in subfolders: Setup, Include subdirectories")},
    {QT_TRANSLATE_NOOP("Messages", "More than %1 files in subfolders: Setup, Include subdirectories")},
    {QT_TRANSLATE_NOOP("Messages", "Files: %1")},
    // The file dialogs' kinds of file.
    {QT_TRANSLATE_NOOP("Messages", "ZIP Quillon files (*.qln)")},
    {QT_TRANSLATE_NOOP("Messages", "All Files")},
    {QT_TRANSLATE_NOOP("Messages", "All Files (*.*)")},
    {QT_TRANSLATE_NOOP("Messages", "Batch Files (*.bat)")},
    {QT_TRANSLATE_NOOP("Messages", "Text Files (*.txt)")},
    {QT_TRANSLATE_NOOP("Messages", "Executable Files")},
    // Counts and sizes, last: they would make longer texts that end alike.
    {QT_TRANSLATE_NOOP("Messages", "%1 archives, %2 files, %3"), kPart3},
    {QT_TRANSLATE_NOOP("Messages", "%1 archive, %2 files, %3"), kPart3},
    {QT_TRANSLATE_NOOP("Messages", "%1 archives, %2 file, %3"), kPart3},
    {QT_TRANSLATE_NOOP("Messages", "%1 archive, %2 file, %3"), kPart3},
    {QT_TRANSLATE_NOOP("Messages", "%1 bytes")},
    {QT_TRANSLATE_NOOP("Messages", "%1 byte")},
};

struct Pattern {
  QString english;
  unsigned message_parts;
  QRegularExpression match;
};

// Each pattern as an expression over the whole text; a part put in may be
// empty and may hold anything, line breaks too.
const std::vector<Pattern>& Patterns() {
  static const std::vector<Pattern> patterns = [] {
    std::vector<Pattern> out;
    static const QRegularExpression placeholder(QStringLiteral("%[1-9]"));
    for (const PatternText& text : kPatterns) {
      const QString english = QString::fromLatin1(text.english);
      QString expression;
      qsizetype at = 0;
      for (auto it = placeholder.globalMatch(english); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        expression += QRegularExpression::escape(english.mid(at, m.capturedStart() - at)) + QStringLiteral("(.*)");
        at = m.capturedEnd();
      }
      expression += QRegularExpression::escape(english.mid(at));
      out.push_back({english, text.message_parts, QRegularExpression(QRegularExpression::anchoredPattern(expression),
                                                 QRegularExpression::DotMatchesEverythingOption)});
    }
    return out;
  }();
  return patterns;
}

// The translation of a text that a pattern makes; a null string when none does.
QString Translate(const QString& text, int depth) {
  if (depth > 3) return QString();
  for (const Pattern& p : Patterns()) {
    const QRegularExpressionMatch m = p.match.match(text);
    if (!m.hasMatch()) continue;
    const QString translation = QCoreApplication::translate("Messages", p.english.toLatin1().constData());
    if (translation == p.english) return QString();
    QString out = translation;
    // Put the parts in one pass, so that a "%2" inside a part stays as it is.
    QStringList parts;
    for (int i = 1; i <= m.lastCapturedIndex(); ++i) {
      const QString part = m.captured(i);
      const bool message = p.message_parts & (1u << (i - 1));
      const QString translated = message ? Translate(part, depth + 1) : QString();
      parts << (translated.isNull() ? part : translated);
    }
    switch (parts.size()) {
      case 0:
        return out;
      case 1:
        return out.arg(parts[0]);
      case 2:
        return out.arg(parts[0], parts[1]);
      default:
        return out.arg(parts[0], parts[1], parts[2]);
    }
  }
  return QString();
}

}  // namespace

QString TranslatedMessage(const QString& english) {
  // An error box ends its text with a full stop where the message ended in
  // a letter or a digit (ErrorBoxText): the pattern is the message without it.
  const qsizetype n = english.size();
  if (n >= 2 && english[n - 1] == QLatin1Char('.') && english[n - 2] > QLatin1Char('.')) {
    const QString translated = Translate(english.chopped(1), 0);
    if (!translated.isNull()) return translated.endsWith(QLatin1Char('.')) ? translated : translated + QLatin1Char('.');
  }
  const QString translated = Translate(english, 0);
  return translated.isNull() ? english : translated;
}

QString TranslatedMessage(const std::string& english) { return TranslatedMessage(ToQt(english)); }

}  // namespace zq::ui
