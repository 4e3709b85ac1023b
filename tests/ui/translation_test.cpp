// The window in the language of the system's locale. ctest runs this file
// twice: with LANG=de_DE.UTF-8 the window speaks German, with LANG=C.UTF-8
// every text is the English one, unchanged; ZQ_EXPECT_LANGUAGE says which.
// The German file itself is checked too: complete, and each translation
// keeps its source's placeholders and menu accelerator.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QXmlStreamReader>

#include "main_window_fixture.h"
#include "ui/setup_dialog.h"
#include "ui/messages.h"
#include "ui/translations.h"

namespace zq::ui {
namespace {

bool German() { return qEnvironmentVariable("ZQ_EXPECT_LANGUAGE") == QLatin1String("de"); }

class Translation : public MainWindowFixture {
 protected:
  static void SetUpTestSuite() { InstallTranslations(); }
};

TEST_F(Translation, MenusControlsAndDialogsSpeakTheLocalesLanguage) {
  MainWindow& f = Show();
  const MainWindowControls ctl(f);
  struct Case {
    QString shown, english, german;
  };
  auto* setup = new SetupWindow(" Quillon", &f);
  const Case cases[] = {
      {ctl.file_menu->title(), "&File", "&Datei"},
      {ctl.output_menu->title(), "&Output           ", "&Ausgabe           "},
      {ctl.pack_archives_now_action->text(), "&Pack Archives Now", "Archive &jetzt packen"},
      {ctl.about_program_action->text(), "About &ZIP Quillon", "Über &ZIP Quillon"},
      {ctl.select_dir_button->text(), "Select Dir", "Wählen"},
      {ctl.program_group->title(), " \"P\" ZIP File ", " ZIP-Datei \"P\" "},
      {ctl.trash_count->text(), "Files:  0", "Dateien:  0"},
      {setup->zip_program_label->text(), "&ZIP Program and Path", "&ZIP-Programm und Pfad"},
      {setup->save_defaults_box->text(), "&Save as Defaults", "&Standard merken"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.shown.toStdString(), (German() ? c.german : c.english).toStdString());
  // Setup's notes on the ZIP program fit beside its caption, in either language.
  for (const QString& note : {SetupWindow::tr("Not an executable file"), SetupWindow::tr("Not found on PATH")})
    EXPECT_LE(setup->zip_program_warning->fontMetrics().horizontalAdvance(note), setup->zip_program_warning->width())
        << note.toStdString();
  // A longer text still fits where the English one does: the trash count,
  // at its designed place in English, is never cut off by its group box.
  EXPECT_LE(ctl.trash_count->x() + ctl.trash_count->width(), ctl.unused_group->width());
  if (!German()) {
    EXPECT_EQ(ctl.trash_count->pos(), QPoint(112, 319));
  }
  // The product's name is no word to translate.
  EXPECT_TRUE(f.windowTitle().startsWith(QStringLiteral(" Quillon"))) << f.windowTitle().toStdString();
}

// Messages made below the windows: their patterns translated, a name never,
// whatever words it holds.
TEST_F(Translation, MessagesFromBelowTheWindows) {
  struct Case {
    Message message;
    const char* english;
    const char* german;
  };
  const Case cases[] = {
      {Message(msg::kUnableToWrite, std::string("/x/%2 y")), "Unable to write to /x/%2 y",
       "In /x/%2 y kann nicht geschrieben werden"},
      {Message(msg::kCannotCreateFileBecause, std::string("/a/File not found"), Message(msg::kFileNotFound)),
       "Cannot create file /a/File not found: File not found",
       "Datei /a/File not found kann nicht angelegt werden: Datei nicht gefunden"},
      {Message(msg::kPackedInto, Message(msg::kArchivesFile, 2, 1, Message(msg::kBytes, 512)), std::string("/srv/dist/")),
       "Packed 2 archives, 1 file, 512 bytes into /srv/dist/", "Gepackt: 2 Archive, 1 Datei, 512 Bytes nach /srv/dist/"},
      {Message(msg::kOneLineBreakNotListed, Message(msg::kSourceDir, std::string("/Packed 5 bytes"))),
       "Source dir - /Packed 5 bytes (1 file with a line break in its name is not listed)",
       "Quellverzeichnis - /Packed 5 bytes (1 Datei mit einem Zeilenumbruch im Namen wird nicht gezeigt)"},
      {Message(msg::kCannotWriteIntoBatch, msg::kTheZipProgram, std::string("a\"b")),
       "Cannot write the ZIP program \"a\"b\" into the batch file: it holds a double quote or a control character",
       "Das ZIP-Programm \"a\"b\" kann nicht in die Batchdatei geschrieben werden: Der Text enthält ein doppeltes "
       "Anführungszeichen oder ein Steuerzeichen"},
      {Message(msg::kFilesInSubfolders, 412), "412 more files in subfolders: Setup, Include subdirectories",
       "412 weitere Dateien in Unterverzeichnissen: Einstellungen, Unterverzeichnisse einbeziehen"},
      {Message(msg::kVerbatim, std::string("Packed %1")), "Packed %1", "Packed %1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.message.English(), c.english);
    EXPECT_EQ(TranslatedMessage(c.message).toStdString(), German() ? c.german : c.english);
  }

  // The status bar and the trash count go through the same.
  MainWindow& f = Show();
  f.project().SetStatusText(Message(msg::kSourceDir, std::string("/src")));
  EXPECT_EQ(MainWindowControls(f).status_bar->currentMessage().toStdString(),
            German() ? "Quellverzeichnis - /src" : "Source dir - /src");
}

// Each message of the German file: translated, with the source's
// placeholders and as many accelerators ("&" before a letter).
TEST(TranslationFile, GermanIsCompleteAndKeepsPlaceholdersAndAccelerators) {
  QFile file(QStringLiteral(ZQ_GERMAN_TS));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QXmlStreamReader xml(&file);
  QString source;
  int messages = 0;
  static const QRegularExpression placeholder(QStringLiteral("%\\d"));
  static const QRegularExpression accelerator(QStringLiteral("&[^& ]"));
  auto all = [](const QRegularExpression& re, const QString& text) {
    QStringList found;
    for (auto it = re.globalMatch(text); it.hasNext();) found << it.next().captured().left(1 + (re == placeholder));
    found.sort();
    return found;
  };
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == QLatin1String("source")) {
      source = xml.readElementText();
    } else if (xml.name() == QLatin1String("translation")) {
      const QString type = xml.attributes().value(QLatin1String("type")).toString();
      const QString translation = xml.readElementText();
      if (type == QLatin1String("vanished") || type == QLatin1String("obsolete")) continue;
      ++messages;
      SCOPED_TRACE(source.toStdString());
      EXPECT_TRUE(type.isEmpty()) << type.toStdString();
      EXPECT_FALSE(translation.isEmpty());
      EXPECT_EQ(all(placeholder, translation), all(placeholder, source));
      EXPECT_EQ(all(accelerator, translation).size(), all(accelerator, source).size());
    }
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  EXPECT_GT(messages, 100);
}

}  // namespace
}  // namespace zq::ui
