/*
 * Carries names between byte strings and the UTF-16 text of Qt widgets without losing a byte. ToQt
 * decodes and FromQt encodes, and the two must agree on one escape range, which ShownText also
 * looks for when it spells such bytes out for the eye. ShownBytes sits on top: Fill remembers the
 * bytes together with the box's text, and Text compares against that memory before it falls back
 * on FromQt.
 */
#include "ui/byte_text.h"

#include <QLineEdit>
#include <algorithm>
#include <utility>

namespace zq::ui {

// UTF-8, with every byte that is not part of a valid sequence carried as a
// lone low surrogate U+DC80..U+DCFF (shown as a replacement glyph), so that
// FromQt(ToQt(x)) == x for any bytes.
QString ToQt(const std::string& bytes) {
  QString out;
  out.reserve(static_cast<qsizetype>(bytes.size()));
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  size_t i = 0;
  while (i < n) {
    const unsigned char c = p[i];
    int len = 0;
    char32_t cp = 0;
    // C0 and C1 could only start overlong forms and F5 and up would pass U+10FFFF, so neither
    // starts a sequence; like a stray continuation byte they leave len at 0.
    if (c < 0x80) {
      len = 1;
      cp = c;
    } else if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      cp = c & 0x07;
    }
    bool ok = len > 0 && i + static_cast<size_t>(len) <= n;
    for (int k = 1; ok && k < len; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (p[i + k] & 0x3F);
    }
    // Overlong forms would not come back as the same bytes, and an encoded surrogate could be
    // mistaken for an escape or half a pair: ED A0 80 gives D800 and is escaped byte by byte.
    if (ok && len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    if (ok && len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ok = false;
    if (!ok) {
      // Only this byte is used up, so the next is tried as a fresh start: C3 41 gives U+DCC3 and
      // then A.
      out += QChar(static_cast<char16_t>(0xDC00 + c));
      ++i;
      continue;
    }
    if (cp >= 0x10000) {
      out += QChar(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
      out += QChar(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      out += QChar(static_cast<char16_t>(cp));
    }
    i += static_cast<size_t>(len);
  }
  return out;
}

QString ShownText(const QString& text) {
  const auto raw = [](QChar c) { return c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF; };
  if (std::none_of(text.begin(), text.end(), raw)) return text;
  static const char kHex[] = "0123456789ABCDEF";
  QString out;
  out.reserve(text.size() + 8);
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    // A low surrogate that follows a high one is half of a real character.
    const bool paired = i > 0 && text[i - 1].isHighSurrogate();
    if (!raw(c) || paired) {
      out += c;
      continue;
    }
    const unsigned byte = c.unicode() - 0xDC00u;
    out += QLatin1String("\\x");
    out += QLatin1Char(kHex[byte >> 4]);
    out += QLatin1Char(kHex[byte & 0xF]);
  }
  return out;
}

QString ShownText(const std::string& bytes) { return ShownText(ToQt(bytes)); }

std::string FromQt(const QString& text) {
  std::string out;
  out.reserve(static_cast<size_t>(text.size()));
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    char32_t u = text[i].unicode();
    // The pair is tested first, since its low half may fall in the escape range: D800 DC80 is
    // U+10080, not a raw byte 80.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n && text[i + 1].unicode() >= 0xDC00 && text[i + 1].unicode() <= 0xDFFF) {
      u = 0x10000 + ((u - 0xD800) << 10) + (text[i + 1].unicode() - 0xDC00);
      ++i;
    } else if (u >= 0xDC80 && u <= 0xDCFF) {
      out += static_cast<char>(u - 0xDC00);  // an escaped raw byte
      continue;
    }
    if (u < 0x80) {
      out += static_cast<char>(u);
    } else if (u < 0x800) {
      out += static_cast<char>(0xC0 | (u >> 6));
      out += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
      out += static_cast<char>(0xE0 | (u >> 12));
      out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (u >> 18));
      out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  return out;
}

void ShownBytes::Fill(std::string bytes, const QString& shown) {
  box_->setText(shown);
  bytes_ = std::move(bytes);
  // What the box holds, which may differ from what it was given.
  shown_ = box_->text();
}

// Typing the old text back in also gives the stored bytes, as only the text is compared.
std::string ShownBytes::Text() const {
  const QString text = box_->text();
  return text == shown_ ? bytes_ : FromQt(text);
}

}  // namespace zq::ui
