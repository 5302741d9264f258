// The registry tables' export and import against gisserver: the files'
// bytes, the progress and result texts, the checks of the import's lines,
// its record stream as the server got it, the questions, the append and
// replace modes, the rights, and a round trip.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "core/files.h"
#include "core/text_utils.h"
#include "core/zlib_buffer.h"
#include "mapctl/map_layer.h"
#include "platform/base/registry.h"
#include "platform/ui/controls.h"
#include "registry/control_helpers.h"
#include "registry/csv_fields.h"
#include "registry/export_dialog.h"
#include "registry/import_dialog.h"
#include "registry/import_records.h"
#include "registry/peoplebook_resources.h"
#include "registry/table_list.h"
#include "registry/tests/editor_fixture.h"
#include "platform/ui/testing/user_driver.h"

namespace velmo::testing {
namespace {

const std::string kItem = "\x01\x01";
const std::string kEnd = std::string("\x01\x00", 2);

// One CSV line as the export writes it.
std::string line(const std::vector<std::string>& quoted) {
  std::string out;
  for (const std::string& f : quoted) out += (out.empty() ? "\"" : ";\"") + f + "\"";
  return out + "\r\n";
}

std::string file_text(const std::string& path) {
  std::string bytes;
  if (!platform::read_file(path, bytes)) return "<missing>";
  return bytes;
}

// The parameters of a compressing request: u32 length, then the zlib stream.
std::string inflated(const std::string& params) {
  std::vector<uint8_t> plain;
  if (params.size() < 4 || zlib_inflate_buffer(reinterpret_cast<const uint8_t*>(params.data()) + 4,
                                               params.size() - 4, plain) < 0)
    return "<not a stream>";
  return std::string(plain.begin(), plain.end());
}

// The demo's rows of the six tables, as the export writes them.
const std::string kSoggetti = line({"COGNOME",           "NOME",
                                    "CF_SOGGETTO",       "SESSO",
                                    "DATA_NASCITA",      "COMU_NASCITA",
                                    "CAP_NASCITA",       "COMU_RESIDENZA",
                                    "CAP_RESIDENZA",     "TIPOVIA_RESIDENZA",
                                    "VIA_RESIDENZA",     "NCIV_RESIDENZA",
                                    "COMU_DOMICILIO",    "CAP_DOMICILIO",
                                    "TIPOVIA_DOMICILIO", "VIA_DOMICILIO",
                                    "NCIV_DOMICILIO",    "EMAIL",
                                    "CELLULARE",         "TEL_CASA",
                                    "TEL_UFFICIO",       "FAX",
                                    "SITOWEB",           "URL",
                                    "SOGGETTO",          "NOTE",
                                    "DATA_INIZIO_VAL",   "DATA_FINE_VAL"}) +
                              line({"D'Amico",
                                    "Nicol\xF2",
                                    "DMCNCL80M15F205X",
                                    "M",
                                    "15/08/1980",
                                    "F205",
                                    "20100",
                                    "V001",
                                    "01010",
                                    "VIA",
                                    "ROMA",
                                    "5",
                                    "",
                                    "",
                                    "",
                                    "",
                                    "",
                                    "nicolo.damico@example.it",
                                    "3479876543",
                                    "",
                                    "",
                                    "",
                                    "",
                                    "",
                                    "S0002",
                                    "Detto \"\"Nico\"\"",
                                    "01/01/2010",
                                    "31/12/2099"}) +
                              line({"ROSSI",
                                    "MARIO",
                                    "RSSMRA70A01H501U",
                                    "M",
                                    "01/01/1970",
                                    "H501",
                                    "00100",
                                    "V001",
                                    "01010",
                                    "VIA",
                                    "DEI MILLE",
                                    "12",
                                    "V001",
                                    "01010",
                                    "PIAZZA",
                                    "GARIBALDI",
                                    "3",
                                    "mario.rossi@example.it",
                                    "3331234567",
                                    "0761123456",
                                    "0761654321",
                                    "0761000000",
                                    "www.example.it/rossi",
                                    "http://127.0.0.1/rossi.jpg",
                                    "S0001",
                                    "Titolare socio",
                                    "01/01/2000",
                                    "31/12/2099"});
const std::string kSchede =
    line({"UTENTE", "EMAIL", "CELLULARE", "TEL_CASA", "TEL_UFFICIO", "FAX", "SITOWEB", "MSN",
          "SKYPE", "URL"}) +
    line({"demo", "demo@example.it", "3330001111", "0761111111", "0761222222", "0761333333",
          "www.example.it/demo", "demo.msn", "demo.skype", "http://127.0.0.1/demo.png"}) +
    line({"verdi", "verdi@example.it", "", "", "", "", "", "", "", ""});
const std::string kProfili = line({"UTENTE", "CF_SOGGETTO"}) + line({"demo", "RSSMRA70A01H501U"}) +
                             line({"verdi", "BNCNNA75D41L219K"});
const std::string kComuni =
    line({"CODCOMU", "ISTATP", "ISTATC", "CAP", "DENOCOMU", "DENOCOMU_BREVE", "PROV", "REGIONE",
          "ZONA_ALTIMETRICA", "DATA_INIZIO_VAL", "DATA_AGG", "NOTE"}) +
    line({"D704", "040", "012", "47121", "FORL\xCC", "FORL\xCC", "FC", "EMILIA-ROMAGNA", "PIANURA",
          "01/01/1992", "15/03/2024", ""}) +
    // The line break inside the note is written as a blank.
    line({"V001", "099", "001", "01010", "VALLEVERDE", "VALLEVERDE", "VL", "LAZIO", "COLLINA",
          "01/01/0001", "01/01/0001", "Comune di prova per il demo"});
const std::string kCap = line({"CAP", "ISTATP", "ISTATC", "INDIRIZZO"}) +
                         line({"01010", "099", "001", "VALLEVERDE, VIA DEI MILLE"}) +
                         line({"47121", "040", "012", "FORL\xCC, CORSO DELLA REPUBBLICA"});
const std::string kVie = line({"CODCOMU", "PREFISSO", "INDIRIZZO"}) +
                         line({"D704", "PIAZZA", "SAFFI"}) + line({"D704", "VIA", "ROMA"}) +
                         line({"V001", "VIA", "DEI MILLE"});

const char* const kLabels[] = {"Soggetti", "Schede utente", "Profili utente",
                               "Comuni",   "CAP",           "Vie"};

class table_transfer : public peoplebook_fixture {
 protected:
  void SetUp() override {
    peoplebook_fixture::SetUp();
    start();
    folder = add_trailing_backslash(files.path());
    ASSERT_TRUE(save_csv_folder(folder));
  }
  // A context logged in as `user` (after any change of the catalogue).
  std::unique_ptr<profile_context> context_of(const std::string& user = "demo") {
    auto c = std::make_unique<profile_context>();
    EXPECT_EQ(login(*c, user), "");
    g.requests();
    return c;
  }
  // Runs the export: `prepare` may uncheck rows; the rows' texts after.
  std::vector<std::string> run_export(profile_context& context,
                                      const std::function<void(Esporta&)>& prepare = {}) {
    Esporta dialog(context, nullptr);
    std::vector<std::string> rows;
    on_dialog = [&](ui::Dialog& d) {
      if (prepare) prepare(dialog);
      platform::ui::user::click(*d.Item<ui::Button>(ui::IDOK));
      for (int r = 0; r < dialog.list().GetItemCount(); ++r)
        rows.push_back(dialog.list().GetItemTextA(r, 2));
      return int(ui::IDCANCEL);
    };
    dialog.DoModal();
    return rows;
  }
  std::vector<std::string> run_import(profile_context& context, int mode,
                                      const std::function<void(Importa&)>& prepare = {}) {
    Importa dialog(context, nullptr);
    std::vector<std::string> rows;
    on_dialog = [&](ui::Dialog& d) {
      platform::ui::user::choose(dialog.mode(), mode);
      if (prepare) prepare(dialog);
      platform::ui::user::click(*d.Item<ui::Button>(ui::IDOK));
      for (int r = 0; r < dialog.list().GetItemCount(); ++r)
        rows.push_back(dialog.list().GetItemTextA(r, 2));
      return int(ui::IDCANCEL);
    };
    dialog.DoModal();
    return rows;
  }
  void write(const std::string& label, const std::string& bytes) {
    ASSERT_TRUE(platform::write_file_atomic(folder + label + ".csv", bytes));
  }
  // The rows of an export service as the server answers them now.
  std::vector<std::string> server_rows(profile_context& context, const std::string& service) {
    std::vector<std::string> out;
    map_layer* reply = context.query_service(service, nullptr);
    if (!reply) return {"<no reply>"};
    const std::vector<std::string> names = context.service_output_names(service);
    for (reply->first(); !reply->eof(); reply->next()) out.push_back(export_line(*reply, names));
    return out;
  }
  std::vector<std::string> box_texts() {
    std::vector<std::string> out;
    for (const seen_box& b : boxes) out.push_back(b.text);
    boxes.clear();
    return out;
  }
  std::vector<gisserver_process::received_request> requests_of(const std::string& service) {
    std::vector<gisserver_process::received_request> out;
    for (auto& r : g.requests())
      if (r.service == service) out.push_back(r);
    return out;
  }

