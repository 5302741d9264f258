// Shooting points and their photos, the label switches, the orthophoto
// years, the clearing of selections and the measure, at national-grid
// coordinates.
#include <gtest/gtest.h>

#include <cmath>

#include "client/dialogs/nota.h"
#include "fieldviewer/app/tests/tvviewer_fixture.h"
#include "mapctl/layer_style.h"
#include "mapctl/tool_panel_info.h"
#include "platform/base/codepage.h"
#include "platform/base/fs.h"

namespace velmo {
namespace {

namespace ui = platform::ui;
using testing::grid_rect;
using testing::kEast;
using testing::kNorth;

class PhotoDisplay : public testing::tvviewer_fixture {
 protected:
  void SetUp() override {
    tvviewer_fixture::SetUp();
    open(dir.path());
    make_photo_folder(dir.path());
    ws.cod_tecnico = "T007";
    // The map shows 200 m a side in 400 pixels.
    map().transform.set_window(extent{0, 0, 399, 399});
    map().transform.set_map(extent{kEast - 100, kNorth - 100, kEast + 100, kNorth + 100});
    add("part_lav", grid_rect(kEast, kNorth, kEast + 20, kNorth + 20))
        .set_long("ID_PARTICELLA", 1234);
    parcel = last_id;
  }
  // The shooting point drawn as a drag from (x1, y1) to (x2, y2).
  void drag(double x1, double y1, double x2, double y2) {
    ASSERT_TRUE(command(ID_SCATTO_DA_MAPPA));
    ASSERT_EQ(ws.busy_kind, kBusyPhotoPoint);
    dlg->OnSegmentDrawn(x1, y1, x2, y2);
  }
  // id_scatto and rotation of the last shooting point.
  std::pair<int32_t, int32_t> last_shot() {
    map_layer& shots = layer("tv2_scatti");
    EXPECT_TRUE(shots.seek(int32_t(shots.recordset()->last_id())));
    return {shots.get_long("id_scatto"), shots.get_long("rotation")};
  }
  std::string write(const std::string& name, const std::string& bytes) {
    const std::string path = dir.file(name);
    EXPECT_TRUE(platform::write_file_atomic(path, bytes));
    return path;
  }
  void choose(std::optional<std::string> path) {
    hooks.chooser = [path](const ui::ChooserCall&) -> std::optional<std::u16string> {
      if (!path) return std::nullopt;
      return platform::cp1252_to_utf16(*path);
    };
    rehook();
  }
  int32_t parcel = 0;
};

TEST_F(PhotoDisplay, ShotDirections) {
  const struct {
    double dx, dy;  // window pixels
    double rotation;
  } cases[] = {
      {0, -10, 90.0000187},
      {10, 0, 0},
      {0, 10, -90.0000187},
      {std::cos(45.3 * M_PI / 180), std::sin(45.3 * M_PI / 180), -45.30000944},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(shot_rotation(100, 100, 100 + c.dx, 100 + c.dy), c.rotation, 1e-6)
        << c.dx << "," << c.dy;

  // Stored in whole degrees, the ids one above the highest; the drags are
  // given in window pixels.
  const struct {
    const char* what;
    double dx, dy;  // window pixels
    int32_t id, rotation;
  } shots[] = {
      {"towards the top", 0, -10, 1, 90},
      {"lower right at -45.3", 10 * std::cos(45.3 * M_PI / 180), 10 * std::sin(45.3 * M_PI / 180),
       6, -45},
  };
  for (const auto& c : shots) {
    SCOPED_TRACE(c.what);
    if (c.id == 6) add("tv2_scatti", geo_point{kEast + 5, kNorth + 5}).set_long("id_scatto", 5);
    const geo_point a = map().window_to_map(200, 200),
                    b = map().window_to_map(200 + c.dx, 200 + c.dy);
    drag(a.x, a.y, b.x, b.y);
    EXPECT_EQ(last_shot(), std::make_pair(c.id, c.rotation));
    EXPECT_EQ(ws.busy_kind, kBusyIdle);
    EXPECT_EQ(layer("tv2_scatti").get_text("cod_tecnico"), "T007");
    EXPECT_EQ(layer("tv2_scatti").get_text("data_rec").size(), 14u);
  }
}

TEST_F(PhotoDisplay, GpsShotAimsAtTheSelectedParcel) {
  const struct {
    bool parcel, gps;
    const char16_t* box;
  } refusals[] = {
      {false, true, u"Selezionare una particella (al fine di determinare l'orientamento)"},
      {true, false, u"Visualizzare e centrare il punto GPS"},
  };
  for (const auto& r : refusals) {
    layer("part_lav_picked").clear();
    layer("gps_point").clear();
    if (r.parcel) layer("part_lav_picked").pick_set()->add(parcel);
    if (r.gps) add("gps_point", geo_point{kEast + 10, kNorth - 30});
    boxes.clear();
    ASSERT_TRUE(command(ID_SCATTO_DA_GPS));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, r.box);
    EXPECT_EQ(boxes[0].caption, u"Editing error");
    EXPECT_EQ(layer("tv2_scatti").count(), 0);
  }
  add("gps_point", geo_point{kEast + 10, kNorth - 30});
  ASSERT_TRUE(command(ID_SCATTO_DA_GPS));
  ASSERT_EQ(layer("tv2_scatti").count(), 1);
  // The parcel's centre lies 80 pixels below the position in this test's
  // window (its transform keeps the map's y direction).
  EXPECT_GT(map().map_to_window(kEast + 10, kNorth + 10).y,
            map().map_to_window(kEast + 10, kNorth - 30).y);
  EXPECT_EQ(last_shot().second, -90);
  const auto* at = std::get_if<geo_point>(layer("tv2_scatti").current_geometry());
  ASSERT_NE(at, nullptr);
  EXPECT_EQ(*at, (geo_point{kEast + 10, kNorth - 30}));
}

TEST_F(PhotoDisplay, PhotoIsCopiedAsParcelAndShot) {
  add("tv2_scatti", geo_point{kEast + 5, kNorth + 5}).set_long("id_scatto", 7);
  const int32_t shot = last_id;
  const auto select_both = [&] {
    click_pick("tv2_scatti", shot);
    click_pick("part_lav", parcel);
  };
  const std::string target = dir.file("scatti/1234_7.jpg");
  const struct {
    const char* what;
    std::string source;  // "" cancels the chooser
    std::string bytes;   // the target afterwards ("" none)
    bool selections_kept;
    const char16_t* error_box;  // its text; null none
  } cases[] = {
      {"a PNG", write("foto.png", "png"), "", true, u"Il file scelto non \u00e8 una foto jpg"},
      {"cancelled", "", "", false, nullptr},
      {"upper-case extension", write("foto.JPG", "first photo"), "first photo", false, nullptr},
      {"again", write("altra.jpg", "second photo"), "second photo", false, nullptr},
      {"unreadable source", dir.file("missing.jpg"), "second photo", false,
       u"Copia della foto non riuscita"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    layer("tv2_scatti_picked").clear();
    layer("part_lav_picked").clear();
    select_both();
    choose(c.source.empty() ? std::nullopt : std::optional<std::string>(c.source));
    boxes.clear();
    ASSERT_TRUE(command(ID_SCATTO_ASSOCIA_SELEZIONATO));
    std::string got;
    platform::read_file(target, got);
    EXPECT_EQ(got, c.bytes);
    EXPECT_EQ(layer("tv2_scatti_picked").count(), c.selections_kept ? 1 : 0);
    EXPECT_EQ(layer("part_lav_picked").count(), c.selections_kept ? 1 : 0);
    ASSERT_EQ(boxes.size(), c.error_box ? 1u : 0u);
    if (c.error_box) {
      EXPECT_EQ(boxes[0].text, c.error_box);
      EXPECT_EQ(boxes[0].caption, u"Editing error");
    }
  }
  // The last point: selected alone, then the same work.
  click_pick("part_lav", parcel);
  choose(write("ultima.jpg", "third photo"));
  ASSERT_TRUE(command(ID_SCATTO_ASSOCIA_ULTIMO));
  std::string got;
  ASSERT_TRUE(platform::read_file(target, got));
  EXPECT_EQ(got, "third photo");
  // Without a selected point: the box, and no chooser.
  boxes.clear();
  ASSERT_TRUE(command(ID_SCATTO_ASSOCIA_SELEZIONATO));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"Selezionare un punto di scatto");
}

TEST_F(PhotoDisplay, LabelSwitchesSetTheirStyles) {
  const struct {
    int32_t id;
    const char* field;
    uint8_t on;
    std::vector<const char*> layers;
  } cases[] = {
      {ID_ETICHETTA_PART_TIPO, "tipo_particella", 1, {"part_lav", "part_ext", "part_evid"}},
      {ID_ETICHETTA_PART_NUMERO, "particella|sub", 1, {"part_lav", "part_ext", "part_evid"}},
      {ID_ETICHETTA_PART_NESSUNA, "particella", 0, {"part_lav", "part_ext", "part_evid"}},
      {ID_ETICHETTA_SUOLO_VARIETA, "cod_varieta", 1, {"suolo_lav", "suolo_ext", "suolo_evid"}},
      {ID_ETICHETTA_SUOLO_NUMERO, "particella|sub", 1, {"suolo_lav", "suolo_ext", "suolo_evid"}},
      {ID_ETICHETTA_SUOLO_NESSUNA, "particella", 0, {"suolo_lav", "suolo_ext", "suolo_evid"}},
      {ID_ETICHETTA_CONDIZ_CODICE, "codice_dettaglio", 1, {"condiz", "condiz_evid"}},
      {ID_ETICHETTA_CONDIZ_NESSUNA, "codice_dettaglio", 0, {"condiz", "condiz_evid"}},
      {ID_ETICHETTA_GPSPOLY_VARIETA, "cod_vari", 1, {"gps_poly_corretto", "gps_poly_orig"}},
      {ID_ETICHETTA_GPSPOLY_NESSUNA, "cod_vari", 0, {"gps_poly_corretto", "gps_poly_orig"}},
      {ID_ETICHETTA_GPSPUNTI_DESCRIZIONE, "description", 1, {"gps_refpoint"}},
      {ID_ETICHETTA_GPSPUNTI_NESSUNA, "description", 0, {"gps_refpoint"}},
  };
  for (const auto& c : cases) {
    // The opposite state first, so that each command must change it.
    for (const char* l : c.layers)
      map().define_style(l,
                         c.on ? "label_field:x;label_on_off:off" : "label_field:x;label_on_off:on");
    ASSERT_TRUE(command(c.id));
    for (const char* l : c.layers) {
      const layer_style* s = map().find_style(l);
      ASSERT_NE(s, nullptr) << c.id << " " << l;
      EXPECT_EQ(s->label_field, c.field) << c.id << " " << l;
      EXPECT_EQ(s->label_on_off, c.on) << c.id << " " << l;
    }
  }
}

TEST_F(PhotoDisplay, ClearingSparesLayersNotPickable) {
  add("suolo_lav", grid_rect(kEast, kNorth, kEast + 5, kNorth + 5));
  layer("suolo_lav_picked").pick_set()->add(last_id);
  layer("part_lav_picked").pick_set()->add(parcel);
  map().set_env("suolo_lav", "pickable:off");
  map().set_env("part_lav", "pickable:on");
  ASSERT_TRUE(command(ID_PULISCI_SELEZIONE));
  EXPECT_EQ(layer("part_lav_picked").count(), 0);
  EXPECT_EQ(layer("suolo_lav_picked").count(), 1);
}

TEST_F(PhotoDisplay, MeasureOfADrawnSquare) {
  EXPECT_EQ(measure_text(112.36, 42.4), u"Area: 112 mq.\n\nPerimetro: 42 m.");
  ASSERT_TRUE(command(ID_MISURA));
  EXPECT_EQ(map().mode.mode, 7);
  EXPECT_EQ(dlg->m_nInteraction, kInteractMeasure);
  map().drawn_points = grid_rect(kEast, kNorth, kEast + 10.6, kNorth + 10.6).contour[0].points;
  int32_t id = 0;
  map_layer* into = nullptr;
  map().create_polygon_from_points(id, into);
  ASSERT_NE(id, 0);
  ASSERT_EQ(layer("ll_misura").count(), 1);
  dlg->OnRightClick("ll_misura", id);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"Area: 112 mq.\n\nPerimetro: 42 m.");
  EXPECT_EQ(boxes[0].caption, u"Info");
  EXPECT_EQ(layer("ll_misura").count(), 0);
}

TEST_F(PhotoDisplay, SettingAYearStoresItsFolderAndNote) {
  const struct {
    int32_t command;
    const char* key;
    int answer;
    const char* stored;
  } cases[] = {
      {ID_IMPOSTA_ANNUALITA_2, "2", ui::IDOK, "2009"},
      {ID_IMPOSTA_ANNUALITA_4, "4", ui::IDCANCEL, "N.D."},
  };
  const std::string folder = dir.file("orto2009");
  ASSERT_TRUE(platform::make_dir(folder));
  choose(folder);
  for (const auto& c : cases) {
    hooks.dialog = [&](ui::Dialog& d) {
      EXPECT_EQ(d.template_id(), IDD_NOTA_FIELD_VIEWER);
      d.SetDlgItemText(IDC_NOTA_FIELD_VIEWER, std::string("2009"));
      return c.answer;
    };
    rehook();
    ASSERT_TRUE(command(c.command));
    const std::string n = c.key;
    EXPECT_EQ(settings.get("orto_ecw_" + n, "BACKGROUND", ""), "Y") << n;
    EXPECT_EQ(settings.get("orto_cov_" + n, "BACKGROUND", ""), folder) << n;
    EXPECT_EQ(settings.get("orto_des_" + n, "BACKGROUND", ""), c.stored) << n;
  }
  // A cancelled folder chooser changes nothing.
  choose(std::nullopt);
  ASSERT_TRUE(command(ID_IMPOSTA_ANNUALITA_1));
  EXPECT_EQ(settings.get("orto_cov_1", "BACKGROUND", "none"), "none");
}

TEST_F(PhotoDisplay, ShowingAYearListsItsFolderOnce) {
  const std::string empty = dir.file("vuota"), year = dir.file("anno1");
  ASSERT_TRUE(platform::make_dir(empty));
  ASSERT_TRUE(platform::make_dir(year));
  for (const char* name : {"a.tif", "b.ECW", "c.ecw", "note.txt"})
    ASSERT_TRUE(platform::write_file_atomic(year + "/" + name, "not an image"));
  ws.orto_cov[0] = year;
  ws.orto_ecw[0] = "Y";
  ws.orto_cov[1] = empty;
  ws.orto_ecw[1] = "Y";
  tarno_ui::tool_progress* panel = map().progress_panel();
  ASSERT_NE(panel, nullptr);
  struct seen_t {
    tarno_ui::tool_progress* panel;
    std::vector<double> values;
  } seen{panel, {}};
  panel->set_change_callback(
      [](void* c) {
        auto* s = static_cast<seen_t*>(c);
        s->values.push_back(s->panel->value);
      },
      &seen);
  ASSERT_TRUE(command(ID_VISUALIZZA_ORTOFOTO_1));
  EXPECT_EQ(dlg->m_OrtoReaders[0].files.size(), 3u);
  EXPECT_EQ(seen.values, (std::vector<double>{0, 1, 2, 3})) << "start, then a step a file";
  EXPECT_EQ(panel->max_value, 3);
  EXPECT_FALSE(panel->visible);
  ASSERT_TRUE(platform::write_file_atomic(year + "/d.ecw", "not an image"));
  ASSERT_TRUE(command(ID_VISUALIZZA_ORTOFOTO_1));
  EXPECT_EQ(dlg->m_OrtoReaders[0].files.size(), 3u) << "listed the first time only";
  ASSERT_TRUE(command(ID_VISUALIZZA_ORTOFOTO_2));
  EXPECT_TRUE(dlg->m_OrtoReaders[1].files.empty());
  EXPECT_EQ(layer("0ortofoto").count(), 0) << "no image shown";
}

}  // namespace
}  // namespace velmo
