// The messages of the layers below as the window shows them, under the
// German translation that the program compiles in: every pattern has its
// German, a failure of several lines is German line by line, and every
// failure and status text that the window can show, made by the code that
// makes it, reads in German. Without the translation each is the English
// text the command line prints, byte for byte.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTranslator>
#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "commands/file_menu.h"
#include "commands/output_menu.h"
#include "commands/pack_command.h"
#include "commands/select_dir.h"
#include "commands/update.h"
#include "core/project.h"
#include "core/rules.h"
#include "files/help_file.h"
#include "files/ini_file.h"
#include "files/ini_scan.h"
#include "mock/ui_services.h"
#include "output/batch_file.h"
#include "output/entry_names.h"
#include "output/packer.h"
#include "output/sizes.h"
#include "platform/error.h"
#include "platform/fs.h"
#include "platform/interrupt.h"
#include "platform/message_patterns.h"
#include "platform/read_file.h"
#include "platform/replace_file.h"
#include "session_fixture.h"
#include "test_support.h"
#include "ui/byte_text.h"
#include "ui/error_box.h"
#include "ui/messages.h"

namespace zq::ui {
namespace {

using test::TempDir;

// Checks what the window shows for a message three ways: in German, in English, and as the
// exception or message words it itself. The fixture keeps the German translator installed
// throughout each test. Failure and Text take it off only while they make the English text, so
// both languages come from one and the same object. The two large tests are tables of cases passed
// through these helpers: one runs code that throws, the other collects status texts and labels
// from commands run on mock services. A further test reads the patterns' header as source text and
// looks up each marked pattern in the translation.
class GermanMessages : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed ASSERT in SetUp keeps the test body from running, so a translation that cannot be
    // loaded is reported here and not as a mismatch in each case of the tables.
    ASSERT_TRUE(german_.load(QStringLiteral(":/i18n/zipquillon_de.qm")));
    ASSERT_TRUE(QCoreApplication::installTranslator(&german_));
  }
  // The application outlives the fixture, so the translator is taken off before german_ is
  // destroyed, and the next test starts without it.
  void TearDown() override { QCoreApplication::removeTranslator(&german_); }

  // What `fails` throws, as the window shows it in German and in English.
  struct Shown {
    // `german` and `english` are UTF-8 or raw bytes, ready to compare with literals; `what` is the
    // untranslated text of the exception or message, which `english` has to equal.
    std::string german, english, what;
  };
  // Runs `fails` and expects it to throw. Only a std::exception is caught here; anything else
  // passes through to the test framework.
  Shown Failure(const std::function<void()>& fails) {
    try {
      fails();
    } catch (const std::exception& e) {
      Shown shown{FailureText(e).toStdString(), {}, e.what()};
      // The exception was made while German was installed and is now asked again without it. That
      // works only because the text is translated when it is shown, not when the error is thrown.
      QCoreApplication::removeTranslator(&german_);
      // FromQt and not toStdString: a name may hold bytes that are no UTF-8, and these must come
      // back unchanged for the comparison with `what`.
      shown.english = FromQt(FailureText(e));
      // Put back before returning, since the next case of a table calls this again and expects
      // German first.
      QCoreApplication::installTranslator(&german_);
      return shown;
    }
    // A fatal ASSERT needs a function that returns void. This one records the failure and returns
    // empty texts, so a table goes on with its next case.
    ADD_FAILURE() << "nothing was thrown";
    return {};
  }
  // Does the same as Failure for a message that is not thrown; `what` is then the message's own
  // English.
  Shown Text(const Message& message) {
    Shown shown{TranslatedMessage(message).toStdString(), {}, message.English()};
    QCoreApplication::removeTranslator(&german_);
    shown.english = FromQt(TranslatedMessage(message));
    QCoreApplication::installTranslator(&german_);
    return shown;
  }

  QTranslator german_;
  TempDir dir_;
};