  platform::temp_dir files;
  std::string folder;
};

TEST_F(table_transfer, ExportWritesTheDemoTables) {
  auto context = context_of();
  EXPECT_EQ(run_export(*context),
            (std::vector<std::string>{"2/2 records esportati", "2/2 records esportati",
                                      "2/2 records esportati", "2/2 records esportati",
                                      "2/2 records esportati", "3/3 records esportati"}));
  EXPECT_EQ(box_texts(), (std::vector<std::string>{"Esportazione completata"}));
  const std::string expected[] = {kSoggetti, kSchede, kProfili, kComuni, kCap, kVie};
  for (size_t i = 0; i < std::size(kLabels); ++i)
    EXPECT_EQ(file_text(folder + kLabels[i] + ".csv"), expected[i]) << kLabels[i];
}

TEST_F(table_transfer, ExportProgressIsToldEveryHundredRecords) {
  struct Case {
    int records;
    std::vector<std::string> texts;
    int pos;  // of the progress bar at the end
  };
  const Case cases[] = {
      {99,
       {"Lettura database in corso...", "Salvataggio file csv in corso...",
        "99/99 records esportati"},
       0},
      {250,
       {"Lettura database in corso...", "Esportazione record n.100/250",
        "Esportazione record n.200/250", "Salvataggio file csv in corso...",
        "250/250 records esportati"},
       2},
      {0,
       {"Lettura database in corso...", "Salvataggio file csv in corso...",
        "0/0 records esportati"},
       0},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(
        g.command({"service", "vonk_manager", "esporta_vie", "1", "--columns",
                   "CODCOMU:3:4,PREFISSO:3:20,INDIRIZZO:3:60", "--sql",
                   "WITH RECURSIVE n(i) AS (SELECT 1 WHERE " + std::to_string(c.records) +
                       " > 0 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(c.records) +
                       ") SELECT 'V001', 'VIA', 'N. ' || i FROM n"}),
        0);
    auto context = context_of();
    Esporta dialog(*context, nullptr);
    std::vector<std::string> texts;
    int pos = -1;
    dialog.on_row_text = [&](int row, const std::string& text) {
      if (row == 5) texts.push_back(text);
    };
    on_dialog = [&](ui::Dialog& d) {
      for (int r = 0; r < 5; ++r)
        if (dialog.list().GetCheck(r)) platform::ui::user::click_check(dialog.list(), r);
      platform::ui::user::click(*d.Item<ui::Button>(ui::IDOK));
      pos = dialog.progress().GetPos();
      return int(ui::IDCANCEL);
    };
    dialog.DoModal();
    EXPECT_EQ(texts, c.texts) << c.records;
    EXPECT_EQ(pos, c.pos) << c.records;
    std::string bytes = file_text(folder + "Vie.csv");
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), c.records + 1) << c.records;
    const std::string header = line({"CODCOMU", "PREFISSO", "INDIRIZZO"});
    EXPECT_EQ(bytes.substr(0, header.size()), header) << c.records;
  }
}

