#include "ui/messages.h"

#include <QCoreApplication>

#include "platform/error.h"
#include "ui/byte_text.h"

namespace zq::ui {

QString TranslatedMessage(const Message& message) {
  if (message.empty()) return QString();
  const QString pattern = QCoreApplication::translate("Messages", message.pattern());
  const std::vector<MessagePart>& parts = message.parts();
  // One pass, so that a "%2" inside a part stays as it is; a "%n" without a
  // part n stays too. QString::arg() would read placeholders in the parts.
  QString out;
  out.reserve(pattern.size());
  for (qsizetype i = 0; i < pattern.size(); ++i) {
    const QChar c = pattern[i];
    if (c == QLatin1Char('%') && i + 1 < pattern.size() && pattern[i + 1] >= QLatin1Char('1') &&
        pattern[i + 1] <= QLatin1Char('9')) {
      const size_t n = static_cast<size_t>(pattern[i + 1].unicode() - '1');
      if (n < parts.size()) {
        const MessagePart& part = parts[n];
        out += part.is_message() ? TranslatedMessage(part.message()) : ToQt(part.name());
        ++i;
        continue;
      }
    }
    out += c;
  }
  return out;
}

QString TranslatedLines(const std::vector<Message>& lines) {
  QString out;
  for (const Message& line : lines) {
    if (&line != &lines.front()) out += QLatin1Char('\n');
    out += TranslatedMessage(line);
  }
  return out;
}

QString FailureText(const std::exception& failure) {
  if (const auto* error = dynamic_cast<const Error*>(&failure)) return TranslatedLines(error->lines());
  return ToQt(failure.what());
}

}  // namespace zq::ui