// A C string literal's text.
std::string Unescaped(const QString& literal) {
  std::string out;
  const std::string bytes = literal.toStdString();
  for (size_t i = 0; i < bytes.size(); ++i) {
    // A backslash takes the next byte with it, so an escaped backslash before an "n" is not read
    // as a line feed. A lone backslash at the end stays as it is. Going byte by byte is sound in
    // UTF-8, where a backslash is never part of a longer character.
    if (bytes[i] == '\\' && i + 1 < bytes.size()) {
      ++i;
      out += bytes[i] == 'n' ? '\n' : bytes[i];
    } else {
      out += bytes[i];
    }
  }
  return out;
}

// The placeholders are sorted because German may put the parts in another order: "%2 in %1" and
// "%1: %2" both give %1, %2. Repeats are kept, so a part used twice in one language must be used
// twice in the other.
QStringList Placeholders(const QString& text) {
  static const QRegularExpression placeholder(QStringLiteral("%[1-9]"));
  QStringList found;
  for (auto it = placeholder.globalMatch(text); it.hasNext();) found << it.next().captured();
  found.sort();
  return found;
}

// Every pattern of the header, read as lupdate reads it, has a German
// translation in the compiled-in file, with the same placeholders.
TEST_F(GermanMessages, EveryPatternHasAGermanTranslation) {
  QFile file(QStringLiteral(ZQ_MESSAGE_PATTERNS));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString header = QString::fromUtf8(file.readAll());
  // Captures the whole run of adjacent string literals after the context, since a long pattern may
  // be split over several lines. The inner alternative steps over escaped characters, so an
  // escaped quote does not end a literal.
  static const QRegularExpression marked(
      QStringLiteral(R"re(ZQ_MESSAGE\(\s*"Messages",\s*((?:"(?:[^"\\]|\\.)*"\s*)+)\))re"));
  // The raw string needs its "re" delimiter because the expression itself contains a parenthesis
  // followed by a quote, which would end a plain one.
  static const QRegularExpression literal(QStringLiteral(R"re("((?:[^"\\]|\\.)*)")re"));
  int patterns = 0;
  for (auto it = marked.globalMatch(header); it.hasNext();) {
    std::string english;
    const QString literals = it.next().captured(1);
    // Joins the pieces as the compiler does: "Cannot " followed by "open" becomes "Cannot open".
    // The lookup below needs exactly this source text.
    for (auto piece = literal.globalMatch(literals); piece.hasNext();) english += Unescaped(piece.next().captured(1));
    ++patterns;
    SCOPED_TRACE(english);
    // Asks the translator itself, which gives an empty string for an unknown text.
    // QCoreApplication::translate would fall back to the English and hide the gap.
    const QString german = german_.translate("Messages", english.c_str());
    EXPECT_FALSE(german.isEmpty());
    EXPECT_EQ(Placeholders(german), Placeholders(QString::fromStdString(english)));
  }
  // Each pattern of the header is marked; only the verbatim one is not.
  EXPECT_EQ(header.count(QStringLiteral("inline constexpr MessagePattern")), patterns + 1);
  // The loop passes without checking anything if the expression matches nothing, so a minimum
  // number of patterns is demanded as well.
  EXPECT_GT(patterns, 100);
}

// The issue a joined text had: a failure of several lines is German in
// every line, each with its own parts, and the error box adds its full stop
// to the German text and shortens that.
TEST_F(GermanMessages, AFailureOfSeveralLinesIsGermanInEveryLine) {
  // The first line nests a second message as its reason, the system's wording for ENOENT. It
  // differs from the window's own "File not found" and has its own translation.
  const Error e({Message(msg::kCannotCreateFileBecause, std::string("/s/a"), SystemErrorMessage(ENOENT)),
                 Message(msg::kCannotOpenFile, std::string("/s/b"))});
  const Shown shown = Failure([&] { throw e; });
  EXPECT_EQ(shown.german,
            "Datei /s/a kann nicht angelegt werden: Datei oder Verzeichnis nicht gefunden\n"
            "Datei /s/b kann nicht geöffnet werden");
  EXPECT_EQ(shown.english, "Cannot create file /s/a: No such file or directory\nCannot open file /s/b");
  EXPECT_EQ(shown.english, shown.what);

  mock::KeptServices kept;
  mock::ErrorBox box;
  services().error_box = &box;
  ShowError(e);
  // The name is long enough that the box has to shorten the text.
  const std::string long_name = "/" + std::string(600, 'n');
  ShowError(Error(Message(msg::kCannotOpenFile, long_name)));
  ShowError(Error(Message(msg::kHelpFileNotFound, std::string("/h"))));
  ASSERT_EQ(box.shown.size(), 3u);
  EXPECT_EQ(box.shown[0], shown.german + ".");
  EXPECT_EQ(box.shown[1], BoxMessage("Datei " + long_name + " kann nicht geöffnet werden."));
  // The line above compares with BoxMessage, whatever that gives. This one fixes the result: the
  // end of the name, the German verb and the full stop survive, so the stop is added before the
  // text is shortened.
  EXPECT_TRUE(box.shown[1].ends_with("nnn kann nicht geöffnet werden.")) << box.shown[1];
  EXPECT_EQ(box.shown[2], "Die Hilfedatei /h wurde nicht gefunden.");  // its own stop, not a second
}

// A name is put in as it is: bytes that are no UTF-8, a "%2", words that a
// pattern holds; a nested message is translated in turn.
TEST_F(GermanMessages, NamesStayAsTheyAreAndNestedMessagesAreTranslated) {
  // If the parts were put in one after the other, the "%2" in this name would be replaced by the
  // nested message, and "File not found" could be mistaken for text to translate.
  const std::string odd = "/a/\xff%2 File not found";
  const Message message(msg::kCannotOpenFileBecause, odd, Message(msg::kFileNotFound));
  EXPECT_EQ(TranslatedMessage(message), QStringLiteral("Datei ") + ToQt(odd) +
                                            QStringLiteral(" kann nicht geöffnet werden: Datei nicht gefunden"));
  const Shown shown = Text(message);
  EXPECT_EQ(shown.english, "Cannot open file /a/\xff%2 File not found: File not found");
  EXPECT_EQ(shown.english, shown.what);
  // An empty message shows nothing; a pattern's missing part stays "%n".
  EXPECT_TRUE(TranslatedMessage(Message()).isEmpty());
  EXPECT_EQ(TranslatedMessage(Message(msg::kCannotOpenFileBecause, std::string("/x"))).toStdString(),
            "Datei /x kann nicht geöffnet werden: %2");
}

// Keeps the message of each stop box.
class KeptBoxes : public MessageBoxes {
 public:
  // Keeps the messages and not finished texts, so that Text can later show the same one in both
  // languages.
  std::vector<Message> shown;
  void Stop(const Message& text, const std::string&) override { shown.push_back(text); }
};

// Every failure that the layers below can bring to the window, made by the
// code that makes it (where a test cannot bring it about, as a folder that
// root can always read, by the message that code makes), in German.
TEST_F(GermanMessages, EveryFailureTheWindowCanShowIsGerman) {
  const std::string missing = dir_ / "missing";
  const std::string folder = dir_.Mkdir("folder");
  const std::string huge = dir_.Write("huge");
  // Extends the empty file to one byte more than 1 GiB without writing data, so it normally takes
  // almost no disk space. The file also serves below as a path that exists but is no folder.
  ASSERT_EQ(::truncate(huge.c_str(), (1 << 30) + 1), 0);
  auto help = [this](const char* name, const char* text) {
    // The file is written when the table is built, and the returned function only loads it. Each
    // case therefore needs a file name of its own, or a later one would overwrite it before the
    // first case runs.
    return [path = dir_.Write(name, text)] { LoadHelpFile(path); };
  };
  auto batch = [](const std::function<void(Project&)>& change) {
    // The project is complete until `change` spoils one field, so the failure is the one for that
    // field.
    return [change] {
      Project project;
      project.Appname = "app";
      project.ZIPPath = "pkzip";
      project.DestPath = "/d/";
      project.Categories[0].Assign({"a.exe"});
      change(project);
      MakeBatchFile(project);
    };
  };
  // Pack Archives Now on the files of src/.
  const std::string src = dir_.Mkdir("src");
  // Used twice below: as a file that can be packed, and as a path component that makes creating a
  // folder under it fail.
  dir_.Write("src/plain", "a file where a folder should be");
  // The link's target exists, so the refusal is about where it leads and not about a missing file.
  ASSERT_EQ(::symlink("/etc/passwd", (src + "/away").c_str()), 0);
  auto pack = [src](const std::function<void(Project&)>& change) {
    // Captures `src` and `change` by value, since the returned function runs only after this
    // helper has returned.
    return [src, change] {
      Project project;
      project.SourcePath = src;
      project.Appname = "app";
      project.DestPath = src + "/out/";
      change(project);
      struct Packing : PackRunner {
        // Packs directly in the calling thread, with no window between the command and the real
        // packer.
        PackResult Run(const PackJob& job) override { return PackArchives(job); }
      } runner;
      PackArchivesCommand(project, runner);
    };
  };
  struct Case {
    const char* what;
    std::function<void()> fails;
    std::string german;
  };
  // Building the table only stores the functions; they run in the loop below. Those that capture
  // by reference use locals declared above, which outlive the loop.
  const Case cases[] = {
      // platform: errno in the window's words
      {"no directory", [&] { ChangeDir(missing); }, "Datei nicht gefunden"},
      {"no folder", [&] { ListFiles(huge); }, "Datei nicht gefunden"},
      {"denied", [] { throw IoError(EACCES); }, "Dateizugriff verweigert"},
      {"name too long", [] { throw IoError(ENAMETOOLONG); }, "Ungültiger Dateiname"},
      {"descriptors", [] { throw IoError(EMFILE); }, "Zu viele offene Dateien"},
      {"other errno", [] { throw IoError(EIO); }, "E/A-Fehler 5"},
      {"folder in a tree",
       [] { throw Error(Message(msg::kCannotReadFolder, std::string("a/b"), ErrnoMessage(EACCES))); },
       "Der Ordner \"a/b\" kann nicht gelesen werden: Dateizugriff verweigert"},
      // platform: files written and read
      {"replace a folder", [&] { ReplaceFile(folder, "x"); }, "Datei " + folder + " kann nicht angelegt werden"},
      {"stream",
       [&] {
         // 100000 bytes are far more than the limit of 4096, so creating the file succeeds and the
         // failure comes while writing. That gives the stream's text and not the "cannot create"
         // text of the case above.
         test::FileSizeLimit limit(4096);
         ReplaceFile(dir_ / "big", std::string(100000, 'x'));
       },
       "Fehler beim Schreiben des Datenstroms"},
      {"read missing", [&] { ReadWholeFile(missing); }, "Datei " + missing + " kann nicht geöffnet werden"},
      {"read huge", [&] { ReadWholeFile(huge); },
       "Datei " + huge + " ist größer als 1 GiB und wurde nicht gelesen"},
      {"interrupt", [] { throw Interrupted(); }, "Unterbrochen"},
      // core
      {"trash nothing", [] { Project().MoveToTrash(Project().Categories[0]); },
       "Listenindex außerhalb des gültigen Bereichs (-1)"},
      // a name typed in the name box whose file went after the listing
      {"name box", [] { throw Error(Message(msg::kInvalidFileName, std::string("/s/b.txt"))); },
       "Ungültiger Dateiname - /s/b.txt"},
      {"rule", [] { ParseRule("Pbin", "Rule#3"); },
       "Rule#3: \"Pbin\" ist keine Regel: Eine Regel ist ein Kategoriebuchstabe, ein Leerzeichen und ein Muster"},
      {"rule's pattern", [] { ParseRule("P [a-", "Rule#1"); },
       "Rule#1: Im Muster \"[a-\" fehlt zu einem \"[\" das \"]\""},
      // files: INI files
      {"unreadable ini",
       [] {
         IniFile ini("/p.ini", "", true);
         // Section, key and value hold no line break and no NUL byte, so this is not one of the
         // refusals of CheckStorable below, and the text gives no reason after the path.
         ini.WriteString("S", "K", "v");
         ini.Commit();
       },
       "In /p.ini kann nicht geschrieben werden"},
      {"section", [] { CheckStorable("/p.ini", "S\r", "K", "v"); },
       "In /p.ini kann nicht geschrieben werden: Der Abschnittsname \"S<CR>\" enthält einen Zeilenumbruch"},
      {"key", [] { CheckStorable("/p.ini", "S", "K\n", "v"); },
       "In /p.ini kann nicht geschrieben werden: Der Schlüssel \"K<LF>\" des Abschnitts \"S\" enthält einen "
       "Zeilenumbruch"},
      {"value", [] { CheckStorable("/p.ini", "S", "K", std::string("v\0", 2)); },
       "In /p.ini kann nicht geschrieben werden: Der Wert \"v<NUL>\" des Schlüssels \"K\" im Abschnitt \"S\" "
       "enthält ein NUL-Byte"},
      {"ini missing", [&] { IniFileHasSection(missing, "MainForm"); },
       "Datei " + missing + " kann nicht geöffnet werden: Datei oder Verzeichnis nicht gefunden"},
      {"ini folder", [&] { IniFileHasSection(folder, "MainForm"); },
       "Datei " + folder + " kann nicht geöffnet werden: Keine reguläre Datei"},
      // files: help files
      {"help missing", [&] { LoadHelpFile(missing); }, "Die Hilfedatei " + missing + " wurde nicht gefunden."},
      {"help folder", [&] { LoadHelpFile(folder); }, "Die Hilfedatei " + folder + " kann nicht gelesen werden."},
      {"topic line", help("1.HLP", "== abc Title\n"),
       "Die Hilfedatei " + (dir_ / "1.HLP") +
           " ist beschädigt: Zeile 1: eine Themenzeile muss \"== <Kontextnummer> <Titel>\" lauten."},
      {"no title", help("2.HLP", "== 12\n"),
       "Die Hilfedatei " + (dir_ / "2.HLP") + " ist beschädigt: Zeile 1: das Thema 12 hat keinen Titel."},
      {"twice", help("3.HLP", "== 1 A\n== 1 Again\n"),
       "Die Hilfedatei " + (dir_ / "3.HLP") + " ist beschädigt: Zeile 2: der Kontext 1 ist zweimal angegeben."},
      {"stray", help("4.HLP", "stray text\n== 1 A\n"),
       "Die Hilfedatei " + (dir_ / "4.HLP") + " ist beschädigt: Zeile 1: Text vor der ersten Themenzeile."},
      {"contents word", help("5.HLP", "contents: x\n== 1 A\n"),
       "Die Hilfedatei " + (dir_ / "5.HLP") +
           " ist beschädigt: Zeile 1: \"contents:\" muss eine Kontextnummer nennen."},
      {"contents topic", help("6.HLP", "contents: 5\n== 1 A\n"),
       "Die Hilfedatei " + (dir_ / "6.HLP") + " ist beschädigt: Zeile 1: das Inhaltsthema 5 existiert nicht."},
      {"emphasis open", help("7.HLP", "== 1 A\ntext\n*open emphasis\n"),
       "Die Hilfedatei " + (dir_ / "7.HLP") +
           " ist beschädigt: Zeile 2: eine Hervorhebung \"*\" ist nicht geschlossen."},
      {"emphasis empty", help("8.HLP", "== 1 A\n\nempty ** here\n"),
       "Die Hilfedatei " + (dir_ / "8.HLP") + " ist beschädigt: Zeile 3: eine Hervorhebung \"**\" ist leer."},
      {"link target", help("9.HLP", "== 1 A\n\n[[2]]\n"),
       "Die Hilfedatei " + (dir_ / "9.HLP") + " ist beschädigt: Zeile 3: der Verweis auf Kontext 2 hat kein Thema."},
      {"link number", help("10.HLP", "== 1 A\n\n[[x|text]]\n"),
       "Die Hilfedatei " + (dir_ / "10.HLP") +
           " ist beschädigt: Zeile 3: der Verweis \"[[x|text]]\" beginnt nicht mit einer Kontextnummer."},
      {"link open", help("11.HLP", "== 1 A\n\n[[1 never closed\n"),
       "Die Hilfedatei " + (dir_ / "11.HLP") + " ist beschädigt: Zeile 3: ein Verweis \"[[\" ist nicht geschlossen."},
      // output: the names a writer takes, the batch file
      {"refused", [] { CheckEntryName("../x", false); },
       "\"../x\" abgelehnt: Es ist keine Datei des Quellverzeichnisses"},
      {"refused in list",
       [] {
         Project project;
         // CheckEntryNames knows which list the name stands in and adds its letter, here "D" for
         // kData; CheckEntryName in the case above sees only the name.
         project.Categories[kData].Assign({"../x"});
         CheckEntryNames(project);
       },
       "\"../x\" in den Dateien \"D\" abgelehnt: Es ist keine Datei des Quellverzeichnisses"},
      {"no zip program", batch([](Project& p) { p.ZIPPath.clear(); }),
       "Die Batchdatei braucht ein ZIP-Programm: Wählen Sie das ZIP-Programm in den Einstellungen"},
      {"zip program", batch([](Project& p) { p.ZIPPath = "a\"b"; }),
       "Das ZIP-Programm \"a\"b\" kann nicht in die Batchdatei geschrieben werden: Der Text enthält ein doppeltes "
       "Anführungszeichen oder ein Steuerzeichen"},
      {"destination", batch([](Project& p) { p.DestPath = "d\"/"; }),
       "Das Zielverzeichnis \"d\"/\" kann nicht in die Batchdatei geschrieben werden: Der Text enthält ein "
       "doppeltes Anführungszeichen oder ein Steuerzeichen"},
      {"application name", batch([](Project& p) { p.Appname = "a\"b"; }),
       "Der Anwendungsname \"a\"b\" kann nicht in die Batchdatei geschrieben werden: Der Text enthält ein "
       "doppeltes Anführungszeichen oder ein Steuerzeichen"},
      {"file name", batch([](Project& p) { p.Categories[0].Assign({"a\tb"}); }),
       "Der Dateiname \"a\\x09b\" kann nicht in die Batchdatei geschrieben werden: Der Text enthält ein "
       "doppeltes Anführungszeichen oder ein Steuerzeichen"},
      {"appname file", batch([](Project& p) { p.Appname = "a/b"; }), "Datei a/bZIP.bat kann nicht angelegt werden"},
      // output: packing, one line per archive that failed
      {"packed file missing", pack([](Project& p) { p.Categories[0].Assign({"gone"}); }),
       "Datei " + src + "/gone kann nicht gelesen werden: Datei oder Verzeichnis nicht gefunden"},
      {"packed link leading out", pack([](Project& p) { p.Categories[1].Assign({"away"}); }),
       "Datei " + src + "/away kann nicht gelesen werden: der Verweis \"away\" führt aus dem Quellverzeichnis hinaus"},
      {"two archives",
       pack([](Project& p) {
         // Two lists mean two archives. Each fails for its own reason, and the lines come in the
         // order of the lists.
         p.Categories[0].Assign({"gone"});
         p.Categories[3].Assign({"away"});
       }),
       "Datei " + src + "/gone kann nicht gelesen werden: Datei oder Verzeichnis nicht gefunden\nDatei " + src +
           "/away kann nicht gelesen werden: der Verweis \"away\" führt aus dem Quellverzeichnis hinaus"},
      {"destination",
       pack([src](Project& p) {
         // "plain" is a regular file, so no folder "sub" can be made below it, and the system's
         // reason is that it is no directory.
         p.DestPath = src + "/plain/sub/";
         p.Categories[0].Assign({"plain"});
       }),
       "Verzeichnis " + src + "/plain/sub kann nicht angelegt werden: Ist kein Verzeichnis"},
      {"mount point",
       [] {
         // A test cannot count on being allowed to mount anything, so the nested message is built
         // by hand.
         throw Error(Message(msg::kCannotReadFile, std::string("/s/mnt/x"),
                             Message(msg::kFolderIsMountPoint, std::string("mnt"))));
       },
       "Datei /s/mnt/x kann nicht gelesen werden: der Ordner \"mnt\" ist ein Einhängepunkt"},
      {"changed", [] { throw Error(Message(msg::kChangedWhilePacked, std::string("/s/a"))); },
       "/s/a hat sich beim Packen geändert"},
      {"listed twice",
       [] {
         throw Error(Message(msg::kCannotMake, std::string("/d/p.zip"), Message(msg::kListedTwice, std::string("a"))));
       },
       "/d/p.zip kann nicht erstellt werden: a steht zweimal in der Liste"},
      // commands: packing
      {"relative destination",
       [] {
         Project project;
         project.DestPath = "ERROR";
         struct : PackRunner {
           // Packs nothing and reports no failed archive, so the error can only come from the
           // command's own check that the destination is absolute.
           PackResult Run(const PackJob&) override { return {}; }
         } runner;
         PackArchivesCommand(project, runner);
       },
       "In \"ERROR\" kann nicht gepackt werden: Das Ziel muss ein absolutes Verzeichnis sein. Legen Sie das "
       "Zielverzeichnis in den Einstellungen fest"},
  };
  // The checks in the loop are EXPECTs, so one wrong text does not hide the cases after it; the
  // trace names the case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Shown shown = Failure(c.fails);
    EXPECT_EQ(shown.german, c.german);
    EXPECT_EQ(shown.english, shown.what);  // without a translation: the command line's English
  }
}

// The other texts that the layers below give the window: status texts, the
// trash count, a stop box's message, sizes and the file dialogs' kinds of file.
TEST_F(GermanMessages, EveryStatusAndLabelTheWindowCanShowIsGerman) {
  auto status = [](const std::function<void(Project&)>& command) {
    Project project;
    command(project);
    // The lambda's return type is deduced without a reference, so the message is a copy and
    // outlives the project.
    return project.StatusText();
  };
  const std::string one = dir_.Mkdir("one"), two = dir_.Mkdir("two");
  dir_.Write("one/a\nb");
  dir_.Write("two/a\nb");
  // A carriage return counts as a line break just as the line feed does. This folder therefore has
  // two hidden names and calls for the plural text, while "one" calls for the singular.
  dir_.Write("two/c\rd");
  const std::string plain = dir_.Mkdir("plain");  // "/" would say how many files lie below it
  const std::string tree = dir_.Mkdir("tree");
  // Only the two files under "sub" are reported as lying in subdirectories; README is in the
  // directory itself and does not count.
  for (const char* name : {"README", "sub/a", "sub/b"}) dir_.Write(std::string("tree/") + name);
  auto packed = [](PackResult result) {
    return [result](Project& project) {
      // A local struct cannot use what the lambda captured, so it has a `result` of its own that
      // is filled in after it is created.
      struct Fixed : PackRunner {
        PackResult result;
        PackResult Run(const PackJob&) override { return result; }
      } runner;
      runner.result = result;
      project.DestPath = "/d/";
      // The status is read after this block, so the command has to set it even when it then throws
      // for the archives that failed.
      try {
        PackArchivesCommand(project, runner);
      } catch (const Error&) {
      }  // a failure's own lines are the error box's
    };
  };
  // 1500 bytes are shown as "1.5 KB": the sizes count in thousands, not in 1024s. The failures'
  // own words are verbatim and must not turn up in the status, which names only the archives.
  const PackOutcome made_one{true, "/d/p.zip", 2, 1500, {}}, failed_h{false, "/d/h.zip", 0, 0, Message(msg::kVerbatim, std::string("h failed"))},
      failed_s{false, "/d/s.zip", 0, 0, Message(msg::kVerbatim, std::string("s failed"))};
  PackResult made, made_but_one, none_made;
  made.archives[0] = made_one;
  // Position in the array decides the list: the first archive was made and the fourth failed. The
  // empty entries between them were neither made nor failed, and the status leaves them out.
  made_but_one.archives = {{made_one, {}, {}, failed_s}};
  // Here no archive was made, so the status says that packing failed and names both, instead of
  // counting archives and adding the failure.
  none_made.archives = {{{}, failed_h, {}, failed_s}};
  PackResult cancelled;
  // The archives are as empty as in a default result, which reads "nothing to pack"; the flag
  // alone makes the difference.
  cancelled.cancelled = true;
  const auto wrote = [&](void (*command)(Project&, const Clock&)) {
    // `command` is a parameter of the outer lambda and must be copied; `plain` belongs to the test
    // and may be referred to.
    return [&plain, command](Project& p) {
      // The directory applied here is where the batch file and the script are written, as the
      // expected paths show.
      p.Unused.ApplyPath(plain);
      p.Appname = "x";
      p.ZIPPath = "zip";
      command(p, DefaultClock());
    };
  };
  Project trash;
  trash.TrashList.Assign({"a", "b", "c"});
  // The label is read after this update. The table expects two spaces before the 0 of a new
  // project but one before this 3.
  trash.UpdateTrashIndicator();
  KeptBoxes boxes;
  Project unsaved;
  UpdateCommand(unsaved, boxes, [] {});
  // Fatal, because the table below reads the first entry; the two checks on the dialogs guard
  // their entries in the same way.
  ASSERT_EQ(boxes.shown.size(), 1u);
  mock::FileDialogs dialogs;
  Project opened;
  OpenCommand(opened, dialogs);
  // The project has no file yet, so saving has to ask for a name, and that request carries the
  // kinds of file looked at below.
  SaveCommand(opened, dialogs, test::CharMeasure(), "/");
  ASSERT_EQ(dialogs.opened.size(), 1u);
  ASSERT_EQ(dialogs.saved.size(), 1u);

  struct Case {
    Message message;
    std::string german;
  };
  // The commands run while this table is built, with German installed. Their texts still come out
  // in English later, which shows that a project keeps messages and not translated strings.
  const Case cases[] = {
      {status([&](Project& p) { SelectGivenDirCommand(p, plain); }), "Quellverzeichnis - " + plain},
      {status([&](Project& p) { SelectGivenDirCommand(p, one); }),
       "Quellverzeichnis - " + one + " (1 Datei mit einem Zeilenumbruch im Namen wird nicht gezeigt)"},
      {status([&](Project& p) { SelectGivenDirCommand(p, two); }),
       "Quellverzeichnis - " + two + " (2 Dateien mit Zeilenumbrüchen im Namen werden nicht gezeigt)"},
      {status([&](Project& p) { SelectGivenDirCommand(p, tree); }),
       "2 weitere Dateien in Unterverzeichnissen: Einstellungen, Unterverzeichnisse einbeziehen"},
      {status(packed(made)), "Gepackt: 1 Archiv, 2 Dateien, 1.5 KB nach /d/"},
      {status(packed(made_but_one)),
       "Gepackt: 1 Archiv, 2 Dateien, 1.5 KB nach /d/; s.zip fehlgeschlagen, das alte Archiv bleibt erhalten"},
      {status(packed(none_made)), "Packen nach /d/ fehlgeschlagen für h.zip, s.zip: Die alten Archive bleiben erhalten"},
      {status(packed(PackResult())), "Nichts zu packen: Die vier Listen sind leer"},
      {status(packed(cancelled)), "Packen abgebrochen: Kein Archiv wurde ersetzt"},
      {status(wrote(MakeBatchFileCommand)), "Batchdatei geschrieben: " + plain + "/xZIP.bat"},
      {status(wrote(MakeShellScriptCommand)), "Shell-Skript geschrieben: " + plain + "/xZIP.sh"},
      {Project().TrashLabel(), "Dateien:  0"},
      {trash.TrashLabel(), "Dateien: 3"},
      {boxes.shown[0], "Bitte öffnen oder speichern Sie ein Projekt, bevor ein Update möglich ist."},
      {ReopenGoneMessage("/p/x.qln"),
       "Die Projektdatei /p/x.qln existiert nicht mehr. Sie wird aus der Liste \"Erneut öffnen\" entfernt."},
      {ByteSize(1), "1 Byte"},
      {ByteSize(999), "999 Bytes"},
      {ByteSize(56'700'000), "56.7 MB"},
      {dialogs.opened[0].filters[0].description, "ZIP-Quillon-Dateien (*.qln)"},
      {dialogs.saved[0].filters[1].description, "Alle Dateien"},
      {Message(msg::kAllFilesAnyName), "Alle Dateien (*.*)"},
      {Message(msg::kTextFiles), "Textdateien (*.txt)"},
      {Message(msg::kBatchFiles), "Batchdateien (*.bat)"},
      {Message(msg::kExecutableFiles), "Ausführbare Dateien"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.german);
    const Shown shown = Text(c.message);
    EXPECT_EQ(shown.german, c.german);
    EXPECT_EQ(shown.english, shown.what);
  }
}

}  // namespace
}  // namespace zq::ui