TEST_F(table_transfer, ExportTellsEachTablesFailure) {
  // Profili: no service; CAP: a service without output columns; Vie: its
  // file cannot be made (a folder stands there).
  ASSERT_EQ(g.command({"unservice", "vonk_manager", "esporta_profili_utente"}), 0);
  ASSERT_EQ(g.command({"service", "vonk_manager", "esporta_cap", "1", "--sql", "SELECT 1"}), 0);
  std::filesystem::create_directory(folder + "Vie.csv");
  auto context = context_of();
  EXPECT_EQ(run_export(*context),
            (std::vector<std::string>{"2/2 records esportati", "2/2 records esportati",
                                      "Attenzione: servizio di export non trovato!!!",
                                      "2/2 records esportati", "", "ERRORE!!!"}));
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "Nessun campo trovato");
  EXPECT_EQ(boxes[0].icon, ui::MB_ICONERROR);
  EXPECT_EQ(boxes[1].text, "Esportazione completata con errori");
  EXPECT_EQ(boxes[1].icon, ui::MB_ICONWARNING);
  EXPECT_FALSE(platform::path_exists(folder + "CAP.csv"));
  EXPECT_FALSE(platform::path_exists(folder + "Profili utente.csv"));
}

TEST_F(table_transfer, ExportWithoutRowsOrFolder) {
  auto context = context_of();
  // No row checked: the list is reset and nothing follows.
  EXPECT_EQ(run_export(*context, [](Esporta& d) { d.OnNessuno(); }),
            std::vector<std::string>(6, ""));
  EXPECT_EQ(box_texts(), std::vector<std::string>{});
  EXPECT_TRUE(platform::list_folder(files.path()).empty());
  // A folder that is not there.
  EXPECT_EQ(run_export(*context, [&](Esporta& d) { d.folder = folder + "manca/"; }),
            std::vector<std::string>(6, ""));
  EXPECT_EQ(box_texts(), (std::vector<std::string>{
                             "La cartella di destinazione non esiste o non \xE8 stata trovata"}));
}

