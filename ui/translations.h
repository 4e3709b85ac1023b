#pragma once
// The window's language: the system locale's (LANG, LC_MESSAGES, LC_ALL,
// LANGUAGE), where the program has a translation; English otherwise.

namespace zq::ui {

// Installs the program's translation and Qt's own (the standard dialogs'
// buttons) on the running application. Call once, after the application
// object exists and before any window is made.
void InstallTranslations();

}  // namespace zq::ui
