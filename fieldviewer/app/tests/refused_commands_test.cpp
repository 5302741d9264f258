// Every command that cannot run says why, as the user gives it (its toolbar
// button or its menu item): in a box when something must be selected
// first, in the map's message bar for the GPS and the map; nothing else
// opens and nothing starts.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "fieldviewer/app/tests/tvviewer_fixture.h"
#include "platform/base/codepage.h"

namespace velmo {
namespace {

namespace ui = platform::ui;
using testing::grid_rect;
using testing::kEast;
using testing::kNorth;

class RefusedCommands : public testing::tvviewer_fixture {
 protected:
  void SetUp() override {
    tvviewer_fixture::SetUp();
    open(dir.path());
    // Any dialog (the variety choice, a look-up) opened is a failure.
    hooks.dialog = [](ui::Dialog& d) {
      ADD_FAILURE() << "dialog " << d.template_id() << " opened";
      return ui::IDCANCEL;
    };
    rehook();
    map().set_extent(kEast - 20, kNorth + 40, kEast + 60, kNorth - 20);
  }
  // A soil piece of the work parcels, picked as the user picks it.
  void click_soil_piece(double x) {
    add("suolo_lav", grid_rect(x, kNorth, x + 10, kNorth + 10)).set_long("ID_PARTICELLA", 1);
    dlg->choose_layer("suolo_lav");
    click_record("suolo_lav", last_id);
  }
};

TEST_F(RefusedCommands, EachSaysWhyInABoxOrTheMessageBar) {
  const struct Case {
    int32_t command;
    const char16_t* box;  // its caption ("" the program's default); null: the message bar
    const char16_t* text;
    std::function<void()> before = {};
  } cases[] = {
      {ID_SUOLO_UNISCI, u"TolmviewV2 LT", u"Selezionare almeno due poligoni suolo da unire",
       [&] {
         click_soil_piece(kEast);
         ASSERT_EQ(layer("suolo_lav_picked").count(), 1) << "one piece";
       }},
      {ID_SUOLO_CANCELLA, u"TolmviewV2 LT", u"Selezionare i poligoni suolo da cancellare"},
      {ID_SUOLO_IMPORTA, u"TolmviewV2 LT", u"Selezionare le particelle da completare con il suolo"},
      {ID_SUOLO_CODICE_VARIETA, u"TolmviewV2 LT",
       u"Selezionare i poligoni suolo a cui dare il codice variet\u00e0"},
      {ID_CONDIZ_CANCELLA, u"TolmviewV2 LT",
       u"Selezionare i poligoni di condizionalit\u00e0 da cancellare"},
      {ID_FLAG_LAVORAZIONE, u"", u"Selezionare le particelle da lavorare"},
      {ID_UNAR_PARTICELLA, u"TolmviewV2 LT", u"Selezionare una particella (lav)"},
      {ID_PIANTE_CANCELLA, u"TolmviewV2 LT", u"Selezionare almeno un gruppo di piante"},
      {ID_PIANTE_UNISCI, u"TolmviewV2 LT", u"Selezionare almeno un gruppo di piante"},
      {ID_PIANTE_DIVIDI, u"TolmviewV2 LT", u"Selezionare almeno un gruppo di piante"},
      {ID_PIANTE_DA_ORTOFOTO, u"TolmviewV2 LT", u"Selezionare almeno una particella"},
      {ID_PIANTE_IMPIANTO, u"TolmviewV2 LT",
       u"Genera impianto regolare: funzione non disponibile in questa versione"},
      {ID_SCATTO_DA_GPS, u"Editing error",
       u"Selezionare una particella (al fine di determinare l'orientamento)"},
      {ID_SCATTO_ASSOCIA_SELEZIONATO, u"Editing error", u"Selezionare un punto di scatto"},
      {ID_SCATTO_ASSOCIA_ULTIMO, u"Editing error", u"Nessun punto di scatto inserito"},
      {ID_SCATTO_CANCELLA, u"Editing error", u"Selezionare un punto di scatto"},
      {ID_GPS_CONTINUO_RIFERIMENTO, u"TolmviewV2 LT", u"Selezionare un punto di riferimento"},
      {ID_CENTRA_GPS, nullptr, u"GPS non attivo: aprire GPS / Attiva GPS e premere Start"},
      {ID_GPS_PUNTO_RIFERIMENTO, nullptr,
       u"GPS non attivo: aprire GPS / Attiva GPS e premere Start"},
      {ID_GPS_POLIGONO_CONTINUO, nullptr,
       u"GPS non attivo: aprire GPS / Attiva GPS e premere Start"},
      {ID_GPS_POLIGONO_PUNTI, nullptr, u"GPS non attivo: aprire GPS / Attiva GPS e premere Start"},
      {ID_GPS_POSIZIONA_RIFERIMENTO, nullptr,
       u"Nessun punto di riferimento da posizionare: registrarne uno con GPS / Acquisizione / "
       u"Punto di riferimento"},
      {ID_ZOOM_SELEZIONE, nullptr, u"Zoom selezione: nessun oggetto selezionato"},
      {ID_VISUALIZZA_ORTOFOTO_2, nullptr,
       u"Annualit\u00e0 2 non impostata: usare Imposta annualit\u00e0 (2)"},
      // Busy: refused before its code is asked.
      {ID_CONDIZ_DISEGNA, nullptr, u"Comando non disponibile: in corso il taglio del suolo",
       [&] { ASSERT_TRUE(command(ID_SUOLO_TAGLIA)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::utf16_to_cp1252(c.text));
    SCOPED_TRACE(c.command);
    if (c.before) c.before();
    boxes.clear();
    map().show_message("", 1);
    const int32_t busy = ws.busy_kind, mode = map().mode.mode;
    ASSERT_TRUE(command(c.command));
    if (c.box) {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].text, c.text);
      if (*c.box) {
        EXPECT_EQ(boxes[0].caption, c.box);
      }
    } else {
      EXPECT_TRUE(boxes.empty());
      EXPECT_EQ(map().bottom_message, c.text);
    }
    EXPECT_EQ(ws.busy_kind, busy) << "nothing started";
    EXPECT_EQ(map().mode.mode, mode);
    // Whatever the case began is ended as the user ends it.
    if (ws.busy_kind != kBusyIdle) click_map(kEast + 30, kNorth + 30, ui::MouseButton::Right);
    ASSERT_EQ(ws.busy_kind, kBusyIdle);
    ASSERT_TRUE(command(ID_PULISCI_SELEZIONE));
  }
}

// With the GPS dialog open but no fix, centring says there is none.
TEST_F(RefusedCommands, CentringWithoutAFixSaysSo) {
  ASSERT_TRUE(command(ID_ATTIVA_GPS));
  ASSERT_TRUE(dlg->m_pGps);
  boxes.clear();
  ASSERT_TRUE(command(ID_CENTRA_GPS));
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(map().bottom_message, u"Nessuna posizione GPS valida (nessun fix)");
  EXPECT_EQ(layer("gps_point").count(), 0);
}

}  // namespace
}  // namespace velmo
