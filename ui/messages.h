#pragma once
// The program's own messages in the user's language. The layers below the
// windows know no toolkit and make each message from a pattern of
// platform/message_patterns.h and its parts; a window translates the pattern
// (context "Messages") and puts the parts in, a name as the window shows
// bytes (ToQt), never translated, whatever words it holds, and a message part
// translated in turn. Without a translation the text is the English one.
#include <QString>
#include <exception>
#include <vector>

#include "platform/message.h"

namespace zq::ui {

QString TranslatedMessage(const Message& message);
// Each line translated, "\n" between them.
QString TranslatedLines(const std::vector<Message>& lines);
// What a failure says: a zq::Error's lines translated; any other exception's
// what() as it stands.
QString FailureText(const std::exception& failure);

}  // namespace zq::ui
