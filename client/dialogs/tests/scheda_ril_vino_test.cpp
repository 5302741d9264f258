// The vineyard survey card against the demo server: its lists, the load of
// a demo card, the density, the pruning list, the bytes of the 25- and
// 29-value stores, the checks that keep it open, archiving, and its
// picture with a demo card.
#include "client/dialogs/scheda_ril_vino.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/dialogs/tests/vino_fixture.h"
#include "client/unar/tests/unar_fixture.h"
#include "core/settings_store.h"
#include "core/text_utils.h"
#include "gisserver/tests/param_bytes.h"
#include "mapctl/tests/golden_image.h"
#include "platform/gfx/bitmap.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/modal_hooks.h"
#include "platform/ui/testing/user_driver.h"

namespace velmo {
namespace {

namespace ui = platform::ui;
using gisserver::testing::block;
using gisserver::testing::params;
using received = testing::gisserver_process::received_request;

constexpr int32_t kCombos[] = {
    IDC_VINO_ENTE,        IDC_VINO_STATO,     IDC_VINO_TIPO_COLT,  IDC_VINO_GIACITURA,
    IDC_VINO_PALI_TEST,   IDC_VINO_PALI_TESS, IDC_VINO_FILI,       IDC_VINO_ANCORAGGI,
    IDC_VINO_IRRIGAZIONE, IDC_VINO_FORMA,     IDC_VINO_POTATURA,   IDC_VINO_VARIETA,
    IDC_VINO_ACCESSORIE,  IDC_VINO_LAVORO,    IDC_VINO_PALI_USATI, IDC_VINO_FILI_USATI};

std::string narrow(const std::u16string& s) { return to_narrow(s); }

std::string date_text(const ui::Date& d) {
  return d.empty()
             ? "none"
             : std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day);
}

// Dates, edits and the selected item of every list, one a line; then
// which of Archivia and Salva show.
std::string view(ui::Dialog& d) {
  std::string out;
  for (int32_t id : {IDC_VINO_DATA_CAMPO, IDC_VINO_DATA_IMPIANTO})
    out += std::to_string(id) + "=" + date_text(d.Item<ui::DateTimeCtrl>(id)->GetTime()) + "\n";
  for (int32_t id : {IDC_VINO_TECNICO, IDC_VINO_SESTO_TRA, IDC_VINO_SESTO_SU, IDC_VINO_DENSITA,
                     IDC_VINO_DIST_PALI, IDC_VINO_DOMANDA, IDC_VINO_APPEZZAMENTO})
    out += std::to_string(id) + "=" + narrow(d.GetDlgItem(id)->GetWindowTextW()) + "\n";
  for (int32_t id : kCombos) {
    auto* c = d.Item<ui::ComboBox>(id);
    out += std::to_string(id) + "=" +
           (c->GetCurSel() < 0 ? "-" : narrow(c->GetLBTextW(c->GetCurSel()))) + "\n";
  }
  for (int32_t id : {IDC_VINO_ARCHIVIA, int32_t(ui::IDOK)})
    out += std::string(d.GetDlgItem(id)->IsWindowVisible() ? "shown" : "hidden") +
           (id == ui::IDOK ? "" : " ");
  return out;
}

// The items of a list, "*" after the selected one.
std::string items(ui::Dialog& d, int32_t id) {
  auto* c = d.Item<ui::ComboBox>(id);
  std::string out;
  for (int i = 0; i < c->GetCount(); ++i)
    out += (i ? "|" : "") + narrow(c->GetLBTextW(i)) + (i == c->GetCurSel() ? "*" : "");
  return out;
}

// The 22 card values as the Part lays them out, from a field date (0: null),
// technician, body, state, planting date (0: null) and the 17 integers.
params card_values(int fy, int fm, int fd, const std::string& tech, int ente, int stato, int py,
                   int pm, const std::vector<int32_t>& ints) {
  params p;
  if (fy) p.date(fy, fm, fd);
  else p.null();
  p.t(tech).i(ente).i(stato);
  if (py) p.date(py, pm, 1);
  else p.null();
  for (int32_t v : ints) p.i(v);
  return p;
}

// The blob of the 100 m square at E 2,480,000, N 4,640,000, closed.
std::string square_blob() {
  return gisserver::testing::ring_blob({{2480000, 4640000},
                                        {2480100, 4640000},
                                        {2480100, 4640100},
                                        {2480000, 4640100},
                                        {2480000, 4640000}});
}

class SchedaRilVinoTest : public testing::demo_suite {
 protected:
  void SetUp() override {
    // Tagged "gis" as the program's main connection.
    SetupLayers(map);
    server_session* s = testing::log_in_demo(*server(), map, ";TAG=gis");
    ASSERT_NE(s, nullptr);
    server_id = s->server_id;
    ASSERT_TRUE(testing::load_vino_demo(map, server_id));
    map_layer* survey = map.find_layer("rili_sche_vino");
    for (survey->first(); !survey->eof(); survey->next())
      cards.push_back(survey->get_long("iden_sche"));
    ASSERT_GE(cards.size(), 4u);
    catalogue.set("lbl_error", "Attenzione", "GLOBAL");
    catalogue.set("err_tecn_rilievo", "Il tecnico \xE8 obbligatorio!", "warning");
    catalogue.set("err_sesto_rilievo", "Il sesto tra file dev'essere maggiore di 0!", "warning");
    catalogue.set("err_salva_rilievo", "Salvataggio rilievo non riuscito!", "warning");
    catalogue.set("err_archivia_rilievo", "Archiviazione rilievo non riuscita!", "warning");
    context.map = &map;
    context.server_id = server_id;
    context.catalogue = &catalogue;
    server()->requests();
  }
  // A new polygon record: the 100 m square at E 2,480,000, N 4,640,000.
  int32_t square_record() {
    return testing::add_record(map, "rili_sche_vino", testing::square(2480000, 4640000, 100));
  }
  // Runs the card; `act` drives it and gives the id that ends it (or
  // kNoAnswer). Message boxes are kept as "caption|text".
  int run(int32_t card, int32_t record, const std::function<int(CSchedaRilVino&)>& act) {
    CSchedaRilVino dlg(context, card, record);
    ui::ModalHooks h;
    h.unanswered = [](const std::string& what) { ADD_FAILURE() << what; };
    h.message_box = [this](const ui::MessageBoxCall& c) {
      boxes.push_back(narrow(c.caption) + "|" + narrow(c.text));
      return ui::IDOK;
    };
    h.dialog = [&](ui::Dialog& d) {
      ui::pump_until_idle();
      return act(static_cast<CSchedaRilVino&>(d));
    };
    ui::ScopedModalHooks hooks(h);
    return dlg.DoModal();
  }
  // Presses a button; true when the card stayed open.
  static bool press(ui::Dialog& d, int32_t id) {
    platform::ui::user::click(*d.Item<ui::Button>(id));
    return d.IsModalRunning();
  }
  std::vector<received> sent(const std::string& service) {
    std::vector<received> out;
    for (received& r : server()->requests())
      if (r.service == service) out.push_back(std::move(r));
    return out;
  }