TEST_F(table_transfer, TheChosenFolderIsSharedAndWrittenAlone) {
  ASSERT_TRUE(platform::registry_store().write([](platform::registry_key& root) {
    root.make("Software\\VELMO\\CONF").set_value("SERVER", "127.0.0.1;gis;;8080");
  }));
  platform::temp_dir other;
  hooks.chooser = [&](const ui::ChooserCall& c) {
    EXPECT_EQ(c.kind, ui::ChooserKind::Folder);
    return std::optional<std::u16string>(platform::cp1252_to_utf16(other.path()));
  };
  rehook();
  auto context = context_of();
  Esporta export_dialog(*context, nullptr);
  std::string label;
  on_dialog = [&](ui::Dialog& d) {
    platform::ui::user::click(*d.Item<ui::Button>(IDC_ESP_CARTELLA_BTN));
    label = export_dialog.folder_label().GetWindowText();
    return int(ui::IDCANCEL);
  };
  export_dialog.DoModal();
  const std::string chosen = other.path() + "/";
  EXPECT_EQ(label, "[" + chosen + "]");
  Importa import_dialog(*context, nullptr);
  std::vector<std::string> marks;
  on_dialog = [&](ui::Dialog&) {
    label = import_dialog.folder_label().GetWindowText();
    for (int r = 0; r < 6; ++r) marks.push_back(import_dialog.list().GetItemTextA(r, 2));
    return int(ui::IDCANCEL);
  };
  import_dialog.DoModal();
  EXPECT_EQ(label, "[" + chosen + "]");
  EXPECT_EQ(marks, std::vector<std::string>(6, "Attenzione: file csv non trovato!!!"));
  settings_store conf;
  ASSERT_TRUE(conf.load(registry_root::current_user, "Software\\VELMO\\CONF", "", ""));
  EXPECT_EQ(conf.get("FOLDER_TMP", kGlobalSection, ""), chosen);
  EXPECT_EQ(conf.get("SERVER", kGlobalSection, ""), "127.0.0.1;gis;;8080");
}

