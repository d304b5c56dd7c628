#include "platform/core/JsonReader.h"

#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/core/JsonDocument.h"
#include "platform/core/Text.h"

namespace platform {

namespace {

using Json = nlohmann::json;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reals are read as the library reads them: strtod in the C locale, whatever the app's locale.
locale_t cLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
  return c;
}

// A number as read: what it is, and its value.
struct Number {
  enum class Kind { Signed, Unsigned, Real, LongInteger } kind = Kind::Real;
  std::int64_t integer = 0;
  std::uint64_t unsignedInteger = 0;
  double real = 0;
  std::string_view digits;  // LongInteger: the integer's text
};

// What both readers share: the text's grammar, its texts and its numbers.
class Lexer {
 public:
  Lexer(std::string_view text, bool keepLongIntegers)
      : p_(text.data()), end_(text.data() + text.size()), keepLongIntegers_(keepLongIntegers) {}

 protected:
  // Past a leading byte order mark (only a whole one) and white space; false at a broken mark.
  bool begin() {
    if (p_ != end_ && static_cast<unsigned char>(*p_) == 0xEF) {
      if (end_ - p_ < 3 || static_cast<unsigned char>(p_[1]) != 0xBB || static_cast<unsigned char>(p_[2]) != 0xBF)
        return false;
      p_ += 3;
    }
    skipSpace();
    return true;
  }

  // Whether only white space is left after the value. The library ends its input at a NUL byte
  // outside a text, as it does a C string.
  bool finish() {
    skipSpace();
    return p_ == end_ || *p_ == '\0';
  }

  void skipSpace() {
    while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }

  bool literal(std::string_view word) {
    if (static_cast<std::size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word) return false;
    p_ += word.size();
    return true;
  }

  // Past a container's opening bracket and the spaces after it; `empty` when the closing one comes at once
  // (then passed too). False beyond the depth bound.
  bool open(char close, int depth, bool& empty) {
    if (depth > BoundedJsonReader::kMaxJsonDepth) return false;
    ++p_;
    skipSpace();
    empty = p_ != end_ && *p_ == close;
    if (empty) ++p_;
    return true;
  }

  // After a member or an element: past the closing bracket (`closed` set) or past a comma and the
  // spaces after it; false at anything else.
  bool next(char close, bool& closed) {
    skipSpace();
    if (p_ == end_ || (*p_ != close && *p_ != ',')) return false;
    closed = *p_++ == close;
    if (!closed) skipSpace();
    return true;
  }

  // The length of the well-formed UTF-8 sequence at p_ (first byte 0x80 or above), 0 if it is not one.
  std::size_t utf8Length() const {
    const auto* s = reinterpret_cast<const unsigned char*>(p_);
    const unsigned char c = s[0];
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the bounds of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
      length = 2;
    } else if (c == 0xE0) {
      length = 3;
      low = 0xA0;
    } else if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) {
      length = 3;
    } else if (c == 0xED) {
      length = 3;
      high = 0x9F;  // no surrogates
    } else if (c == 0xF0) {
      length = 4;
      low = 0x90;
    } else if (c >= 0xF1 && c <= 0xF3) {
      length = 4;
    } else if (c == 0xF4) {
      length = 4;
      high = 0x8F;  // nothing above U+10FFFF
    } else {
      return 0;
    }
    if (static_cast<std::size_t>(end_ - p_) < length || s[1] < low || s[1] > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
      if (s[i] < 0x80 || s[i] > 0xBF) return 0;
    return length;
  }

  // Whether any of the 8 bytes at p_ ends a plain run of text: a byte of 0x80 or above, a
  // control character, a quote or a backslash.
  bool blockEndsRun() const {
    constexpr std::uint64_t ones = 0x0101010101010101ULL, highs = 0x8080808080808080ULL;
    std::uint64_t w;
    std::memcpy(&w, p_, sizeof w);
    const auto hasZero = [](std::uint64_t v) { return (v - ones) & ~v & highs; };
    return ((w | hasZero(w ^ (ones * '"')) | hasZero(w ^ (ones * '\\')) | ((w - ones * 0x20) & ~w)) & highs) != 0;
  }

