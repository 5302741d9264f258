// Field expressions: the key and label texts that join field values and
// literals, such as LPAD_0(NUMERO,5)&'-'&SUB. Parsed once per schema and
// text (record_schema::parse_expression), evaluated per record
// (record::eval_expression).
//
// Parts are separated by "&" or "|" (there is no quoting: both always
// separate). A part is a quoted literal ("x" or 'x'), a number (digits and
// ".", optional leading "-") kept as a literal, a field name, or
// FORMAT(field[,width]) with FORMAT one of LEFT, RIGHT, RLZ, TRIM, LPAD_0;
// an unknown format drops the part. A field that follows a part ended by "&"
// is preceded by "&" in the result; literals never are.
#include <cstring>

#include "core/hashes.h"
#include "core/record.h"
#include "core/record_schema.h"
#include "core/text_utils.h"

namespace velmo {
namespace {

bool quoted_by(std::string_view s, char q) {
  return s.size() >= 2 && s.front() == q && s.back() == q;
}

// The literal a part stands for, or "" when it is no literal.
std::string literal_of(std::string_view s) {
  if (quoted_by(s, '"') || quoted_by(s, '\'')) return std::string(s.substr(1, s.size() - 2));
  if (is_numeric(s)) return std::string(s);
  return std::string();
}

}  // namespace

int32_t record_schema::parse_expression(std::string_view text) {
  auto cached = expression_cache_.find(text);
  if (cached != expression_cache_.end()) return cached->second;
  int32_t number = int32_t(expressions_.size());
  expression_cache_.emplace(std::string(text), number);
  expressions_.emplace_back();
  std::vector<key_part>& parts = expressions_.back();

  // The text ends at its first NUL, as a C text would.
  std::string_view rest = text.substr(0, std::min(text.size(), text.find('\0')));
  std::string current;
  for (size_t i = 0; i <= rest.size(); ++i) {
    char c = i < rest.size() ? rest[i] : '\0';
    if (c != '&' && c != '|' && c != '\0') {
      current += c;
      continue;
    }
    std::string part = trim(current);
    current.clear();
    if (!part.empty()) {
      std::string literal = literal_of(part);
      if (!literal.empty()) {
        key_part kp;
        kp.text = std::move(literal);
        kp.kind = 1;
        parts.push_back(std::move(kp));
      } else {
        size_t open = part.find('(');
        if (open == std::string::npos || open == 0) {
          key_part kp;
          kp.text = part;
          parts.push_back(std::move(kp));
        } else {
          int32_t format = format_code(to_upper(part.substr(0, open)));
          std::vector<std::string> args = split(text_between(part, "(", ")"), ",");
          bool sized = format == fmt_left || format == fmt_right || format == fmt_lpad_0;
          bool plain = format == fmt_rlz || format == fmt_trim;
          if ((sized || plain) && !args.empty()) {
            key_part kp;
            kp.text = args[0];
            kp.format = format;
            if (sized && args.size() > 1) kp.width = string_to_int(args[1]);
            parts.push_back(std::move(kp));
          }
        }
      }
    }
    if (c == '&' && !parts.empty()) parts.back().joined = true;
  }
  return number;
}

namespace {

std::string shaped(const key_part& part, std::string value) {
  size_t width = part.width > 0 ? size_t(part.width) : 0;
  constexpr size_t kMaxPadWidth = 4096;
  switch (part.format) {
    case fmt_none:
      return value;
    case fmt_left:
      return value.substr(0, std::min(width, value.size()));
    case fmt_right:
      return value.size() > width ? value.substr(value.size() - width) : value;
    case fmt_rlz:
      return strip_leading_zeros(value);
    case fmt_trim:
      return trim(value);
    case fmt_lpad_0:
      // Keys and labels are short: a width from a foreign text must not
      // make a key of hundreds of megabytes.
      return lpad_zero(value, std::min(width, kMaxPadWidth));
    default:
      return std::string();
  }
}

}  // namespace

std::string record::eval_expression(std::string_view expression) const {
  std::string out;
  if (schema_ == nullptr) return out;
  int32_t number = schema_->parse_expression(expression);
  const std::vector<key_part>& parts = schema_->expression_parts(number);
  for (size_t i = 0; i < parts.size(); ++i) {
    const key_part& part = parts[i];
    if (part.kind == 1) {
      out += part.text;
      continue;
    }
    if (i > 0 && parts[i - 1].joined) out += '&';
    out += shaped(part, get_text(part.text));
  }
  return out;
}

}  // namespace velmo