  map_control map;
  int32_t server_id = 0;
  std::vector<int32_t> cards;
  settings_store catalogue;
  rilievo_context context;
  std::vector<std::string> boxes;
};

TEST_F(SchedaRilVinoTest, ANewCardHasItsSortedListsAndTheSurveyDefaults) {
  struct Case {
    const char* what;
    int32_t card, lock;
    const char* buttons;
  } cases[] = {
      {"new card", 0, 0, "hidden shown"},
      {"existing card", 999999, 0, "shown shown"},
      {"new card under a lock", 0, 42, "hidden hidden"},
      {"existing card under a lock", 999999, 42, "hidden hidden"},
  };
  for (const Case& c : cases) {
    context.survey_date = "20260412";
    context.survey_technician = "T002";
    context.lock_id = c.lock;
    std::string shown, lists;
    run(c.card, c.card ? 0 : square_record(), [&](CSchedaRilVino& d) {
      shown = view(d);
      lists = items(d, IDC_VINO_ENTE) + "\n" + items(d, IDC_VINO_PALI_TEST) + "\n" +
              items(d, IDC_VINO_VARIETA) + "\n" + items(d, IDC_VINO_IRRIGAZIONE) + "\n" +
              items(d, IDC_VINO_FORMA) + "\n" + items(d, IDC_VINO_POTATURA);
      return ui::IDCANCEL;
    });
    EXPECT_EQ(lists,
              "0 - C.O. ORV*|1 - REGIONE\n"
              "0 - NON RILEVATO*|1 - LEGNO|2 - CEMENTO|3 - METALLO|4 - ALTRO MATERIALE|"
              "5 - NON PRESENTI\n"
              "10 - Sangiovese*|2 - Trebbiano|35 - Montepulciano\n"
              "0 - Non irriguo*|1 - A goccia|2 - Ad aspersione\n"
              "1 - Guyot*|2 - Cordone speronato|3 - Capovolto|4 - Alberello|5 - Tendone\n"
              "11 - Guyot semplice|12 - Guyot doppio*|13 - Guyot bilaterale")
        << c.what;
    EXPECT_NE(shown.find("1096=2026-4-12\n"), std::string::npos) << c.what << "\n" << shown;
    EXPECT_NE(shown.find("1108=T002\n"), std::string::npos) << c.what;
    EXPECT_EQ(shown.substr(shown.rfind('\n') + 1), c.buttons) << c.what;
  }
  EXPECT_TRUE(boxes.empty());
}

TEST_F(SchedaRilVinoTest, ADemoCardFillsEveryControl) {
  const int32_t a = cards.front(), last = cards.back();
  const int form = 1 + a % 4;
  const char* const forms[] = {"", "1 - Guyot", "2 - Cordone speronato", "3 - Capovolto",
                               "4 - Alberello"};
  const char* const first_pruning[] = {"", "11 - Guyot semplice", "21 - Sperone corto",
                                       "31 - Archetto", "41 - Alberello basso"};
  const int32_t along = 90 + 10 * (a % 2);
  const std::string expected =
      "1096=2026-6-1\n1095=2019-3-1\n1108=T003\n1088=250\n1089=" + std::to_string(along) +
      "\n1106=" + std::to_string(VineDensity(250, along)) + "\n1092=450\n1115=DU" +
      std::to_string(a % 50) + "\n1116=1\n" + "1109=" + (a % 2 ? "1 - REGIONE" : "0 - C.O. ORV") +
      "\n1087=" + (a % 2 ? "2 - ABBANDONATO" : "1 - IN COLTIVAZIONE") +
      "\n1098=1 - SPECIALIZZATA\n1101=2 - Collina\n1090=1 - LEGNO\n1091=2 - CEMENTO\n"
      "1093=1 - METALLO FINO A 2mm\n1094=2 - PRESENTI\n1097=1 - A goccia\n1111=" +
      forms[form] + "\n1099=" + first_pruning[form] +
      "\n1100=10 - Sangiovese\n1107=1 - NON PRESENTI\n1102=0 - NUOVO IMPIANTO\n1104=0 - NO\n"
      "1105=2 - IN PARTE\nshown shown";
  std::string shown;
  run(a, 0, [&](CSchedaRilVino& d) {
    shown = view(d);
    return ui::IDCANCEL;
  });
  EXPECT_EQ(shown, expected) << "the pruning item of the card's own training form";
  // Null dates: the empty state. An empty reply: the survey's defaults.
  run(last, 0, [&](CSchedaRilVino& d) {
    shown = view(d);
    return ui::IDCANCEL;
  });
  EXPECT_EQ(shown.rfind("1096=none\n1095=none\n1108=T003\n", 0), 0u) << shown;
  context.survey_date = "20250102";
  context.survey_technician = "T009";
  run(999999, 0, [&](CSchedaRilVino& d) {
    shown = view(d);
    return ui::IDCANCEL;
  });
  EXPECT_NE(shown.find("1096=2025-1-2\n"), std::string::npos) << shown;
  EXPECT_NE(shown.find("1108=T009\n1088=0\n"), std::string::npos) << shown;
  EXPECT_EQ(shown.substr(shown.rfind('\n') + 1), "shown shown");
  const std::vector<received> loads = sent("load_rili_sche_vino_new");
  ASSERT_EQ(loads.size(), 3u);
  EXPECT_EQ(loads[2].params, params().i(999999).b);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(SchedaRilVinoTest, TheDensityFollowsTheSpacingsAsTheyAreTyped) {
  struct Case {
    const char16_t *between, *along;
    const char* density;
  } cases[] = {
      {u"250", u"100", "4000"}, {u"300", u"90", "3704"}, {u"220", u"90", "5051"},
      {u"0", u"90", "5051"},    {u"220", u"", "5051"},
  };
  run(0, square_record(), [&](CSchedaRilVino& d) {
    for (const Case& c : cases) {
      d.SetDlgItemText(IDC_VINO_SESTO_TRA, std::u16string(c.between));
      d.SetDlgItemText(IDC_VINO_SESTO_SU, std::u16string(c.along));
      EXPECT_EQ(narrow(d.GetDlgItem(IDC_VINO_DENSITA)->GetWindowTextW()), c.density)
          << narrow(c.between) << " x " << narrow(c.along);
    }
    return ui::IDCANCEL;
  });
  struct Pure {
    int32_t between, along, density;
  } pure[] = {{250, 100, 4000}, {300, 90, 3704}, {220, 90, 5051}, {0, 90, 0}, {220, -1, 0}};
  for (const Pure& p : pure) EXPECT_EQ(VineDensity(p.between, p.along), p.density) << p.between;
}

TEST_F(SchedaRilVinoTest, TheTrainingFormChoosesThePruningItem) {
  // A decode table of its own: forms 1 to 6, pruning lists of 3, 3, 2, 1,
  // 2 and 0 items; the first pruning item of form 1 has code 0.
  std::vector<testing::unar_deco_row> rows;
  const char* const form_codes[] = {"1", "2", "3", "4", "5", "6"};
  for (const char* f : form_codes) rows.push_back({1, "VERA_FORM_ALLE", f, "Forma", "0"});
  const struct {
    const char *form, *code;
  } pruning[] = {{"1", "0"},  {"1", "11"}, {"1", "12"}, {"2", "21"}, {"2", "22"}, {"2", "23"},
                 {"3", "31"}, {"3", "32"}, {"4", "41"}, {"5", "51"}, {"5", "52"}};
  for (const auto& p : pruning) rows.push_back({1, "FORMA_ALL", p.code, "Potatura", p.form});
  map_layer* deco = map.find_layer("tolmunar_deco");
  deco->clear();
  for (const testing::unar_deco_row& r : rows) {
    testing::add_record(map, "tolmunar_deco");
    deco->set_long("tipo_unar", r.type);
    deco->set_text("nome_campo", r.field);
    deco->set_text("codice", r.code);
    deco->set_text("descrizione", r.description);
    deco->set_text("flag", r.flag);
  }
  struct Case {
    int index;  // of the training form
    const char* items;
  } cases[] = {
      {0, "0 - Potatura|11 - Potatura*|12 - Potatura"},
      {1, "21 - Potatura|22 - Potatura|23 - Potatura*"},
      {2, "31 - Potatura|32 - Potatura*"},
      {3, "41 - Potatura"},
      {4, "51 - Potatura*|52 - Potatura"},
      {5, ""},
  };
  run(0, square_record(), [&](CSchedaRilVino& d) {
    for (const Case& c : cases) {
      platform::ui::user::choose(*d.Item<ui::ComboBox>(IDC_VINO_FORMA), c.index);
      EXPECT_EQ(items(d, IDC_VINO_POTATURA), c.items) << "form " << c.index + 1;
    }
    struct Pure {
      int32_t form;
      int count, index;
    } pure[] = {{1, 3, 1}, {3, 2, 1}, {4, 1, -1}, {2, 3, 2}, {2, 0, -1}, {7, 2, 0}, {0, 0, -1}};
    for (const Pure& p : pure) EXPECT_EQ(PruningIndex(p.form, p.count), p.index) << p.form;
    return ui::IDCANCEL;
  });
  // Pruning code 0 at storing: the item the training form selects, 11 for
  // form 1. No irrigation, variety or lie of the land in this table: -1.
  const std::string square = square_blob();
  EXPECT_EQ(run(0, square_record(),
                [&](CSchedaRilVino& d) {
                  platform::ui::user::choose(*d.Item<ui::ComboBox>(IDC_VINO_FORMA), 0);
                  d.Item<ui::ComboBox>(IDC_VINO_POTATURA)->SetCurSel(0);
                  d.Item<ui::DateTimeCtrl>(IDC_VINO_DATA_CAMPO)->SetTime({2026, 5, 17});
                  d.Item<ui::DateTimeCtrl>(IDC_VINO_DATA_IMPIANTO)->SetTime({});
                  d.SetDlgItemText(IDC_VINO_TECNICO, std::u16string(u"T005"));
                  d.SetDlgItemText(IDC_VINO_SESTO_TRA, std::u16string(u"250"));
                  d.SetDlgItemText(IDC_VINO_SESTO_SU, std::u16string(u"100"));
                  return press(d, ui::IDOK) ? ui::IDCANCEL : ui::kNoAnswer;
                }),
            ui::IDOK);
  const params head =
      params()
          .raw(block(square))
          .raw(card_values(2026, 5, 17, "T005", 0, 1, 0, 0,
                           {250, 100, 0, 0, 0, 0, 0, -1, 11, -1, 0, 4000, 1, -1, 0, 0, 0})
                   .b);
  const std::vector<received> inserts = sent("inserisci_rili_sche_vino_new");
  ASSERT_EQ(inserts.size(), 1u);
  EXPECT_EQ(inserts[0].params.substr(0, head.b.size()), head.b);
}

// The bytes of an insert split where its bands are: the part before the
// band, the two blobs with their areas, the rest.
struct insert_parts {
  std::string head, band, half, tail;
  double band_area = -1, half_area = -1;
};
insert_parts split_insert(const std::string& bytes, size_t head_size) {
  insert_parts out;
  out.head = bytes.substr(0, head_size);
  size_t at = head_size;
  for (auto [blob, area] : {std::pair{&out.band, &out.band_area}, {&out.half, &out.half_area}}) {
    if (at + 5 > bytes.size()) return out;
    uint32_t n;
    std::memcpy(&n, bytes.data() + at + 1, 4);
    *blob = bytes.substr(at + 5, n);
    at += 5 + n + 1;
    if (at + 8 > bytes.size()) return out;
    std::memcpy(area, bytes.data() + at, 8);
    at += 8;
  }
  out.tail = bytes.substr(at);
  return out;
}

TEST_F(SchedaRilVinoTest, ANewCardSendsItsPolygonValuesAndBands) {
  const std::string square = square_blob();
  struct Case {
    const char* what;
    const char16_t* between;
    const char16_t* plot;
    double band_area, half_area;
    uint32_t band_contours, half_contours;
    std::string tail;
  } cases[] = {
      {"spacing 250", u"250", u"3", 106.0 * 106 - 102.5 * 102.5, 102.5 * 102.5, 2, 1,
       params().t("DU7").i(3).b},
      {"spacing 600: an empty band", u"600", u"A1", 0, 106.0 * 106, 0, 1,
       params().t("DU7").null().b},
  };
  for (const Case& c : cases) {
    const int32_t record = square_record();
    EXPECT_EQ(run(0, record,
                  [&](CSchedaRilVino& d) {
                    d.Item<ui::DateTimeCtrl>(IDC_VINO_DATA_CAMPO)->SetTime({2026, 5, 17});
                    d.Item<ui::DateTimeCtrl>(IDC_VINO_DATA_IMPIANTO)->SetTime({2018, 7, 23});
                    d.SetDlgItemText(IDC_VINO_TECNICO, std::u16string(u"T005"));
                    d.SetDlgItemText(IDC_VINO_SESTO_TRA, std::u16string(c.between));
                    d.SetDlgItemText(IDC_VINO_SESTO_SU, std::u16string(u"100"));
                    d.SetDlgItemText(IDC_VINO_DIST_PALI, std::u16string(u"500"));
                    d.SetDlgItemText(IDC_VINO_DOMANDA, std::u16string(u"DU7"));
                    d.SetDlgItemText(IDC_VINO_APPEZZAMENTO, std::u16string(c.plot));
                    d.Item<ui::ComboBox>(IDC_VINO_STATO)->SetCurSel(-1);
                    return press(d, ui::IDOK) ? ui::IDCANCEL : ui::kNoAnswer;
                  }),
              ui::IDOK)
        << c.what;
    const int32_t between = string_to_int(narrow(c.between));
    // Pruning: form 1 selects its second item, 12.
    const params head = params()
                            .raw(block(square))
                            .raw(card_values(2026, 5, 17, "T005", 0, -1, 2018, 7,
                                             {between, 100, 0, 0, 500, 0, 0, 0, 12, 10, 0,
                                              VineDensity(between, 100), 1, 1, 0, 0, 0})
                                     .b);
    const std::vector<received> inserts = sent("inserisci_rili_sche_vino_new");
    ASSERT_EQ(inserts.size(), 1u) << c.what;
    EXPECT_EQ(inserts[0].kind, 2);
    const insert_parts parts = split_insert(inserts[0].params, head.b.size());
    EXPECT_EQ(parts.head, head.b) << c.what;
    EXPECT_NEAR(parts.band_area, c.band_area, 1e-6) << c.what;
    EXPECT_NEAR(parts.half_area, c.half_area, 1e-6) << c.what;
    ASSERT_GE(parts.band.size(), 5u) << c.what;
    EXPECT_EQ(parts.band[0], 4) << c.what;
    EXPECT_EQ(uint32_t(uint8_t(parts.band[1])), c.band_contours) << c.what;
    EXPECT_EQ(parts.half.substr(0, 2), std::string("\x04") + char(c.half_contours)) << c.what;
    EXPECT_EQ(parts.tail, c.tail) << c.what;
    EXPECT_EQ(map.find_layer("ll_tmp"), nullptr);
    EXPECT_EQ(map.find_layer("ll_tmp2"), nullptr);
  }
  EXPECT_TRUE(boxes.empty());
}

TEST_F(SchedaRilVinoTest, AnUpdateSendsTheCardValuesAndItsIdWithoutGeometry) {
  const int32_t b = cards[1];
  int32_t between = 0;
  EXPECT_EQ(run(b, 0,
                [&](CSchedaRilVino& d) {
                  between =
                      string_to_int(narrow(d.GetDlgItem(IDC_VINO_SESTO_TRA)->GetWindowTextW()));
                  d.Item<ui::DateTimeCtrl>(IDC_VINO_DATA_CAMPO)->SetTime({});
                  d.Item<ui::DateTimeCtrl>(IDC_VINO_DATA_IMPIANTO)->SetTime({2018, 7, 23});
                  d.SetDlgItemText(IDC_VINO_SESTO_SU, std::u16string(u"0"));
                  d.Item<ui::ComboBox>(IDC_VINO_GIACITURA)->SetCurSel(-1);
                  platform::ui::user::click(*d.Item<ui::Button>(IDC_VINO_SVUOTA));
                  return press(d, ui::IDOK) ? ui::IDCANCEL : ui::kNoAnswer;
                }),
            ui::IDOK);
  const int form = 1 + b % 4;
  const std::vector<received> updates = sent("aggiorna_rili_sche_vino_new");
  ASSERT_EQ(updates.size(), 1u);
  EXPECT_EQ(updates[0].kind, 2);
  EXPECT_EQ(updates[0].params,
            card_values(0, 0, 0, "T003", b % 2, 1 + b % 2, 2018, 7,
                        {between, 0, 1, 2, 450, 1, 2, 1, 10 * form + 1, 10, 1, 0, 1, -1, 0, 0, 2})
                .null()
                .null()
                .i(b)
                .b)
      << "no geometry, density 0, no giacitura, no application";
  EXPECT_TRUE(boxes.empty());
}

TEST_F(SchedaRilVinoTest, RefusedCardsSendNothingAndStayOpen) {
  struct Case {
    const char* what;
    const char16_t *technician, *between, *poles;
    std::string box;
  } cases[] = {
      {"no technician", u"", u"250", u"1", "Attenzione|Il tecnico \xE8 obbligatorio!"},
      {"spacing 0", u"T001", u"0", u"1", "Attenzione|Il sesto tra file dev'essere maggiore di 0!"},
      {"a refused integer", u"T001", u"250", u"", "|" + narrow(ui::ddx_message_not_int())},
  };
  for (const Case& c : cases) {
    boxes.clear();
    bool stayed = false;
    run(0, square_record(), [&](CSchedaRilVino& d) {
      d.SetDlgItemText(IDC_VINO_TECNICO, std::u16string(c.technician));
      d.SetDlgItemText(IDC_VINO_SESTO_TRA, std::u16string(c.between));
      d.SetDlgItemText(IDC_VINO_SESTO_SU, std::u16string(u"100"));
      d.SetDlgItemText(IDC_VINO_DIST_PALI, std::u16string(c.poles));
      stayed = press(d, ui::IDOK);
      return ui::IDCANCEL;
    });
    EXPECT_TRUE(stayed) << c.what;
    ASSERT_EQ(boxes.size(), 1u) << c.what;
    EXPECT_EQ(boxes[0].substr(boxes[0].find('|')), c.box.substr(c.box.find('|'))) << c.what;
    EXPECT_TRUE(server()->requests().empty()) << c.what;
    EXPECT_EQ(map.find_layer("ll_tmp"), nullptr) << c.what;
  }
}

TEST_F(SchedaRilVinoTest, ArchivingEndsTheCardOrKeepsItOpenWithTheReason) {
  const int32_t c = cards[2];
  EXPECT_EQ(run(c, 0,
                [&](CSchedaRilVino& d) {
                  return press(d, IDC_VINO_ARCHIVIA) ? ui::IDCANCEL : ui::kNoAnswer;
                }),
            ui::IDOK);
  std::vector<received> archived = sent("scadi_rili_sche_vino");
  ASSERT_EQ(archived.size(), 1u);
  EXPECT_EQ(archived[0].params, params().i(c).b);
  EXPECT_TRUE(boxes.empty());
  // Archived already: the server refuses, in its own box and the card's.
  bool stayed = false;
  run(c, 0, [&](CSchedaRilVino& d) {
    stayed = press(d, IDC_VINO_ARCHIVIA);
    return ui::IDCANCEL;
  });
  EXPECT_TRUE(stayed);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1], "Attenzione|Archiviazione rilievo non riuscita!");
  // Stored on an archived card: refused too.
  boxes.clear();
  run(c, 0, [&](CSchedaRilVino& d) {
    d.SetDlgItemText(IDC_VINO_TECNICO, std::u16string(u"T001"));
    d.SetDlgItemText(IDC_VINO_SESTO_TRA, std::u16string(u"250"));
    stayed = press(d, ui::IDOK);
    return ui::IDCANCEL;
  });
  EXPECT_TRUE(stayed);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1], "Attenzione|Salvataggio rilievo non riuscito!");
}

TEST_F(SchedaRilVinoTest, ADemoCardAsItOpens) {
  std::unique_ptr<platform::gfx::Bitmap> shot;
  run(cards.front(), 0, [&](CSchedaRilVino& d) {
    ui::pump_until_idle();
    shot = ui::grab_window(d);
    return ui::IDCANCEL;
  });
  ASSERT_NE(shot, nullptr);
  testing::expect_golden(*shot, "scheda_ril_vino.png");
}

}  // namespace
}  // namespace velmo
