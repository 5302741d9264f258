#include "registry/import_records.h"

#include "core/bin_store.h"
#include "core/text_utils.h"
#include "registry/field_checks.h"

namespace velmo {

namespace {

constexpr const char* kNoDate = "01/01/0001";

struct table_layout {
  const char* name;
  size_t fields;
  std::vector<int> keys;
};

const std::vector<table_layout>& layouts() {
  static const std::vector<table_layout> all = {
      {"soggetti", 28, {3, 25}}, {"schede utente", 10, {1}}, {"profili utente", 2, {1, 2}},
      {"comuni", 12, {1, 5, 7}}, {"cap", 4, {1, 2, 3, 4}},   {"vie", 3, {1, 2, 3}},
  };
  return all;
}

const table_layout* layout_of(const std::string& table) {
  for (const table_layout& t : layouts())
    if (table == t.name) return &t;
  return nullptr;
}

bool is_postal_code(const std::string& s) { return s.size() == 5 && is_digits(s); }
bool is_three_digits(const std::string& s) { return s.size() == 3 && is_digits(s); }
bool is_sex(const std::string& s) { return s == "M" || s == "F" || s == "m" || s == "f"; }

// The messages of one line, by field number from 1.
class checker {
 public:
  explicit checker(const std::vector<std::string>& fields) : fields_(fields) {}
  const std::string& at(size_t n) const { return n <= fields_.size() ? fields_[n - 1] : empty_; }
  void not_empty(size_t n, const char* empty) {
    if (at(n).empty()) add(empty);
  }
  template <class Check>
  void required(size_t n, const char* empty, const char* wrong, Check ok) {
    if (at(n).empty()) add(empty);
    else if (!ok(at(n))) add(wrong);
  }
  template <class Check>
  void optional(size_t n, const char* wrong, Check ok) {
    if (!at(n).empty() && !ok(at(n))) add(wrong);
  }
  void add(const std::string& message) { errors += "\n" + message; }
  std::string errors;

 private:
  const std::vector<std::string>& fields_;
  const std::string empty_;
};

void check_soggetti(checker& c) {
  c.not_empty(1, "Cognome vuoto");
  c.not_empty(2, "Nome vuoto");
  c.required(3, "Codice fiscale vuoto", "Codice fiscale errato",
             [](const std::string& s) { return check_tax_code(s).empty(); });
  c.required(4, "Campo sesso vuoto", "Campo sesso non valido", is_sex);
  c.required(5, "Data nascita vuota", "Data nascita non valida", check_date_text);
  c.required(6, "Codice del comune di nascita vuoto", "Codice del comune di nascita non valido",
             check_municipality_code);
  c.required(7, "CAP del comune di nascita vuoto", "CAP del comune di nascita non valido",
             is_postal_code);
  c.optional(8, "Codice del comune di residenza non valido", check_municipality_code);
  c.optional(9, "CAP del comune di residenza non valido", is_postal_code);
  c.optional(13, "Codice del comune di domicilio non valido", check_municipality_code);
  c.optional(14, "CAP del comune di domicilio non valido", is_postal_code);
  c.required(27, "Data inizio validit\xE0 vuota", "Data inizio validit\xE0 non valida",
             check_date_text);
  c.required(28, "Data fine validit\xE0 vuota", "Data fine validit\xE0 non valida",
             check_date_text);
}

void check_comuni(checker& c) {
  c.required(1, "Codice comune vuoto", "Codice comune non valido", check_municipality_code);
  c.not_empty(5, "Denominazione comune vuota");
  c.required(7, "Sigla provincia vuota", "Sigla provincia non valida",
             [](const std::string& s) { return s.size() == 2 && is_letters(s); });
  c.optional(10, "Data inizio validit\xE0 non valida", check_date_text);
  c.optional(11, "Data aggiornamento non valida", check_date_text);
}

void check_cap(checker& c) {
  c.required(1, "CAP vuoto", "CAP non valido", is_postal_code);
  c.required(2, "ISTATP vuoto", "ISTATP non valido", is_three_digits);
  c.required(3, "ISTATC vuoto", "ISTATC non valido", is_three_digits);
  c.not_empty(4, "Indirizzo vuoto");
}

void check_vie(checker& c) {
  c.required(1, "Codice comune vuoto", "Codice comune non valido", check_municipality_code);
  c.not_empty(2, "Prefisso vuoto");
  c.not_empty(3, "Indirizzo vuoto");
}

void check_profili(checker& c) {
  c.not_empty(1, "Nome utente vuoto");
  c.required(2, "Codice fiscale del soggetto anagrafico vuoto",
             "Codice fiscale del soggetto errato",
             [](const std::string& s) { return check_tax_code(s).empty(); });
}

}  // namespace

std::string check_registry_record(const std::string& table, std::vector<std::string>& fields,
                                  const std::string& user) {
  for (std::string& f : fields) f = trim(f);
  checker c(fields);
  if (const table_layout* t = layout_of(table)) {
    if (fields.size() != t->fields)
      c.add("Il file csv contiene " + std::to_string(fields.size()) + " campi anzich\xE8 " +
            std::to_string(t->fields));
    if (table == "soggetti") check_soggetti(c);
    else if (table == "comuni") check_comuni(c);
    else if (table == "cap") check_cap(c);
    else if (table == "vie") check_vie(c);
    else if (table == "schede utente") c.not_empty(1, "Nome utente vuoto");
    else if (table == "profili utente") check_profili(c);
  }
  if (table == "comuni")
    for (size_t n : {10u, 11u})
      if (n <= fields.size() && fields[n - 1].empty()) fields[n - 1] = kNoDate;
  fields.push_back(user);
  return c.errors;
}

void put_import_header(bin_store& stream, int32_t mode) {
  stream.put_item_mark();
  stream.put_int(mode);
  stream.put_end_mark();
}

void put_import_record(bin_store& stream, const std::string& table,
                       const std::vector<std::string>& fields) {
  stream.put_item_mark();
  if (const table_layout* t = layout_of(table)) {
    // The user, appended by the check, is not one of the line's fields.
    const size_t own = fields.empty() ? 0 : fields.size() - 1;
    for (int k : t->keys) stream.put_string(size_t(k) <= own ? fields[size_t(k) - 1] : "");
  }
  for (const std::string& f : fields) stream.put_string(f);
}

}  // namespace velmo