TEST(import_records, ChecksOfEachTable) {
  const std::string soggetto[28] = {"ROSSI",     "MARIO",      "RSSMRA70A01H501U",
                                    "M",         "01/01/1970", "H501",
                                    "00100",     "",           "",
                                    "",          "",           "",
                                    "",          "",           "",
                                    "",          "",           "",
                                    "",          "",           "",
                                    "",          "",           "",
                                    "S0001",     "",           "01/01/2000",
                                    "31/12/2099"};
  auto person = [&](int field, const std::string& value) {
    std::vector<std::string> f(std::begin(soggetto), std::end(soggetto));
    f[size_t(field - 1)] = value;
    return f;
  };
  struct Case {
    const char* table;
    std::vector<std::string> fields;
    std::string errors;
  };
  const Case cases[] = {
      {"soggetti", person(4, "f"), ""},
      {"soggetti", person(4, " X "), "\nCampo sesso non valido"},
      {"soggetti", person(4, ""), "\nCampo sesso vuoto"},
      {"soggetti", person(3, "RSSMRA70A01H501"), "\nCodice fiscale errato"},
      {"soggetti", person(5, "1/01/1970"), "\nData nascita non valida"},
      {"soggetti", person(8, "1234"), "\nCodice del comune di residenza non valido"},
      {"soggetti", person(14, "4712"), "\nCAP del comune di domicilio non valido"},
      {"soggetti", person(28, ""), "\nData fine validit\xE0 vuota"},
      {"soggetti",
       {"", "", "RSSMRA70A01H501U"},
       "\nIl file csv contiene 3 campi anzich\xE8 28\nCognome vuoto\nNome vuoto\nCampo sesso vuoto"
       "\nData nascita vuota\nCodice del comune di nascita vuoto\nCAP del comune di nascita vuoto"
       "\nData inizio validit\xE0 vuota\nData fine validit\xE0 vuota"},
      {"cap", {"47121", "12", "1A3", "CORSO"}, "\nISTATP non valido\nISTATC non valido"},
      {"cap", {"4712", "", "012", ""}, "\nCAP non valido\nISTATP vuoto\nIndirizzo vuoto"},
      {"vie", {"D704", "VIA", "ROMA", "X"}, "\nIl file csv contiene 4 campi anzich\xE8 3"},
      {"vie", {"7704", "", ""}, "\nCodice comune non valido\nPrefisso vuoto\nIndirizzo vuoto"},
      {"comuni",
       {"D704", "", "", "", "", "", "F1", "", "", "32/01/2000", "", ""},
       "\nDenominazione comune vuota\nSigla provincia non valida\nData inizio validit\xE0 non "
       "valida"},
      {"profili utente",
       {"", "RSSMRA70A01H501"},
       "\nNome utente vuoto\nCodice fiscale del soggetto errato"},
      {"profili utente", {"demo", ""}, "\nCodice fiscale del soggetto anagrafico vuoto"},
      {"schede utente", {"", "", "", "", "", "", "", "", "", ""}, "\nNome utente vuoto"},
      {"altra", {"x"}, ""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> fields = c.fields;
    EXPECT_EQ(check_registry_record(c.table, fields, "demo"), c.errors)
        << c.table << " " << (c.fields.size() > 3 ? c.fields[3] : "");
    EXPECT_EQ(fields.size(), c.fields.size() + 1) << c.table;
    EXPECT_EQ(fields.back(), "demo") << c.table;
  }
  // Empty dates of a municipality are sent as "01/01/0001"; fields come
  // back trimmed.
  std::vector<std::string> comune = {" V001 ", "", "", "", "VALLEVERDE", "",
                                     "VL",     "", "", "", "",           ""};
  EXPECT_EQ(check_registry_record("comuni", comune, "demo"), "");
  EXPECT_EQ(comune, (std::vector<std::string>{"V001", "", "", "", "VALLEVERDE", "", "VL", "", "",
                                              "01/01/0001", "01/01/0001", "", "demo"}));
}

TEST(import_records, KeysOfAShortLineAreEmptyTexts) {
  // A persons line of three fields: key 25 is not there.
  std::vector<std::string> fields = {"ROSSI", "MARIO", "RSSMRA70A01H501U"};
  check_registry_record("soggetti", fields, "demo");
  bin_store stream(1);
  put_import_record(stream, "soggetti", fields);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(stream.data()), stream.size()),
            kItem + T("RSSMRA70A01H501U") + T("") + T("ROSSI") + T("MARIO") +
                T("RSSMRA70A01H501U") + T("demo"));
}

