#include "registry/password_rules.h"

#include "core/settings_store.h"
#include "core/text_utils.h"
#include "mapctl/map_layer.h"

namespace velmo {

namespace {

struct counts {
  size_t upper = 0, lower = 0, digits = 0;
};

counts count(const std::string& p) {
  counts c;
  for (char ch : p) {
    if (ch >= 'A' && ch <= 'Z') ++c.upper;
    else if (ch >= 'a' && ch <= 'z') ++c.lower;
    else if (ch >= '0' && ch <= '9') ++c.digits;
  }
  return c;
}

}  // namespace

std::optional<std::string> parameter_value(map_layer& parameters, const std::string& name) {
  for (parameters.first(); !parameters.eof(); parameters.next())
    if (parameters.get_text("name") == name) return parameters.get_text("VALUE");
  return std::nullopt;
}

password_parameters read_password_parameters(map_layer* parameters) {
  password_parameters p;
  if (!parameters) return p;
  auto on = [&](const char* name) {
    const std::optional<std::string> v = parameter_value(*parameters, name);
    return v && *v != "NO";
  };
  p.upper = on("SSO_UC_LETTERS");
  p.lower = on("SSO_LC_LETTERS");
  p.letter = on("SSO_LETTERS");
  p.digit = on("SSO_NUMBERS");
  p.symbol = on("SSO_SYMBOLS");
  if (const std::optional<std::string> v = parameter_value(*parameters, "SSO_PASS_LENGHT")) {
    const int32_t n = string_to_int(*v);
    if (n >= 1) {
      p.length = n;
      p.length_text = *v;
    }
  }
  return p;
}

std::vector<password_rule_row> password_rule_rows(const password_parameters& p,
                                                  const settings_store& catalogue) {
  auto text = [&](const char* key) { return catalogue.get(key, kGlobalSection, key); };
  std::vector<password_rule_row> rows{{password_rule::different_user, text("pwd_different_user")}};
  if (p.upper) rows.push_back({password_rule::upper, text("insert_one_uppercase_letter")});
  if (p.lower) rows.push_back({password_rule::lower, text("insert_one_lowercase_letter")});
  if (p.letter) rows.push_back({password_rule::letter, text("insert_one_letter")});
  if (p.digit) rows.push_back({password_rule::digit, text("insert_one_number")});
  if (p.symbol) rows.push_back({password_rule::symbol, text("insert_one_symbol")});
  if (p.length > 0) rows.push_back({password_rule::length, text("ins_pwd_x_size") + p.length_text});
  rows.push_back({password_rule::repetition, text("pwd_is_equals")});
  return rows;
}

bool rule_fails(password_rule rule, const std::string& password, const std::string& repetition,
                const std::string& user, int32_t length) {
  const counts c = count(password);
  switch (rule) {
    case password_rule::different_user:
      return to_upper(password) == to_upper(user);
    case password_rule::upper:
      return c.upper == 0;
    case password_rule::lower:
      return c.lower == 0;
    case password_rule::letter:
      return c.upper == 0 && c.lower == 0;
    case password_rule::digit:
      return c.digits == 0;
    case password_rule::symbol:
      return c.upper + c.lower + c.digits == password.size();
    case password_rule::length:
      return password.size() < size_t(length);
    case password_rule::repetition:
      return password != repetition || password.empty();
  }
  return true;
}

}  // namespace velmo