  // From the opening quote to past the closing one: the text, unescaped.
  bool string(std::string& out) {
    ++p_;
    for (;;) {
      const char* run = p_;
      while (end_ - p_ >= 8 && !blockEndsRun()) p_ += 8;
      for (;;) {
        if (p_ == end_) return false;
        const auto c = static_cast<unsigned char>(*p_);
        if (c >= 0x80) {
          const std::size_t length = utf8Length();
          if (length == 0) return false;
          p_ += length;
        } else if (c >= 0x20 && c != '"' && c != '\\') {
          ++p_;
        } else {
          break;
        }
      }
      out.append(run, p_);
      const char c = *p_;
      if (c == '"') {
        ++p_;
        return true;
      }
      if (c != '\\' || !escape(out)) return false;  // a control character must be escaped
    }
  }

  int hex4() {
    if (end_ - p_ < 4) return -1;
    int v = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = *p_++;
      v <<= 4;
      if (c >= '0' && c <= '9') v |= c - '0';
      else if (c >= 'a' && c <= 'f') v |= c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') v |= c - 'A' + 10;
      else return -1;
    }
    return v;
  }

  bool escape(std::string& out) {
    ++p_;
    if (p_ == end_) return false;
    switch (*p_++) {
      case '"': out += '"'; return true;
      case '\\': out += '\\'; return true;
      case '/': out += '/'; return true;
      case 'b': out += '\b'; return true;
      case 'f': out += '\f'; return true;
      case 'n': out += '\n'; return true;
      case 'r': out += '\r'; return true;
      case 't': out += '\t'; return true;
      case 'u': break;
      default: return false;
    }
    int code = hex4();
    if (code < 0) return false;
    if (code >= 0xD800 && code <= 0xDBFF) {
      // A high surrogate stands only before an escaped low one.
      if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
      p_ += 2;
      const int low = hex4();
      if (low < 0xDC00 || low > 0xDFFF) return false;
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    } else if (code >= 0xDC00 && code <= 0xDFFF) {
      return false;
    }
    text::appendUtf8(out, static_cast<char32_t>(code));
    return true;
  }

  bool number(Number& out) {
    const char* start = p_;
    const bool negative = *p_ == '-';
    if (negative) ++p_;
    if (p_ == end_) return false;
    if (*p_ == '0') {
      ++p_;  // a leading zero stands alone: what follows it is not this number's
    } else if (*p_ >= '1' && *p_ <= '9') {
      while (p_ != end_ && isDigit(*p_)) ++p_;
    } else {
      return false;
    }
    bool integer = true;
    if (p_ != end_ && *p_ == '.') {
      integer = false;
      ++p_;
      if (p_ == end_ || !isDigit(*p_)) return false;
      while (p_ != end_ && isDigit(*p_)) ++p_;
    }
    if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
      integer = false;
      ++p_;
      if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (p_ == end_ || !isDigit(*p_)) return false;
      while (p_ != end_ && isDigit(*p_)) ++p_;
    }
    if (integer) {
      // Negative integers are signed, others unsigned, as the library types them.
      if (negative) {
        std::int64_t v = 0;
        if (std::from_chars(start, p_, v).ec == std::errc()) {
          out.kind = Number::Kind::Signed;
          out.integer = v;
          return true;
        }
      } else {
        std::uint64_t v = 0;
        if (std::from_chars(start, p_, v).ec == std::errc()) {
          out.kind = Number::Kind::Unsigned;
          out.unsignedInteger = v;
          return true;
        }
      }
    }
    // A real, or an integer too long for 64 bits; one out of a double's range is refused.
    const std::string text(start, p_);
    const double real = strtod_l(text.c_str(), nullptr, cLocale());
    if (!std::isfinite(real)) return false;
    if (integer && keepLongIntegers_) {
      out.kind = Number::Kind::LongInteger;
      out.digits = std::string_view(start, static_cast<std::size_t>(p_ - start));
      return true;
    }
    out.kind = Number::Kind::Real;
    out.real = real;
    return true;
  }

  const char* p_;
  const char* const end_;
  const bool keepLongIntegers_;
};

