#pragma once
// The program's own texts, kept as the pattern they were made from and the
// parts put into it. The layers below the windows know no language: the
// command line prints English(); a window translates the pattern and puts the
// parts in, translating those parts that are messages themselves. A name part
// stays byte for byte what it was, whatever words it holds.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace zq {

// A pattern's English text, "%1" to "%9" standing for the parts in order.
// Only platform/message_patterns.h makes them, where the translation tools
// find each one: a bare literal is no pattern, so no text can slip past them.
class MessagePattern {
 public:
  constexpr explicit MessagePattern(const char* english) : english_(english) {}
  constexpr const char* english() const { return english_; }

 private:
  const char* english_;
};

class Message;

// One part put into a pattern: a name (a file name, a path, a number: shown
// as it is) or a message of its own.
class MessagePart {
 public:
  MessagePart(std::string name) : name_(std::move(name)) {}
  MessagePart(std::string_view name) : name_(name) {}
  template <class N, std::enable_if_t<std::is_integral_v<N> && !std::is_same_v<N, bool> &&
                                          !std::is_same_v<N, char>,
                                      int> = 0>
  MessagePart(N number) : name_(std::to_string(number)) {}
  MessagePart(Message message);
  // A message of the pattern alone.
  MessagePart(const MessagePattern& pattern);
  // A bare literal could be a name or a pattern: the caller says which, with
  // std::string(...) or a pattern.
  MessagePart(const char*) = delete;

  bool is_message() const { return message_ != nullptr; }
  // The name; empty for a message part.
  const std::string& name() const { return name_; }
  // Only when is_message().
  const Message& message() const { return *message_; }
  std::string English() const;

  friend bool operator==(const MessagePart& a, const MessagePart& b);

 private:
  std::string name_;
  std::shared_ptr<const Message> message_;  // shared: a Message is copied often and never changed
};

class Message {
 public:
  Message() = default;
  template <class... Parts>
  explicit Message(const MessagePattern& pattern, Parts&&... parts) : pattern_(pattern.english()) {
    parts_.reserve(sizeof...(Parts));
    (parts_.emplace_back(std::forward<Parts>(parts)), ...);
  }
  Message(const MessagePattern& pattern, std::vector<MessagePart> parts)
      : pattern_(pattern.english()), parts_(std::move(parts)) {}

  bool empty() const { return pattern_ == nullptr; }
  // The English pattern; "" for an empty message.
  const char* pattern() const { return pattern_ ? pattern_ : ""; }
  const std::vector<MessagePart>& parts() const { return parts_; }

  // The pattern with its parts put in, in one pass, so that a "%2" inside a
  // name stays as it is. A "%n" without a part n stays too.
  std::string English() const;

  // The same pattern text and the same parts.
  friend bool operator==(const Message& a, const Message& b);

 private:
  const char* pattern_ = nullptr;
  std::vector<MessagePart> parts_;
};

// Every line's English(), joined by "\n".
std::string EnglishLines(const std::vector<Message>& lines);

// "1 archive" or "4 archives": `n` in the pattern for one or in that for any other number.
template <class N>
Message Counted(N n, const MessagePattern& one, const MessagePattern& many) {
  return Message(n == 1 ? one : many, n);
}

// Puts `parts` into `pattern` ("%1".."%9") in one pass; for a window's
// translated pattern as for the English one.
std::string FillPattern(std::string_view pattern, const std::vector<std::string>& parts);

}  // namespace zq
