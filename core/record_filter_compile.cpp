// Compiling a filter text into terms (the language is described in
// record_filter.h).
#include "core/record_filter.h"

#include "core/hashes.h"
#include "core/text_utils.h"

#include <cctype>

namespace velmo {

namespace {

bool is_quote(char c) { return c == '\'' || c == '"'; }

// Rejoins quoted literals that blanks split, among the first three words.
void join_quoted_words(std::vector<std::string>& words) {
  for (size_t i = 0; i < 3 && i < words.size(); ++i) {
    while (!words[i].empty() && is_quote(words[i].front()) && !is_quote(words[i].back()) &&
           i + 1 < words.size()) {
      words[i] += ' ';
      words[i] += words[i + 1];
      words.erase(words.begin() + std::ptrdiff_t(i) + 1);
    }
  }
}

struct measure_word {
  const char* word;
  int32_t code;
};
constexpr measure_word measure_words[] = {
    {"area", measure_area},
    {"perimeter", measure_perimeter},
    {"num_contours", measure_num_contours},
    {"parallelism", measure_parallelism},
    {"stretch_factor", measure_stretch_factor},
    {"orthogonality", measure_orthogonality},
    {"gaps", measure_gaps},
    {"horiz_or_vert", measure_horiz_or_vert},
    {"num_isles", measure_num_isles},
};

bool all_integer_form(std::string_view w) {
  for (size_t i = 0; i < w.size(); ++i) {
    if (w[i] == '-' && i == 0) continue;
    if (!std::isdigit(static_cast<unsigned char>(w[i]))) return false;
  }
  return true;
}

record_filter::side classify(const std::string& word) {
  record_filter::side s;
  s.text = word;
  if (word.empty()) {
    s.kind = filter_none;
    return s;
  }
  char c = word.front();
  if (is_quote(c)) {
    s.kind = filter_constant;
    s.constant.type = operand_text;
    // A lone quote mark is an empty text.
    s.constant.text = word.size() >= 2 ? word.substr(1, word.size() - 2) : std::string();
  } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-') {
    s.kind = filter_constant;
    if (all_integer_form(word)) {
      s.constant.type = operand_integer;
      s.constant.integer = string_to_int(word);
    } else {
      s.constant.type = operand_double;
      s.constant.dbl = text_to_double(word);
    }
  } else if (c == ':') {
    s.kind = filter_pseudo_field;
  } else if (compare_nocase(word, "null") == 0) {
    s.kind = filter_none;
  } else if (starts_with(word, "geometry")) {
    s.kind = filter_measure;
    s.measure = filter_measure_code(word, &s.parameters);
  } else {
    s.kind = filter_field;
  }
  return s;
}

}  // namespace

int32_t filter_measure_code(std::string_view word, std::vector<double>* parameters) {
  std::string_view rest = word.size() > 9 ? word.substr(9) : std::string_view();
  size_t open = rest.find('(');
  std::string name = trim(rest.substr(0, open));
  if (parameters) {
    parameters->clear();
    if (open != std::string_view::npos) {
      std::string_view inner = rest.substr(open + 1);
      size_t close = inner.find(')');
      if (close != std::string_view::npos) inner = inner.substr(0, close);
      for (const auto& p : split(inner, ",")) parameters->push_back(text_to_double(p));
    }
  }
  for (const auto& m : measure_words)
    if (compare_nocase(name, m.word) == 0) return m.code;
  return measure_unknown;
}

std::unique_ptr<record_filter> record_filter::compile(std::string_view text) {
  auto f = std::make_unique<record_filter>();
  f->set_text(text);
  return f;
}

void record_filter::parse_terms() {
  terms_.clear();
  for (const auto& piece : split(text_, "&")) {
    std::vector<std::string> words = split(piece, " ");
    if (words.empty()) continue;  // a piece of blanks only is no term
    join_quoted_words(words);
    term t;
    t.left = classify(words[0]);
    // A lone quote mark as the right operand opens a literal it never
    // closes: the term is ignored, as a term without operator (it holds).
    const bool lone_quote = words.size() > 2 && words[2].size() == 1 && is_quote(words[2][0]);
    if (words.size() > 1 && !lone_quote) t.operator_word = words[1];
    if (words.size() > 2 && !lone_quote) t.right = classify(words[2]);
    terms_.push_back(std::move(t));
  }
}

void record_filter::decode_operators() {
  for (auto& t : terms_) {
    t.operator_word = to_upper(t.operator_word);
    const std::string& w = t.operator_word;
    auto at = [&w](size_t i) { return i < w.size() ? w[i] : '\0'; };
    t.code = filter_always;
    t.ignore_case = 0;
    switch (at(0)) {
      case '<':
        t.code = at(1) == '=' ? filter_le : filter_lt;
        break;
      case '>':
        t.code = at(1) == '=' ? filter_ge : filter_gt;
        break;
      case '=':
        t.code = filter_eq;
        t.ignore_case = at(1) == 'U';
        break;
      case '!':
        if (at(1) == '=') {
          t.code = filter_ne;
          t.ignore_case = at(2) == 'U';
        } else {
          t.code = filter_no_test;
        }
        break;
      case 'I':
        t.code = filter_is_null;
        break;
      case 'L': {
        t.ignore_case = at(1) == 'U';
        t.code = filter_contains;
        if (t.right.kind == filter_constant && t.right.constant.type == operand_text) {
          std::string& p = t.right.constant.text;
          bool lead = !p.empty() && p.front() == '%';
          bool trail = p.size() > (lead ? 1u : 0u) && p.back() == '%';
          if (lead && !trail) t.code = filter_ends_with;
          if (trail && !lead) t.code = filter_begins_with;
          if (trail) p.pop_back();
          if (lead) p.erase(0, 1);
        }
        break;
      }
      default:
        break;
    }
  }
}

}  // namespace velmo

namespace velmo {

void record_filter::set_text(std::string_view text) {
  identity_ = elf_hash_string(text);
  text_ = std::string(text);
  parse_terms();
  decode_operators();
}

}  // namespace velmo