// Builds the JSON library's value.
class Reader : Lexer {
 public:
  using Lexer::Lexer;

  bool document(Json& out) { return begin() && value(out, 0) && finish(); }

 private:
  bool value(Json& out, int depth) {
    if (p_ == end_) return false;
    switch (*p_) {
      case '{':
        return object(out, depth + 1);
      case '[':
        return array(out, depth + 1);
      case '"':
        out = Json::value_t::string;
        return string(out.get_ref<std::string&>());
      case 't':
        if (!literal("true")) return false;
        out = true;
        return true;
      case 'f':
        if (!literal("false")) return false;
        out = false;
        return true;
      case 'n':
        if (!literal("null")) return false;
        out = nullptr;
        return true;
      default: {
        Number number;
        if (!this->number(number)) return false;
        switch (number.kind) {
          case Number::Kind::Signed: out = number.integer; break;
          case Number::Kind::Unsigned: out = number.unsignedInteger; break;
          case Number::Kind::Real: out = number.real; break;
          case Number::Kind::LongInteger: out = std::string(number.digits); break;
        }
        return true;
      }
    }
  }


  bool object(Json& out, int depth) {
    bool empty = false;
    out = Json::value_t::object;
    if (!open('}', depth, empty)) return false;
    if (empty) return true;
    auto& members = out.get_ref<Json::object_t&>();
    for (;;) {
      if (p_ == end_ || *p_ != '"') return false;
      std::string key;
      if (!string(key)) return false;
      skipSpace();
      if (p_ == end_ || *p_ != ':') return false;
      ++p_;
      skipSpace();
      // A repeated key takes the later value. A reply's keys often come in order, so the place
      // after the last member is tried first: one comparison instead of a search (and one more
      // than a search for a key out of order).
      if (!value(members.try_emplace(members.end(), std::move(key))->second, depth)) return false;
      bool closed = false;
      if (!next('}', closed)) return false;
      if (closed) return true;
    }
  }

  bool array(Json& out, int depth) {
    bool empty = false;
    out = Json::value_t::array;
    if (!open(']', depth, empty)) return false;
    if (empty) return true;
    auto& elements = out.get_ref<Json::array_t&>();
    for (;;) {
      if (!value(elements.emplace_back(), depth)) return false;
      bool closed = false;
      if (!next(']', closed)) return false;
      if (closed) return true;
    }
  }

};

}  // namespace

// Builds a JsonDocument: each value a node, each container's elements or members gathered on a
// stack while it is read and laid down together when it closes.
class JsonDocumentReader : Lexer {
 public:
  JsonDocumentReader(std::string_view text, bool keepLongIntegers, JsonDocument& doc)
      : Lexer(text, keepLongIntegers), doc_(doc) {
    doc_.texts_.reserve(text.size());  // unescaped texts are never longer than the text
  }

  bool document() {
    std::uint32_t root = 0;
    return begin() && value(root, 0) && finish();
  }

 private:
  using Kind = JsonDocument::Kind;

  JsonDocument::Node& node(std::uint32_t at) { return doc_.nodes_[at]; }

  bool value(std::uint32_t& at, int depth) {
    if (p_ == end_) return false;
    at = static_cast<std::uint32_t>(doc_.nodes_.size());
    doc_.nodes_.emplace_back();
    switch (*p_) {
      case '{':
        return object(at, depth + 1);
      case '[':
        return array(at, depth + 1);
      case '"': {
        const std::size_t first = doc_.texts_.size();
        if (!string(doc_.texts_)) return false;
        setText(at, first);
        return true;
      }
      case 't':
        node(at).kind = Kind::True;
        return literal("true");
      case 'f':
        node(at).kind = Kind::False;
        return literal("false");
      case 'n':
        node(at).kind = Kind::Null;
        return literal("null");
      default: {
        Number number;
        if (!this->number(number)) return false;
        auto& n = node(at);
        switch (number.kind) {
          case Number::Kind::Signed:
            n.kind = Kind::Integer;
            n.integer = number.integer;
            break;
          case Number::Kind::Unsigned:
            n.kind = Kind::Unsigned;
            n.unsignedInteger = number.unsignedInteger;
            break;
          case Number::Kind::Real:
            n.kind = Kind::Real;
            n.real = number.real;
            break;
          case Number::Kind::LongInteger: {
            const std::size_t first = doc_.texts_.size();
            doc_.texts_.append(number.digits);
            setText(at, first);
            break;
          }
        }
        return true;
      }
    }
  }