TEST_F(table_transfer, ImportSendsOneStreamATable) {
  const std::string soggetto =
      "\"ROSSI\";\"MARIO\";\"RSSMRA70A01H501U\";\"M\";\"01/01/1970\";\"H501\";\"00100\";;;;;;;;;;;;"
      ";;;;;;\"S0001\";;\"01/01/2000\";\"31/12/2099\"";
  std::string soggetto_bytes = T("RSSMRA70A01H501U") + T("S0001");
  for (const std::string& f : csv_split(soggetto)) soggetto_bytes += T(f);
  struct Case {
    const char* label;
    std::string line;
    std::string record;  // the keys, the fields, the user
  };
  const Case cases[] = {
      {"Soggetti", soggetto, soggetto_bytes + T("demo")},
      {"Schede utente", "demo;a@b.it;;;;;;;;\"u\"",
       T("demo") + T("demo") + T("a@b.it") + T("") + T("") + T("") + T("") + T("") + T("") + T("") +
           T("u") + T("demo")},
      // Quotes come off before the blanks: a quoted field with blanks
      // around keeps its quotes.
      {"Profili utente", " \"verdi\" ;  BNCNNA75D41L219K ",
       T("\"verdi\"") + T("BNCNNA75D41L219K") + T("\"verdi\"") + T("BNCNNA75D41L219K") + T("demo")},
      {"Comuni", "\"V001\";;;;\"VALLEVERDE\";;\"VL\";;;;;\"\"",
       T("V001") + T("VALLEVERDE") + T("VL") + T("V001") + T("") + T("") + T("") + T("VALLEVERDE") +
           T("") + T("VL") + T("") + T("") + T("01/01/0001") + T("01/01/0001") + T("") + T("demo")},
      // A doubled quote is one quote of the value.
      {"CAP", "\"01010\";\"099\";\"001\";\"VIA \"\"A\"\"\"",
       T("01010") + T("099") + T("001") + T("VIA \"A\"") + T("01010") + T("099") + T("001") +
           T("VIA \"A\"") + T("demo")},
      {"Vie", "V001;VIA;NUOVA\r",
       T("V001") + T("VIA") + T("NUOVA") + T("V001") + T("VIA") + T("NUOVA") + T("demo")},
  };
  for (const Case& c : cases) write(c.label, "intestazione ignorata\r\n\r\n" + c.line + "\n");
  auto context = context_of();
  EXPECT_EQ(run_import(*context, 1), std::vector<std::string>(6, "1 records importati"));
  EXPECT_EQ(box_texts(), (std::vector<std::string>{"Importazione completata"}));
  std::map<std::string, std::string> sent;
  int emptied = 0;
  for (const auto& r : g.requests()) {
    if (r.service == "SvuotaImportLog") {
      EXPECT_EQ(r.params, T("demo"));
      ++emptied;
    } else if (r.service.rfind("importa_", 0) == 0) {
      EXPECT_EQ(r.kind, 4) << r.service;
      sent[r.service] = inflated(r.params);
    }
  }
  EXPECT_EQ(emptied, 12);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string service = kRegistryTables[i].import_service;
    EXPECT_EQ(sent[service], kItem + I(1) + kEnd + kItem + cases[i].record + kEnd) << service;
  }
  // Replace mode left the one line in each table.
  EXPECT_EQ(server_rows(*context, "esporta_vie"),
            (std::vector<std::string>{"\"V001\";\"VIA\";\"NUOVA\""}));
  EXPECT_EQ(server_rows(*context, "esporta_profili_utente"),
            (std::vector<std::string>{"\"\"\"verdi\"\"\";\"BNCNNA75D41L219K\""}));
}

