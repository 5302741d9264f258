// The map view's commands as a user reaches them, in the main window logged
// in to `gisserver demo`: every item of the main menu and every button of
// the toolbars is usable unless the program greys it for a reason of its
// own; the four "Visualizza ortofoto" buttons show their years; "Cerca
// oggetto" lists a sheet's parcels; the "Visualizza" and "Editing" menus
// reach their commands; keys released over the editing tool window are the
// editing shortcuts with their cursors; a suspension drawn by hand is
// lifted again at once.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "client/dialogs/lookups.h"
#include "client/dialogs/scegli_foglio.h"
#include "client/editing/edit_tools.h"
#include "client/entities/entita_particelle.h"
#include "client/tests/edit_road_fixture.h"
#include "client/tests/red_green.h"
#include "client/tolmview_resources.h"
#include "client/views/tool_panel.h"
#include "client/views/view_commands.h"
#include "client/views/view_resources.h"
#include "core/geometry_clip.h"
#include "core/geometry_contain.h"
#include "core/geometry_measures.h"
#include "platform/base/codepage.h"
#include "platform/gfx/bitmap.h"
#include "platform/ui/controls.h"
#include "platform/ui/menu.h"
#include "platform/ui/testing/user_driver.h"

namespace velmo {
namespace {

namespace ui = platform::ui;
namespace gfx = platform::gfx;

class ViewCommandsByClicks : public testing::edit_road_test {
 protected:
  void SetUp() override {
    edit_road_test::SetUp();
    if (HasFatalFailure()) return;
    // The fixture's answers, with popup menus answered by `popup_answer`.
    ui::ModalHooks h;
    h.unanswered = [](const std::string& what) { ADD_FAILURE() << what; };
    h.message_box = [this](const ui::MessageBoxCall& c) {
      boxes.push_back({to_narrow(c.caption), to_narrow(c.text), c.buttons, c.icon});
      return c.buttons == ui::MB_YESNO ? ui::IDYES : ui::IDOK;
    };
    h.dialog = [this](ui::Dialog& d) {
      dialogs.push_back(d.template_id());
      return on_dialog ? on_dialog(d) : ui::IDOK;
    };
    h.popup_menu = [this](const ui::PopupMenuCall& c) {
      popups.push_back(c);
      return popup_answer;
    };
    h.beep = [](uint32_t) {};
    hooks.reset();
    hooks = std::make_unique<ui::ScopedModalHooks>(h);
    frame->ShowWindow(true);
    ui::pump_until_idle();
  }

  MapHost& host() { return *view->host(); }
  CEditTools* tools() { return dynamic_cast<CEditTools*>(doc->edit_tools.get()); }
  ui::Point pixel(double x, double y) {
    const auto p = doc->map.map_to_window(x, y);
    return {int(std::lround(p.x)), int(std::lround(p.y))};
  }
  // The view on the box with a margin.
  void look_at(const extent& b, double margin) {
    const extent n = b.normalized();
    doc->map.set_extent(n.x1 - margin, n.y2 + margin, n.x2 + margin, n.y1 - margin);
    doc->map.invalidate();
    ui::pump_until_idle();
  }
  // The corners of a square of `side` metres about the polygon's inner
  // point nearest its box's centre, 2 m more all round inside it.
  std::optional<std::vector<geo_point>> square_inside(const polygon& p, double side) {
    const extent b = polygon_bbox(p).normalized();
    const double h = side / 2 + 2;
    for (double y = b.y1 + h; y <= b.y2 - h; y += 1)
      for (double x = b.x1 + h; x <= b.x2 - h; x += 1) {
        bool inside = true;
        for (double dx : {-h, 0.0, h})
          for (double dy : {-h, 0.0, h})
            inside = inside && polygon_contains_point(p, {x + dx, y + dy});
        if (inside) {
          const double s = side / 2;
          return std::vector<geo_point>{{x - s, y - s}, {x + s, y - s}, {x + s, y + s}, {x - s, y + s}};
        }
      }
    return std::nullopt;
  }
  // The first polygon of the layer whose field has the value.
  std::optional<polygon> shape_of(const char* layer, const char* field, int32_t value) {
    map_layer* l = doc->map.find_layer(layer);
    for (l->first(); !l->eof(); l->next())
      if (l->get_long(field) == value)
        if (const auto* p = std::get_if<polygon>(l->current_geometry())) return *p;
    return std::nullopt;
  }
  // The row of the side panel's layer list that shows the layer, clicked
  // on the "Layers" tab.
  void choose_layer(const std::string& name) {
    ui::user::choose(frame->tool_panel()->m_tabs, 0);
    int row = -1;
    for (const auto& [r, layer] : doc->layer_rows)
      if (layer == name) row = r;
    ASSERT_GE(row, 0) << name << " is not listed";
    ui::user::click_item(frame->tool_panel()->m_layerList, row);
  }
  // Right clicks on the map until the drawing has ended (the tool window
  // is back during an editing phase).
  void end_drawing(ui::Point at) {
    for (int i = 0; i < 3 && doc->link.mode() != 0 && !(tools() && tools()->IsWindowVisible());
         ++i)
      ui::user::click(host(), at, ui::MouseButton::Right);
    ui::pump_until_idle();
  }

