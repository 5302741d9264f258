#include <gtest/gtest.h>

#include <map>
#include <string>

#include "client/message_catalogue.h"
#include "platform/base/codepage.h"

namespace velmo {
namespace {

TEST(MessageCatalogue, HoldsTheHundredAndOneEntriesBySection) {
  EXPECT_EQ(catalogue_entries().size(), 101u);
  std::map<std::string, int> counts;
  for (const catalogue_entry& e : catalogue_entries()) ++counts[e.section];
  const std::map<std::string, int> expected{
      {"login", 4},          {"scegli_dlg", 5}, {"err_server", 6}, {"GLOBAL", 15},
      {"lookup_dialog", 1},  {"ortofoto", 1},   {"stampe", 1},     {"info_edit", 9},
      {"error_edit", 35},    {"calib", 1},      {"varcat", 1},     {"err_lav_part", 6},
      {"unar_dettaglio", 1}, {"warning", 13},   {"info", 2}};
  EXPECT_EQ(counts, expected);
  settings_store s;
  fill_message_catalogue(s);
  size_t keys = 0;
  for (const auto& [name, section] : s.sections()) keys += section.size();
  EXPECT_EQ(keys, 101u) << "every section and key once";
}

TEST(MessageCatalogue, TextsAreExactInWindows1252AndWide) {
  struct Case {
    const char* section;
    const char* key;
    std::string narrow;  // Windows-1252 bytes
    std::u16string wide;
  } cases[] = {
      {"login", "login", "Fai login per iniziare", u"Fai login per iniziare"},
      {"login", "noAnno", "Per entrare in editing \xE8 necessario selezionare un anno di lavoro",
       u"Per entrare in editing \u00E8 necessario selezionare un anno di lavoro"},
      {"err_server", "connection",
       "Errore in fase di connessione al server remoto\nCodice errore: ",
       u"Errore in fase di connessione al server remoto\nCodice errore: "},
      {"err_server", "version",
       "Il server \xE8 troppo 'recente' per il client corrente, \xE8 necessario aggiornare il "
       "software.",
       u"Il server \u00E8 troppo 'recente' per il client corrente, \u00E8 necessario aggiornare il "
       u"software."},
      {"GLOBAL", "info_misura", "Superficie mq: #SUP#\nPerimetro m: #PER#",
       u"Superficie mq: #SUP#\nPerimetro m: #PER#"},
      {"ortofoto", "err_extension",
       "L'ortofoto non \xE8 caricabile poich\xE9 supera l'estensione massima richiesta",
       u"L'ortofoto non \u00E8 caricabile poich\u00E9 supera l'estensione massima richiesta"},
      {"calib", "prendi_punto", "Prendi punto di calibrazione", u"Prendi punto di calibrazione"},
      {"varcat", "figlie_exists", "Per chiudere la variazione queste particelle devono esistere :",
       u"Per chiudere la variazione queste particelle devono esistere :"},
      {"error_edit", "canc_unar", "Procedo cancellando le unti\xE0 arboree selezionate?",
       u"Procedo cancellando le unti\u00E0 arboree selezionate?"},
      {"warning", "area_in_lock",
       "Area gi\xE0 bloccata dall'utente #UTENTE# in data #DATA#.\nPuoi sbloccarla da menu "
       "inserendo "
       "come ID #ID#.\n\nPer comodit\xE0 l'ID \xE8 stato copiato negli appunti.",
       u"Area gi\u00E0 bloccata dall'utente #UTENTE# in data #DATA#.\nPuoi sbloccarla da menu "
       u"inserendo come ID #ID#.\n\nPer comodit\u00E0 l'ID \u00E8 stato copiato negli appunti."},
      {"err_lav_part", "error_1",
       "Limite particella non definito\nAssicurarsi di aver acceso il layer 'particelle'",
       u"Limite particella non definito\nAssicurarsi di aver acceso il layer 'particelle'"},
      {"info", "info_canc_unar_ok", "Cancellazione unit\xE0 arboree completata!",
       u"Cancellazione unit\u00E0 arboree completata!"},
      {"warning", "err_avvio_editing",
       "Impossibile attivare la fase di editing a causa di un errore.\nRiprovare in un secondo "
       "momento.",
       u"Impossibile attivare la fase di editing a causa di un errore.\nRiprovare in un secondo "
       u"momento."},
  };
  settings_store s;
  fill_message_catalogue(s);
  for (const Case& c : cases) {
    EXPECT_EQ(s.get(c.key, c.section, "?"), c.narrow) << c.section << "/" << c.key;
    EXPECT_EQ(s.get_wstring(c.key, u"?", c.section), c.wide) << c.section << "/" << c.key;
  }
  // Names ignore case.
  EXPECT_EQ(s.get("LOGIN", "Login", ""), "Fai login per iniziare");
}

TEST(MessageCatalogue, MissingSectionOrKeyGivesTheDefault) {
  settings_store s;
  fill_message_catalogue(s);
  EXPECT_EQ(s.get("nessuno", "login", "dflt"), "dflt");
  EXPECT_EQ(s.get("login", "nessuna", "dflt"), "dflt");
  EXPECT_EQ(s.get_wstring("login", u"w\u00E8", "nessuna"), u"w\u00E8");
}

}  // namespace
}  // namespace velmo