// One malformed line among good ones: No stops the table with nothing sent
// or stored; Yes leaves that line out and loads the others. The closing box
// is never "completata" then: it counts what came in and what was left out
// and names the first line left out and why.
TEST_F(table_transfer, AMalformedLineAsksNoStopsTheTableYesLoadsTheOthers) {
  write("Vie", "CODCOMU;PREFISSO;INDIRIZZO\n\nV001;VIA;NUOVA\n\nD704;VIA;ROMA;IN PIU\n"
               "V002;PIAZZA;GRANDE\n");
  auto context = context_of();
  const std::vector<std::string> before = server_rows(*context, "esporta_vie");
  g.requests();
  const std::string why = "Il file csv contiene 4 campi anzich\xE8 3";
  const std::string question =
      "ATTENZIONE - Importazione vie:\n  formato di input errato alla riga n.2\n\n\n" + why +
      "\n\nVuoi proseguire ugualmente?";
  const std::string good = T("V001") + T("VIA") + T("NUOVA") + T("V001") + T("VIA") + T("NUOVA") +
                           T("demo") + kItem + T("V002") + T("PIAZZA") + T("GRANDE") + T("V002") +
                           T("PIAZZA") + T("GRANDE") + T("demo");
  struct Case {
    int answer;
    std::string row;
    std::string closing;
    int emptied;
    std::string stream;  // "" for none sent
    std::vector<std::string> stored;  // empty: as before
  };
  const Case cases[] = {
      {ui::IDNO, "Attenzione: importazione interrotta dall'utente!!!",
       "Importazione terminata con errori: 0 records importati, 0 righe scartate\n"
       "Tabelle non importate: Vie",
       1, "", {}},
      {ui::IDYES, "2 records importati, 1 righe scartate",
       "Importazione terminata con errori: 2 records importati, 1 righe scartate\n"
       "Prima riga scartata: Vie, riga n.2: " + why,
       2, kItem + I(1) + kEnd + kItem + good + kEnd,
       {"\"V001\";\"VIA\";\"NUOVA\"", "\"V002\";\"PIAZZA\";\"GRANDE\""}},
  };
  for (const Case& c : cases) {
    answers = {c.answer};
    const std::vector<std::string> rows = run_import(*context, 1, [](Importa& d) {
      for (int r = 0; r < 5; ++r)
        if (d.list().GetCheck(r)) platform::ui::user::click_check(d.list(), r);
    });
    EXPECT_EQ(rows[5], c.row) << c.answer;
    ASSERT_EQ(boxes.size(), 2u) << c.answer;
    EXPECT_EQ(boxes[0].text, question);
    EXPECT_EQ(boxes[1].text, c.closing) << c.answer;
    boxes.clear();
    const auto requests = g.requests();
    int emptied = 0;
    std::string stream;
    for (const auto& r : requests) {
      emptied += r.service == "SvuotaImportLog";
      if (r.service == "importa_vie") stream = inflated(r.params);
    }
    EXPECT_EQ(emptied, c.emptied) << c.answer;
    EXPECT_EQ(stream, c.stream) << c.answer;
    EXPECT_EQ(server_rows(*context, "esporta_vie"), c.stored.empty() ? before : c.stored)
        << c.answer;
  }
}

