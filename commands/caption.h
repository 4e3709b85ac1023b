#pragma once
// The main window's caption: the title, " - ", then the project's name or path.
#include <string>

#include "core/dialogs.h"
#include "core/project.h"

namespace zq {

// Sets the caption to TitleText + " - " + text.
void ShowCaption(Project& project, const std::string& text);

// The path shortened to fit `max_width` pixels by eliding leading directories:
// /a/b/c/x.qln, /.../b/c/x.qln, /.../c/x.qln, /.../x.qln, .../x.qln, x.qln.
// The bare name is the last resort even when it is still too wide.
std::string ShortenPath(const std::string& path, int max_width, const TextMeasure& measure);

// The width the Save command shortens the caption's path to.
inline constexpr int kCaptionPathWidth = 250;

}  // namespace zq