  void setText(std::uint32_t at, std::size_t first) {
    auto& n = node(at);
    n.kind = Kind::String;
    n.span.first = static_cast<std::uint32_t>(first);
    n.span.count = static_cast<std::uint32_t>(doc_.texts_.size() - first);
  }

  bool object(std::uint32_t at, int depth) {
    node(at).kind = Kind::Object;
    bool empty = false;
    if (!open('}', depth, empty)) return false;
    const std::size_t base = members_.size();
    if (!empty) {
      for (;;) {
        if (p_ == end_ || *p_ != '"') return false;
        JsonDocument::Member member{static_cast<std::uint32_t>(doc_.texts_.size()), 0, 0};
        if (!string(doc_.texts_)) return false;
        member.keyLength = static_cast<std::uint32_t>(doc_.texts_.size() - member.keyOffset);
        skipSpace();
        if (p_ == end_ || *p_ != ':') return false;
        ++p_;
        skipSpace();
        if (!value(member.value, depth)) return false;
        members_.push_back(member);
        bool closed = false;
        if (!next('}', closed)) return false;
        if (closed) break;
      }
    }
    const auto first = members_.begin() + static_cast<std::ptrdiff_t>(base);
    const auto key = [this](const JsonDocument::Member& m) { return doc_.key(m); };
    auto last = members_.end();
    // A reply's keys often come sorted already; otherwise sorted here, and of a repeated key only
    // the last stays, as the library keeps it.
    if (std::adjacent_find(first, last, [&](const auto& a, const auto& b) { return key(a) >= key(b); }) != last) {
      std::stable_sort(first, last, [&](const auto& a, const auto& b) { return key(a) < key(b); });
      auto out = first;
      for (auto it = first; it != last; ++it) {
        if (std::next(it) != last && key(*std::next(it)) == key(*it)) continue;
        *out++ = *it;
      }
      last = out;
    }
    auto& n = node(at);
    n.span.first = static_cast<std::uint32_t>(doc_.members_.size());
    n.span.count = static_cast<std::uint32_t>(last - first);
    doc_.members_.insert(doc_.members_.end(), first, last);
    members_.resize(base);
    return true;
  }

  bool array(std::uint32_t at, int depth) {
    node(at).kind = Kind::Array;
    bool empty = false;
    if (!open(']', depth, empty)) return false;
    const std::size_t base = elements_.size();
    if (!empty) {
      for (;;) {
        std::uint32_t element = 0;
        if (!value(element, depth)) return false;
        elements_.push_back(element);
        bool closed = false;
        if (!next(']', closed)) return false;
        if (closed) break;
      }
    }
    auto& n = node(at);
    n.span.first = static_cast<std::uint32_t>(doc_.elements_.size());
    n.span.count = static_cast<std::uint32_t>(elements_.size() - base);
    doc_.elements_.insert(doc_.elements_.end(), elements_.begin() + static_cast<std::ptrdiff_t>(base), elements_.end());
    elements_.resize(base);
    return true;
  }

  JsonDocument& doc_;
  std::vector<JsonDocument::Member> members_;  // of the dictionaries open, innermost last
  std::vector<std::uint32_t> elements_;        // of the arrays open, innermost last
};

std::shared_ptr<const JsonDocument> JsonDocument::read(std::string_view text, bool keepLongIntegers) {
  // Offsets are 32 bits; a text beyond them (far beyond any reply) is not read.
  if (text.size() >= UINT32_MAX) return nullptr;
  auto doc = std::make_shared<JsonDocument>();
  if (!JsonDocumentReader(text, keepLongIntegers, *doc).document()) return nullptr;
  return doc;
}

bool BoundedJsonReader::read(std::string_view text, nlohmann::json& result, bool keepLongIntegers) {
  return Reader(text, keepLongIntegers).document(result);
}

}  // namespace platform
