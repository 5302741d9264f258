// The password rules of the password change: which rows the dialog lists,
// from the server's parameters ("leggi_parametri_sso": records of "name"
// and "VALUE"), and whether a typed password breaks one. Letters and
// digits are the ASCII ones only: any other byte, a blank or an accented
// letter, is a symbol. Pure functions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmo {

class map_layer;
class settings_store;

enum class password_rule {
  different_user,
  upper,
  lower,
  letter,
  digit,
  symbol,
  length,
  repetition
};

struct password_rule_row {
  password_rule rule;
  std::string text;  // the catalogue's text of the row
};

// The server's parameters as switches: a switch is on when its record is
// there and its VALUE is not "NO"; the length rule when SSO_PASS_LENGHT is
// there and at least 1 as an integer.
struct password_parameters {
  bool upper = false, lower = false, letter = false, digit = false, symbol = false;
  int32_t length = 0;       // 0: no length rule
  std::string length_text;  // the VALUE as the server gave it
};

// The VALUE of the record named `name`, if there is one.
std::optional<std::string> parameter_value(map_layer& parameters, const std::string& name);
password_parameters read_password_parameters(map_layer* parameters);

// The rows in the dialog's order: the user row, the rules that are on, the
// repetition row.
std::vector<password_rule_row> password_rule_rows(const password_parameters& p,
                                                  const settings_store& catalogue);

bool rule_fails(password_rule rule, const std::string& password, const std::string& repetition,
                const std::string& user, int32_t length);

}  // namespace velmo
