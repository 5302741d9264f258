#include "winelists/vineloader/parcel_csv.h"

#include "core/text_utils.h"

namespace velmo {

namespace {

// Marks an empty field while cutting; a field of only this comes out empty.
constexpr char kEmptyMark = '\x06';

bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::vector<std::string> split_csv_line(const std::string& line) {
  std::vector<std::string> fields;
  if (line.empty()) return fields;
  std::string field;
  auto flush = [&] {
    if (field.empty()) field = std::string(1, kEmptyMark);
    if (field.size() == 1 && field[0] == kEmptyMark) field.clear();
    else if (field.size() >= 2 && field.front() == '"' && field.back() == '"')
      field = field.substr(1, field.size() - 2);
    fields.push_back(std::move(field));
    field.clear();
  };
  for (char c : line) {
    if (c == ';') flush();
    else field += c;
  }
  flush();
  return fields;
}

bool is_upper_alnum(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (!is_digit(c) && !is_upper(c)) return false;
  return true;
}

std::string check_parcel_row(std::vector<std::string>& fields) {
  std::vector<std::string> errors;
  for (std::string& f : fields) f = trim(f);
  const size_t n = fields.size();
  if (n != 4) errors.push_back("Trovati " + std::to_string(n) + " campi anzich\xE8 4");
  const std::string none;
  const std::string& code = n > 0 ? fields[0] : none;
  const std::string& sheet = n > 1 ? fields[1] : none;
  const std::string& parcel = n > 2 ? fields[2] : none;
  // A field the row lacks is not checked: the count already rejects it.
  if (n > 0 && code.empty()) errors.push_back("Codice nazionale vuoto");
  if (n > 1 && sheet.empty()) errors.push_back("Numero foglio vuoto");
  if (n > 2 && parcel.empty()) errors.push_back("Numero particella vuoto");
  if (!code.empty()) {
    if (code.size() != 4) {
      errors.push_back("Lunghezza codice nazionale diversa da 4 caratteri (" + code + ")");
    } else {
      if (!is_upper(code[0]))
        errors.push_back("Primo carattere del codice nazionale errato (" + code.substr(0, 1) + ")");
      if (!is_numeric(std::string_view(code).substr(1)))
        errors.push_back("La seconda parte del codice nazionale non \xE8 numerica (" + code + ")");
    }
  }
  if (!sheet.empty() && !is_numeric(sheet))
    errors.push_back("Numero foglio non numerico (" + sheet + ")");
  if (!parcel.empty()) {
    if (parcel.size() != 5)
      errors.push_back("Lunghezza numero particella diversa da 5 caratteri (" + parcel + ")");
    else if (!is_upper_alnum(parcel))
      errors.push_back("Numero particella non alpha-numerico (" + parcel + ")");
  }
  for (std::string& f : fields)
    if (f.empty()) f = " ";
  std::string text;
  for (size_t i = 0; i < errors.size(); ++i) text += (i ? "\n" : "") + errors[i];
  return text;
}

}  // namespace velmo
