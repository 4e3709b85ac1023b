/*
 * Checks, from tables of cases, how archive settings turn templates into names, which settings are
 * refused, and how the value for links is read. A small builder makes the settings for a row; the
 * loops feed each row to the functions under test and compare the results with literal text.
 * Refusals are compared as whole English messages, so a change of wording there needs the same
 * change in the table. The tests share no state, and a row can be added without touching the
 * loops.
 */
#include "core/archive_settings.h"

#include <gtest/gtest.h>

#include "core/project.h"
#include "core/sections.h"

namespace zq {
namespace {

// Takes the templates in the order version, archive name, root folder, checksums. Fields not set
// here, such as keep_links, stay as ArchiveSettings initialises them.
ArchiveSettings Settings(std::string version, std::string name, std::string root, std::string checksums = "") {
  ArchiveSettings s;
  s.version = std::move(version);
  s.archive_name = std::move(name);
  s.root_folder = std::move(root);
  s.checksums = std::move(checksums);
  return s;
}

// Every placeholder in every template, and the names without them.
TEST(ArchiveSettingsTest, TemplatesMakeEachArchivesNameAndFolder) {
  struct Case {
    ArchiveSettings settings;
    // Indexed by category number, so the entries must stand in the order program, help, data,
    // source.
    std::array<const char*, kCategoryCount> names, roots;
    const char* checksums;
  };
  // The first row pins the defaults: with no templates, "app" gives "app" + "p" + ".zip" =
  // "appp.zip", while the root folder and the checksums name stay empty.
  const Case cases[] = {
      {Settings("", "", ""), {"appp.zip", "apph.zip", "appd.zip", "apps.zip"}, {"", "", "", ""}, ""},
      {Settings("1.4.2", "{app}-{version}-{category}.zip", "{app}-{version}", "SHA256SUMS"),
       {"app-1.4.2-program.zip", "app-1.4.2-help.zip", "app-1.4.2-data.zip", "app-1.4.2-source.zip"},
       {"app-1.4.2", "app-1.4.2", "app-1.4.2", "app-1.4.2"},
       "SHA256SUMS"},
      {Settings("2", "{letter}{letter}.zip", "{app}_{category}", "{app}-{version}.sha256"),
       {"pp.zip", "hh.zip", "dd.zip", "ss.zip"},
       {"app_program", "app_help", "app_data", "app_source"},
       "app-2.sha256"},
      // A brace that opens no placeholder is a character of the name.
      {Settings("", "{app}{.zip", "x}", ""), {"app{.zip", "app{.zip", "app{.zip", "app{.zip"}, {"x}", "x}", "x}", "x}"}, ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.settings.archive_name);
    for (int c = 0; c < kCategoryCount; ++c) {
      EXPECT_EQ(ArchiveFileName(k.settings, "app", c), k.names[c]);
      EXPECT_EQ(RootFolderName(k.settings, "app", c), k.roots[c]);
    }
    EXPECT_EQ(ChecksumsFileName(k.settings, "app"), k.checksums);
  }
  // The archives' names in the project: the destination before them.
  Project project;
  project.Appname = "app";
  project.DestPath = "/srv/dist/";
  // Reuses the second row, so reordering the table changes what is expected below. DestPath
  // carries its own trailing "/", and the help name "app-1.4.2-help.zip" follows it directly.
  project.SetArchives(cases[1].settings);
  EXPECT_EQ(ArchiveName(project, kHelp), "/srv/dist/app-1.4.2-help.zip");
}

// Each refusal names its key; the first fault in the order of the keys.
TEST(ArchiveSettingsTest, TemplatesThatMakeNoUsableNamesAreRefusedByTheirKey) {
  struct Case {
    ArchiveSettings settings;
    const char* appname;
    const char* problem;  // "" for none
  };
  // Some faults show only once names are made. "{app}p.zip" as the checksums name becomes
  // "appp.zip", which the empty archive template also makes for "P" Files. "{app}-{version}.zip"
  // makes "app-1.zip" for all four categories, and the message names the first two.
  const Case cases[] = {
      {Settings("1.0", "{app}-{version}-{letter}.zip", "{app}", "SUMS"), "app", ""},
      {Settings("", "{app}/{letter}.zip", "", ""), "app",
       "ArchiveName: \"{app}/{letter}.zip\" makes \"app/p.zip\", which holds \"/\", \"\\\" or a control character"},
      // The names are checked as made: the Appname's "/" too.
      {Settings("", "{app}-{letter}.zip", "", ""), "a/b",
       "ArchiveName: \"{app}-{letter}.zip\" makes \"a/b-p.zip\", which holds \"/\", \"\\\" or a control character"},
      {Settings("1/2", "x-{version}-{letter}.zip", "", ""), "app",
       "ArchiveName: \"x-{version}-{letter}.zip\" makes \"x-1/2-p.zip\", which holds \"/\", \"\\\" or a control character"},
      {Settings("", "{version}", "", ""), "app", "ArchiveName: \"{version}\" makes an empty name"},
      {Settings("", "..", "", ""), "app", "ArchiveName: \"..\" makes \"..\", which names no file"},
      {Settings("1", "{app}-{version}.zip", "", ""), "app",
       "ArchiveName: \"{app}-{version}.zip\" makes the same name \"app-1.zip\" for \"P\" Files and \"H\" Files"},
      {Settings("", "{app}-{cat}.zip", "", ""), "app",
       "ArchiveName: \"{app}-{cat}.zip\" has an unknown placeholder \"{cat}\": the placeholders are {app}, "
       "{version}, {letter} and {category}"},
      {Settings("", "", "{version}", ""), "app", "RootFolder: \"{version}\" makes an empty name"},
      {Settings("", "", "top/{app}", ""), "app",
       "RootFolder: \"top/{app}\" makes \"top/app\", which holds \"/\", \"\\\" or a control character"},
      {Settings("", "", "", "{category}.sums"), "app",
       "Checksums: \"{category}.sums\" has the placeholder \"{category}\", which names one archive: this name is "
       "every archive's"},
      {Settings("", "", "", "{app}p.zip"), "app",
       "Checksums: \"{app}p.zip\" is also the name of the archive of \"P\" Files"},
      {Settings("", "", "", "../SUMS"), "app",
       "Checksums: \"../SUMS\" makes \"../SUMS\", which holds \"/\", \"\\\" or a control character"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.problem);
    EXPECT_EQ(ArchiveSettingsProblem(k.settings, k.appname).English(), k.problem);
    // The throwing check must agree with the message function: it throws exactly for the rows
    // whose problem text is not empty.
    if (*k.problem) {
      EXPECT_THROW(CheckArchiveSettings(k.settings, k.appname), ArchiveSettingsError);
    } else {
      EXPECT_NO_THROW(CheckArchiveSettings(k.settings, k.appname));
    }
  }
}

TEST(ArchiveSettingsTest, LinksTakesKeepInAnyCaseAndNothingElse) {
  // The element type of the list is deduced from the spelled-out std::tuple; the plain braced rows
  // are converted to it.
  for (const auto& [value, ok, keep] : {std::tuple{"", true, false}, {"keep", true, true}, {"KEEP", true, true},
                                        {"follow", false, false}, {"keep ", false, false}}) {
    SCOPED_TRACE(value);
    // Starts as true so that a parser leaving the flag alone would fail: "" and the refused
    // values, such as "follow", must set it to false.
    bool kept = true;
    Message problem;
    EXPECT_EQ(ParseLinksValue(value, kept, problem), ok);
    EXPECT_EQ(kept, keep);
    if (!ok) {
      EXPECT_EQ(problem.English(), "Links: \"" + std::string(value) + "\" is no setting of links: the one setting is \"keep\"");
    }
  }
}

}  // namespace
}  // namespace zq