TEST_F(table_transfer, AppendShowsWhatTheServerStored) {
  // One street the table holds, one new one.
  write("Vie", "h\nD704;VIA;ROMA\nV001;PIAZZA;NUOVA\n");
  auto context = context_of();
  const std::vector<std::string> rows = run_import(*context, 0);
  EXPECT_EQ(rows[5], "1 records importati");
  for (int r = 0; r < 5; ++r) EXPECT_EQ(rows[size_t(r)], "") << r;  // missing files: skipped
  EXPECT_EQ(server_rows(*context, "esporta_vie").size(), 4u);
  g.requests();
  // A user without the registry right imports nothing.
  auto verdi = context_of("verdi");
  EXPECT_EQ(run_import(*verdi, 1)[5], "ERRORE!!!");
  EXPECT_EQ(server_rows(*context, "esporta_vie").size(), 4u);
}

TEST_F(table_transfer, AppendAsksTheServersCount) {
  write("CAP", "h\n01010;099;001;VALLEVERDE, VIA NUOVA\n");
  auto context = context_of();
  run_import(*context, 0);
  const auto asked = requests_of("QuantiRecordsImportati");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].params, T("CAP") + T("demo"));
}

TEST_F(table_transfer, MissingFilesAreMarked) {
  write("Comuni", "h\n");
  auto context = context_of();
  Importa dialog(*context, nullptr);
  std::vector<std::string> marks;
  std::string label;
  on_dialog = [&](ui::Dialog&) {
    for (int r = 0; r < 6; ++r) marks.push_back(dialog.list().GetItemTextA(r, 2));
    label = dialog.folder_label().GetWindowText();
    return int(ui::IDCANCEL);
  };
  dialog.DoModal();
  const std::string missing = "Attenzione: file csv non trovato!!!";
  EXPECT_EQ(marks, (std::vector<std::string>{missing, missing, missing, "", missing, missing}));
  EXPECT_EQ(label, "[" + folder + "]");
  // A file of its header only sends an empty stream and counts 0.
  EXPECT_EQ(run_import(*context, 1)[3], "0 records importati");
}

TEST_F(table_transfer, ExportThenImportGivesTheSameFiles) {
  auto context = context_of();
  run_export(*context);
  std::vector<std::string> first;
  for (const char* label : kLabels) first.push_back(file_text(folder + label + ".csv"));
  EXPECT_EQ(run_import(*context, 1),
            (std::vector<std::string>{"2 records importati", "2 records importati",
                                      "2 records importati", "2 records importati",
                                      "2 records importati", "3 records importati"}));
  platform::temp_dir again;
  ASSERT_TRUE(save_csv_folder(again.path() + "/"));
  run_export(*context);
  // Every field comes back, the quotes of "Detto "Nico"" as they were.
  for (size_t i = 0; i < std::size(kLabels); ++i)
    EXPECT_EQ(file_text(again.path() + "/" + kLabels[i] + ".csv"), first[i]) << kLabels[i];
}

}  // namespace
}  // namespace velmo::testing
