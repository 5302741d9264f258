#include "registry/field_checks.h"

namespace velmo {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The decimal value of two digits.
int two_digits(std::string_view text) { return (text[0] - '0') * 10 + (text[1] - '0'); }

}  // namespace

bool is_digits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (!is_digit(c)) return false;
  return true;
}

bool is_letters(std::string_view text) {
  for (char c : text)
    if (!is_letter(c)) return false;
  return true;
}

std::string check_tax_code(std::string_view code) {
  if (code.size() != 16) return "Lunghezza diversa da 16 caratteri";
  if (!is_letters(code.substr(0, 3)))
    return "I 3 caratteri del cognome non sono lettere dalla A alla Z";
  if (!is_letters(code.substr(3, 3)))
    return "I 3 caratteri del nome non sono lettere dalla A alla Z";
  if (!is_digits(code.substr(6, 2))) return "I 2 caratteri dell'anno di nascita non sono numerici";
  if (!is_letter(code[8]))
    return "Il carattere del mese di nascita non \xE8 una lettera dalla A alla Z";
  if (!is_digits(code.substr(9, 2))) return "I 2 caratteri del giorno di nascita non sono numerici";
  if (!is_letter(code[11]) || !is_digits(code.substr(12, 3)))
    return "Codice fiscale del comune di nascita errato";
  if (!is_letter(code[15])) return "Carattere di controllo errato";
  return "";
}

bool check_date_text(std::string_view text) {
  if (text.size() != 10) return false;
  if (!is_digits(text.substr(0, 2))) return false;
  const int day = two_digits(text.substr(0, 2));
  if (day < 1 || day > 31) return false;
  if (!is_digits(text.substr(3, 2))) return false;
  const int month = two_digits(text.substr(3, 2));
  if (month < 1 || month > 12) return false;
  if (!is_digits(text.substr(6, 4))) return false;
  return text[2] == '/' && text[5] == '/';
}

bool check_municipality_code(std::string_view text) {
  return text.size() == 4 && is_letter(text[0]) && is_digits(text.substr(1, 3));
}

}  // namespace velmo
