#pragma once
// The program's own messages in the user's language. The layers below the
// windows know no toolkit and make their messages in English with names and
// numbers put in; a window finds the pattern that a message was made from and
// shows its translation with the same names and numbers. Without a
// translation, or for a text that no pattern makes, the text stays as it is.
#include <QString>
#include <string>

namespace zq::ui {

QString TranslatedMessage(const std::string& english);
QString TranslatedMessage(const QString& english);

}  // namespace zq::ui