  int32_t popup_answer = 0;
  std::vector<ui::PopupMenuCall> popups;
};

// ---- what is greyed ----

struct menu_item_seen {
  std::u16string path;
  int32_t id;
  bool enabled;
};

void collect(ui::Menu& menu, const std::u16string& path, std::vector<menu_item_seen>& out) {
  for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
    if (ui::Menu* sub = menu.GetSubMenu(i)) {
      collect(*sub, path + u"/" + std::u16string(1, u'0' + char16_t(i)), out);
      continue;
    }
    const int32_t id = menu.GetMenuItemID(i);
    if (id > 0) out.push_back({path + u"/" + menu.GetMenuItemText(id), id, menu.IsEnabled(id)});
  }
}

TEST_F(ViewCommandsByClicks, NothingOfTheMenusAndToolbarsIsGreyedButWhatThePartsGrey) {
  frame->UpdateCommandUI();
  ui::Menu* menu = frame->GetMenu();
  ASSERT_NE(menu, nullptr);
  std::vector<menu_item_seen> items;
  collect(*menu, u"", items);
  // Only the program's own plug-in ("Sblocca area per ID", the first item) is
  // installed: the four items after it are greyed. Work on cadastral changes
  // has no handler anywhere.
  EXPECT_EQ(menu->GetMenuItemText(ID_PLUGIN_FIRST), u"Sblocca area per ID");
  std::set<int32_t> greyed = {ID_VARIAZIONI_CATASTALI, ID_RIAPRI_ULTIMA_VARIAZIONE};
  for (int32_t id = ID_PLUGIN_FIRST + 1; id <= ID_PLUGIN_LAST; ++id) greyed.insert(id);
  std::set<int32_t> seen;
  for (const menu_item_seen& item : items) {
    seen.insert(item.id);
    EXPECT_EQ(item.enabled, greyed.count(item.id) == 0)
        << platform::utf16_to_cp1252(item.path) << " (" << item.id << ")";
  }
  // The commands the view's table names from the main menu are in it.
  for (int32_t id :
       {ID_CERCA_OGGETTO, ID_SPEGNI_CAMPITURE, ID_ACCENDI_CAMPITURE, ID_EDIT_START_VARIAZIONE,
        ID_POLIGONO_DA_LINEA_START, ID_POLIGONO_DA_LINEA_STOP, ID_RISOLVI_SOVRAPPOSIZIONI_SUOLO,
        ID_ANNULLA_ULTIMO_VERTICE, ID_VARIAZIONI_CATASTALI, ID_RIAPRI_ULTIMA_VARIAZIONE,
        ID_IMPOSTA_PERCORSO_LOCALE, ID_MULTI_FINESTRA_ORTOFOTO, ID_APRI_CARTELLA_STAMPE})
    EXPECT_EQ(seen.count(id), 1u) << id << " has an item of the main menu";

  CToolPanel* panel = frame->tool_panel();
  ASSERT_NE(panel, nullptr);
  struct bar {
    const char* name;
    ui::ToolBar* toolbar;
  } bars[] = {{"main", frame->main_toolbar()},     {"map view", view->toolbar()},
              {"blocks", &panel->m_blockToolBar},   {"layers", &panel->m_layerToolBar},
              {"islands", &panel->m_islandToolBar}, {"P. Lav.", &panel->m_workParcelToolBar},
              {"Part.", &panel->m_parcelToolBar}};
  for (const bar& b : bars) {
    ASSERT_NE(b.toolbar, nullptr) << b.name;
    ASSERT_GT(b.toolbar->GetButtonCount(), 0) << b.name;
    for (int i = 0; i < b.toolbar->GetButtonCount(); ++i) {
      if (const int32_t id = b.toolbar->GetItemID(i); id > 0) {
        EXPECT_TRUE(b.toolbar->IsButtonEnabled(id)) << b.name << " toolbar, button " << id;
      }
    }
  }
}

// ---- the four orthophoto buttons ----

// The file of the orthophoto layer's one raster record; "" without one.
std::string ortofoto_file(map_control& map) {
  map_layer* layer = map.find_layer("0ortofoto");
  recordset* rs = layer ? layer->recordset() : nullptr;
  if (rs == nullptr || rs->count() != 1) return "";
  rs->first();
  return rs->current_record()->get_text_at(rs->raster_path_column);
}

// The share of `a`'s clearly red or green pixels that `b` turns round, or
// -1 when too few are coloured to tell.
double red_green_turned(const gfx::Bitmap& a, const gfx::Bitmap& b) {
  const testing::red_green_swap s = testing::compare_red_green(a, b);
  return s.coloured > 1.0 / 15 ? s.turned : -1;
}

TEST_F(ViewCommandsByClicks, TheFourOrthophotoButtonsShowTheirYears) {
  // Half a metre a pixel over the first demo sheet.
  const ui::Rect r = host().GetClientRect();
  doc->map.set_extent(2479200.0, 4640100.0, 2479200.0 + 0.5 * (r.Width() - 1),
                      4640100.0 - 0.5 * (r.Height() - 1));
  struct Case {
    int32_t button;
    int32_t raster_id;
    const char* coverage;
    const char* description;
    const char* file;  // under the work folder; "" for a coverage
  } cases[] = {
      {ID_VISUALIZZA_ORTOFOTO_1, 1, "", "Volo 2021", "local_orto/1/mosaico.jpg"},
      {ID_VISUALIZZA_ORTOFOTO_2, 2, "", "Volo 2018", "local_orto/2/mosaico.jpg"},
      {ID_VISUALIZZA_ORTOFOTO_3, 0, "cov_infrarosso_2022", "Infrarosso 2022", ""},
      {ID_VISUALIZZA_ORTOFOTO_4, 1, "", "Volo 2021 bis", "local_orto/1/mosaico.jpg"},
  };
  for (size_t n = 0; n < 4; ++n) {
    ortofoto_slot& s = doc->ortofoto_slots[n];
    s.raster_id = cases[n].raster_id;
    s.folder = cases[n].coverage;
    s.description = cases[n].description;
  }
  doc->current_ortofoto_slot = 3;
  std::array<std::unique_ptr<gfx::Bitmap>, 4> shown;
  for (size_t n = 0; n < 4; ++n) {
    const Case& c = cases[n];
    ui::user::click_toolbar(*view->toolbar(), c.button);
    ui::pump_until_idle();
    EXPECT_EQ(doc->current_ortofoto_slot, int32_t(n)) << c.description;
    EXPECT_EQ(doc->link.message(1), platform::cp1252_to_utf16(c.description)) << "the caption";
    if (*c.file) {
      EXPECT_EQ(ortofoto_file(doc->map), app.work_folder + c.file) << c.description;
    }
    shown[n] = ui::grab_window(host());
    ASSERT_NE(shown[n], nullptr);
  }
  EXPECT_EQ(doc->reference_orthophoto_id, 1) << "the first year is the editing's reference";
  EXPECT_TRUE(boxes.empty());
  // What reaches the screen: the 2021 flight twice alike, the infrared
  // coverage with red and green swapped, the 2018 flight another picture.
  EXPECT_GT(red_green_turned(*shown[0], *shown[2]), 0.95);
  EXPECT_LT(red_green_turned(*shown[0], *shown[3]), 0.05);
  EXPECT_GE(red_green_turned(*shown[0], *shown[1]), 0) << "the 2018 flight shows fields";
  int differ = 0;
  for (int y = 0; y < shown[0]->height() * 3 / 4; ++y)
    for (int x = 0; x < shown[0]->width(); ++x) {
      const gfx::Color p = shown[0]->get_pixel(x, y), q = shown[1]->get_pixel(x, y);
      differ += std::abs(p.r() - q.r()) + std::abs(p.g() - q.g()) > 40;
    }
  EXPECT_GT(differ, shown[0]->width() * shown[0]->height() / 20) << "2018 is not 2021";
}

// ---- the search menu's parcel list ----

TEST_F(ViewCommandsByClicks, CercaOggettoListsASheetsParcelsAndADoubleClickShowsOne) {
  popup_answer = ID_CERCA_PARTICELLA_LISTA;
  int offered = -1;
  bool listed_while_open = false;
  on_dialog = [&](ui::Dialog& d) {
    if (d.template_id() == IDD_SCEGLI_FOGLIO) {
      ui::user::type_into(*d.GetDlgItem(IDC_FOGLIO_CODICE), std::u16string(u"V001"));
      ui::user::type_into(*d.GetDlgItem(IDC_FOGLIO_SEZIONE), std::u16string(u"A"));
      ui::user::type_into(*d.GetDlgItem(IDC_FOGLIO_NUMERO), std::u16string(u"2"));
      ui::user::click(*d.Item<ui::Button>(ui::IDOK));
      return d.IsModalRunning() ? int(ui::IDCANCEL) : ui::kNoAnswer;
    }
    auto& look = dynamic_cast<CLookups&>(d);
    listed_while_open = doc->map.find_layer("tmp_lista") != nullptr;
    offered = look.list.GetItemCount();
    for (int row = 0; row < look.list.GetItemCount(); ++row)
      if (look.list.GetItemTextA(row, 0) == "2123") ui::user::double_click_item(look.list, row, 1);
    EXPECT_TRUE(d.IsModalRunning()) << "the list stays open after the jump";
    return int(ui::IDCANCEL);
  };
  ASSERT_TRUE(ui::user::choose_menu(*frame, {u"Visualizza", u"Cerca oggetto"}));
  ASSERT_EQ(popups.size(), 1u);
  ASSERT_EQ(popups[0].items.size(), 2u);
  EXPECT_EQ(popups[0].items[1].id, ID_CERCA_PARTICELLA_LISTA);
  EXPECT_TRUE(popups[0].items[1].enabled);
  EXPECT_EQ(dialogs, (std::vector<int32_t>{IDD_SCEGLI_FOGLIO, IDD_LOOKUPS}));
  EXPECT_TRUE(listed_while_open);
  EXPECT_EQ(offered, 300) << "the parcels of sheet 2";
  map_layer* picked = doc->map.find_layer("tolmpart_picked");
  ASSERT_EQ(picked->count(), 1) << "the parcel double-clicked is shown";
  picked->first();
  EXPECT_EQ(picked->get_long("id_particella"), 2123);
  const auto* shape = std::get_if<polygon>(picked->current_geometry());
  ASSERT_NE(shape, nullptr);
  const extent box = polygon_bbox(*shape);
  EXPECT_NEAR(doc->map.view_extent.centre().x, (box.x1 + box.x2) / 2, 1e-6);
  EXPECT_NEAR(doc->map.view_extent.centre().y, (box.y1 + box.y2) / 2, 1e-6);
  EXPECT_EQ(doc->map.find_layer("tmp_lista"), nullptr) << "the list goes with the dialog";
  EXPECT_TRUE(boxes.empty());

  // A cancelled sheet search lists nothing.
  dialogs.clear();
  on_dialog = [](ui::Dialog&) { return int(ui::IDCANCEL); };
  ASSERT_TRUE(ui::user::choose_menu(*frame, {u"Visualizza", u"Cerca oggetto"}));
  EXPECT_EQ(dialogs, std::vector<int32_t>{IDD_SCEGLI_FOGLIO});
}

// ---- fillings ----

TEST_F(ViewCommandsByClicks, VisualizzaTurnsTheFillingsOffAndOnAgain) {
  choose_islands({1005});
  doc->map.invalidate();
  ui::pump_until_idle();
  const auto filled = ui::grab_window(host());
  ASSERT_NE(filled, nullptr);
  auto differing = [&](const gfx::Bitmap& b) {
    int n = 0;
    for (int y = 0; y < b.height(); ++y)
      for (int x = 0; x < b.width(); ++x) n += b.get_pixel(x, y) != filled->get_pixel(x, y);
    return n;
  };
  ASSERT_TRUE(ui::user::choose_menu(*frame, {u"Visualizza", u"Spegni campiture"}));
  ui::pump_until_idle();
  EXPECT_FALSE(doc->map.fillings);
  const auto hollow = ui::grab_window(host());
  EXPECT_GT(differing(*hollow), hollow->width() * hollow->height() / 50)
      << "the islands' and parcels' insides are no longer filled";
  ASSERT_TRUE(ui::user::choose_menu(*frame, {u"Visualizza", u"Accendi campiture"}));
  ui::pump_until_idle();
  EXPECT_TRUE(doc->map.fillings);
  EXPECT_LT(differing(*ui::grab_window(host())) * 20, differing(*hollow))
      << "filled again as before";
}

// ---- the editing menu and the tool window's keys ----

TEST_F(ViewCommandsByClicks, TheEditingMenuAndTheKeysOverTheToolWindow) {
  choose_islands({1005});
  ASSERT_TRUE(ui::user::choose_menu(*frame, {u"Editing", u"Edit particelle variazione catastale"}));
  for (const auto& b : boxes) ADD_FAILURE() << b.caption << ": " << b.text;
  boxes.clear();
  ASSERT_NE(doc->edit_lock_id, 0) << "the editing phase opened";
  ASSERT_NE(tools(), nullptr);
  ASSERT_TRUE(tools()->IsWindowVisible());
  ASSERT_EQ(tools()->m_nTab, 1) << "the Suolo tab";
  // Every button of the four tabs' toolbars can be pressed.
  frame->UpdateCommandUI();
  for (int tab = 0; tab < 4; ++tab) {
    ui::ToolBar& bar = tools()->toolbar(tab);
    for (int i = 0; i < bar.GetButtonCount(); ++i) {
      if (const int32_t id = bar.GetItemID(i); id > 0) {
        EXPECT_TRUE(bar.IsButtonEnabled(id)) << "tab " << tab << ", button " << id;
      }
    }
  }
  const std::optional<polygon> parcel = shape_of("tolmpart", "id_particella", 1025);
  ASSERT_TRUE(parcel);
  look_at(polygon_bbox(*parcel), 10);
  const std::optional<std::vector<geo_point>> square = square_inside(*parcel, 6);
  ASSERT_TRUE(square);

  // Keys released over the tool window: S switches the drawing from a
  // line, D and F draw soil cutting the drawn or the existing polygons,
  // each with its cursor.
  struct Case {
    bool from_line;
    int key;
    int mode;
    int32_t cursor;
  } cases[] = {
      {false, 'D', 7, kMapCursor},
      {false, 'F', 7, kCursorCutExisting},
      {true, 'D', 12, kCursorFromLine},
      {true, 'F', 12, kCursorFromLineCutExisting},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(1, char(c.key)) + (c.from_line ? " from a line" : "");
    ASSERT_TRUE(tools()->IsWindowVisible()) << what;
    if (tools()->m_bPolyFromLine != c.from_line) ui::user::key(*tools(), 'S');
    EXPECT_EQ(tools()->m_bPolyFromLine, c.from_line) << what << ": S over the tool window";
    ui::user::key(*tools(), c.key);
    EXPECT_EQ(doc->link.mode(), c.mode) << what;
    EXPECT_EQ(host().cursor, c.cursor) << what;
    EXPECT_EQ(doc->map.get_env("tolmsuolo", "drawing_polygon_cut"),
              c.key == 'D' ? "cut_drawn" : "cut_layer")
        << what;
    EXPECT_FALSE(tools()->IsWindowVisible()) << what << ": out of the way of the map";
    end_drawing(pixel((*square)[0].x, (*square)[0].y));
  }
  ASSERT_TRUE(tools()->IsWindowVisible());

  // The Editing menu's switch of the drawing from a line.
  ASSERT_TRUE(ui::user::choose_menu(*frame, {u"Editing", u"Poligono da linea (STOP)"}));
  EXPECT_FALSE(tools()->m_bPolyFromLine);
  ASSERT_TRUE(ui::user::choose_menu(*frame, {u"Editing", u"Poligono da linea (START)"}));
  EXPECT_TRUE(tools()->m_bPolyFromLine);
  ASSERT_TRUE(ui::user::choose_menu(*frame, {u"Editing", u"Poligono da linea (STOP)"}));
  EXPECT_FALSE(tools()->m_bPolyFromLine);

  // "Annulla ultimo vertice" takes back the last point clicked.
  ui::user::key(*tools(), 'D');
  ASSERT_EQ(doc->link.mode(), 7);
  for (int k = 0; k < 3; ++k) ui::user::click(host(), pixel((*square)[k].x, (*square)[k].y));
  ASSERT_EQ(doc->map.drawn_points.size(), 3u);
  ASSERT_TRUE(ui::user::choose_menu(*frame, {u"Editing", u"Annulla ultimo vertice"}));
  ASSERT_EQ(doc->map.drawn_points.size(), 2u);
  EXPECT_NEAR(doc->map.drawn_points[1].x, (*square)[1].x, 1);
  EXPECT_NEAR(doc->map.drawn_points[1].y, (*square)[1].y, 1);
  doc->CancelDrawing();
  ui::pump_until_idle();

  // "Risolvi sovrapposizioni Suolo": a soil polygon laid over another no
  // longer overlaps it.
  map_layer* soil = doc->map.find_layer("tolmsuolo");
  soil->first();
  ASSERT_FALSE(soil->eof());
  const int32_t under = soil->current_id();
  const polygon base = std::get<polygon>(*soil->current_geometry());
  polygon over = base;
  for (vertex_list& ring : over.contour)
    for (geo_point& v : ring.points) v.x += 1;
  const int32_t laid = soil->recordset()->add_geometry(over, 0);
  auto overlap = [&] {
    if (!soil->seek(under)) return -1.0;
    const polygon a = std::get<polygon>(*soil->current_geometry());
    if (!soil->seek(laid)) return 0.0;
    const polygon b = std::get<polygon>(*soil->current_geometry());
    return polygon_area(geometry_clip(clip_op::intersection, a, b));
  };
  ASSERT_GT(overlap(), 1.0);
  ASSERT_TRUE(ui::user::choose_menu(*frame, {u"Editing", u"Risolvi sovrapposizioni Suolo"}));
  EXPECT_LT(overlap(), 0.01);
  EXPECT_GE(overlap(), 0.0) << "the polygon under stays";

  ASSERT_TRUE(click_main(ID_ANNULLA_EDIT));
  EXPECT_EQ(doc->edit_lock_id, 0);
}

// ---- a suspension drawn and lifted ----

TEST_F(ViewCommandsByClicks, ASuspensionDrawnByHandIsLiftedAtOnce) {
  constexpr int32_t kParcel = 1005;  // of work list 13, not suspended
  doc->LoadDecodeTables();           // as the login does: the suspension codes
  const std::string count_before =
      server_value("SELECT count(*) FROM sospensioni WHERE id_lav = 13");
  bool asked = false;
  auto* parcels = dynamic_cast<entitaParticelle*>(doc->parcel_entity);
  ASSERT_NE(parcels, nullptr);
  look_at(parcels->LoadById(doc->map, doc->main_session, kParcel, &asked), 10);
  g.requests();
  on_dialog = [](ui::Dialog& d) {
    auto* look = dynamic_cast<CLookups*>(&d);
    if (!look) return int(ui::IDCANCEL);
    bool offered = false;
    for (int row = 0; row < look->list.GetItemCount(); ++row)
      if (look->list.GetItemTextA(row, 0) == "S01") {
        ui::user::click_item(look->list, row);
        offered = true;
      }
    EXPECT_TRUE(offered) << "the code S01 among " << look->list.GetItemCount();
    ui::user::click(*d.Item<ui::Button>(ui::IDOK));
    return d.IsModalRunning() ? int(ui::IDCANCEL) : ui::kNoAnswer;
  };

  // "Attiva codice di sospensione" on the P. Lav. tab, "Disegno libero".
  CToolPanel* panel = frame->tool_panel();
  ui::user::choose(panel->m_tabs, 2);
  popup_answer = ID_FREE_DRAWING;
  ui::user::click_toolbar(panel->m_workParcelToolBar, ID_SOSPENSIONE_MENU);
  ASSERT_EQ(popups.size(), 1u);
  ASSERT_EQ(doc->link.mode(), 7);
  const std::optional<polygon> parcel = shape_of("tolmpart", "id_particella", kParcel);
  ASSERT_TRUE(parcel);
  const std::optional<std::vector<geo_point>> square = square_inside(*parcel, 6);
  ASSERT_TRUE(square);
  for (const geo_point& p : *square) ui::user::click(host(), pixel(p.x, p.y));
  end_drawing(pixel((*square)[3].x, (*square)[3].y));
  EXPECT_EQ(dialogs, std::vector<int32_t>{IDD_LOOKUPS}) << "the code asked";
  for (const auto& b : boxes) ADD_FAILURE() << b.caption << ": " << b.text;
  EXPECT_EQ(server_value("SELECT count(*) FROM lavorazione_particelle WHERE id_lav = 13 AND "
                         "id_particella = 1005 AND sosp = 'S'"),
            "1")
      << "suspended on the server: "
      << server_value("SELECT s.id_sospensione || ':' || coalesce(group_concat(l.id_particella), "
                      "'-') FROM sospensioni s LEFT JOIN sospensioni_particelle l USING "
                      "(id_sospensione) WHERE s.id_lav = 13 GROUP BY s.id_sospensione");
  const std::string stored = server_value(
      "SELECT id_sospensione FROM sospensioni WHERE id_lav = 13 ORDER BY id_sospensione DESC "
      "LIMIT 1");

  // Picked on the map and deleted from the "Lavorazione" menu at once.
  choose_layer("sospensioni");
  const double cx = ((*square)[0].x + (*square)[2].x) / 2, cy = ((*square)[0].y + (*square)[2].y) / 2;
  ui::user::click(host(), pixel(cx, cy));
  map_layer* picked = doc->map.find_layer("sospensioni_picked");
  ASSERT_EQ(picked->count(), 1) << "the new suspension picked";
  picked->first();
  EXPECT_EQ(std::to_string(picked->get_long("id_sospensione")), stored)
      << "it carries the server's id";
  ASSERT_TRUE(ui::user::choose_menu(
      *frame, {u"Lavorazione", u"Cancella poligono sospensione selezionato"}));
  for (const auto& b : boxes) ADD_FAILURE() << b.caption << ": " << b.text;
  EXPECT_EQ(server_value("SELECT count(*) FROM sospensioni WHERE id_sospensione = " + stored), "0");
  EXPECT_EQ(server_value("SELECT count(*) FROM sospensioni WHERE id_lav = 13"), count_before);
  EXPECT_EQ(server_value("SELECT count(*) FROM lavorazione_particelle WHERE id_lav = 13 AND "
                         "id_particella = 1005 AND sosp = 'S'"),
            "0")
      << "no longer suspended";
}

}  // namespace
}  // namespace velmo
