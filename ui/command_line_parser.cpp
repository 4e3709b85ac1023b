/*
 * Turns the argument list into a mode plus a request, or into a usage error with its text, and
 * supplies the help and version texts. ParseCommandLine only decides; it neither prints nor runs a
 * command, so acting on the result is left to its caller. Syntax errors come first, then help and
 * version, then the flags, the jobs number and the project file, and last the combinations that
 * make no sense together. Those late checks look at the mode settled earlier, so their order
 * matters.
 */
#include "ui/command_line_parser.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include "core/sections.h"
#include "platform/message_patterns.h"
#include "ui/byte_text.h"

namespace zq::ui {

namespace {

QString Name(const char* text) { return QString::fromLatin1(text); }

}  // namespace

ParsedCommandLine ParseCommandLine(const QStringList& arguments) {
  QCommandLineParser parser;
  const QCommandLineOption update(Name("update")), check(Name("check")), list(Name("list")), batch(Name("batch")),
      script(Name("script")), pack(Name("pack")), force(Name("force")), verify(Name("verify")),
      verbose(QStringList{Name("v"), Name("verbose")}), help(QStringList{Name("h"), Name("help")}),
      version(Name("version"));
  // The value name N is what makes Qt expect a value after --jobs; without it the option would be
  // a plain flag like the others.
  const QCommandLineOption jobs(Name("jobs"), QString(), Name("N"));
  parser.addOptions({update, check, list, batch, script, pack, force, verify, verbose, jobs, help, version});

  ParsedCommandLine result;
  // parse() reports failure through its return value, whereas process() would print the message
  // and end the program itself. An unknown option or a missing value for --jobs ends up here, even
  // when --help is also given.
  if (!parser.parse(arguments)) {
    result.mode = ParsedCommandLine::kUsageError;
    result.error = FromQt(parser.errorText());
    return result;
  }
  // Help, then version, returns before the remaining checks, so "--help --jobs x" still shows the
  // help.
  if (parser.isSet(help)) {
    result.mode = ParsedCommandLine::kHelp;
    return result;
  }
  if (parser.isSet(version)) {
    result.mode = ParsedCommandLine::kVersion;
    return result;
  }

  CommandLineRequest& request = result.request;
  request.update = parser.isSet(update);
  request.check = parser.isSet(check);
  request.list = parser.isSet(list);
  request.batch = parser.isSet(batch);
  request.script = parser.isSet(script);
  request.pack = parser.isSet(pack);
  request.force = parser.isSet(force);
  request.verify = parser.isSet(verify);
  request.verbose = parser.isSet(verbose);
  // Must follow the copying of the flags, since AnyCommand looks at the request. The file and
  // combination checks below depend on this mode.
  result.mode = request.AnyCommand() ? ParsedCommandLine::kCommands : ParsedCommandLine::kWindow;
  if (parser.isSet(jobs)) {
    bool number = false;
    const QString text = parser.value(jobs);
    const int n = text.toInt(&number);
    // toInt accepts a sign and surrounding spaces, so the first and last characters must be digits
    // too: "+4" converts to 4 but is refused. An empty value fails the conversion, which keeps
    // front() and back() from being called on an empty string. 0 is accepted.
    if (!number || n < 0 || n > kMaxPackThreads || !text.front().isDigit() || !text.back().isDigit()) {
      result.mode = ParsedCommandLine::kUsageError;
      result.error = Message(msg::kJobsNotANumber, kMaxPackThreads, FromQt(text)).English();
      return result;
    }
    request.jobs = n;
  }

  const QStringList files = parser.positionalArguments();
  if (files.size() > 1) {
    result.mode = ParsedCommandLine::kUsageError;
    result.error = Message(msg::kMoreThanOneProjectFile, FromQt(files.join(Name(", ")))).English();
  } else if (files.size() == 1) {
    request.project_file = FromQt(files.front());
  } else if (result.mode == ParsedCommandLine::kCommands) {
    result.mode = ParsedCommandLine::kUsageError;
    result.error = Message(msg::kNoProjectFileGiven).English();
  }
  // Each check from here on skips a result that is already a usage error, so the first message
  // found is the one kept.
  if (result.mode == ParsedCommandLine::kWindow && request.verbose) {
    result.mode = ParsedCommandLine::kUsageError;
    result.error = Message(msg::kVerboseWithoutCommand).English();
  }
  // Asks the parser instead of testing request.jobs, because 0 is a valid value: "--jobs 0"
  // without a command is refused too.
  if (result.mode == ParsedCommandLine::kWindow && parser.isSet(jobs)) {
    result.mode = ParsedCommandLine::kUsageError;
    result.error = Message(msg::kJobsWithoutCommand).English();
  }
  // Applies in both remaining modes: "--force" alone and "--check --force app.qln" are both
  // refused.
  if (request.force && !request.pack && result.mode != ParsedCommandLine::kUsageError) {
    result.mode = ParsedCommandLine::kUsageError;
    result.error = Message(msg::kForceWithoutPack).English();
  }
  return result;
}

// The parser is given no descriptions, so this text must be kept in step with its options by hand.
// Line breaks and indentation appear exactly as typed, and a closing parenthesis directly followed
// by a double quote would end the literal early.
std::string HelpText() {
  return R"(Usage: zipquillon [OPTION]... [PROJECT.qln]
Prepare the packing of a software distribution into ZIP archives.

Without a command option, open the window, loading PROJECT.qln if given.
With command options, run them on PROJECT.qln without a window, in the order
listed below, each on the result of the one before; the first failure stops.
The settings file is neither read nor written: the project file alone counts.

Commands:
      --update    list the source directory again, drop the names whose files
                  are gone, place the new files by the project's rules, write
                  the report qlnupdate.txt there and save the project file
      --check     report every file of the source directory that is not
                  classified and every classified name whose file is gone;
                  exit with status 1 if there is any; warn of each rule that
                  matches no file; writes nothing
      --list      write each classified name to standard output: its letter
                  (P, H, D, S, T), a tab, the name, and a tab and the rule
                  that matches it, if any; writes no file
      --batch     write the batch file APPNAMEZIP.bat
      --script    write the shell script APPNAMEZIP.sh
      --pack      pack the archives into the destination directory; a line of
                  progress when standard error is a terminal; with the project's
                  [Archives] settings, an archive that holds what it would hold
                  now is left as it is ("NAME: up to date")
      --verify    read each archive back: every entry's CRC, and its bytes
                  against the file in the source directory; report each name
                  missing, extra or different; exit with status 1 if there is
                  any; writes nothing

Options:
      --force     with --pack: pack every archive, up to date or not
      --jobs N    pack with at most N threads (0, the default: one per core)
  -v, --verbose   tell what each command did
  -h, --help      display this help and exit
      --version   output version information and exit

Messages go to standard error; --list alone writes to standard output.

Exit status:
  0  if all went well,
  1  if a check found differences or a command failed,
  2  if the command line is wrong or the project file cannot be read.

Example:
  zipquillon --update --check --pack app.qln

Full documentation: man zipquillon
)";
}

std::string VersionText() { return std::string("zipquillon ") + ZQ_VERSION + "\n"; }

}  // namespace zq::ui
