// The map view in the main window: its toolbar and layout, tooltips, the
// orthophoto settings, its zoom, display and drawing commands, the keys,
// the search menu and the interaction callbacks it leaves behind.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "client/dialogs/find_id.h"
#include "client/setup/layer_setup.h"
#include "client/tests/main_window_fixture.h"
#include "client/tolmview_doc.h"
#include "client/views/gis_view.h"
#include "client/views/view_commands.h"
#include "mapctl/layer_style.h"
#include "platform/ui/input_sim.h"
#include "platform/ui/menu.h"
#include "platform/ui/resources.h"

namespace velmo {
namespace {

namespace ui = platform::ui;

// A tool window that only records what is asked of it.
class recording_tools : public edit_tools_window {
 public:
  void OnResolveSuoloOverlaps() override { calls.push_back(-1); }
  void RunCommand(int32_t id) override { calls.push_back(id); }
  void ShowPickLayer(const std::u16string&) override {}
  std::vector<int32_t> calls;
};

class GisViewTest : public testing::main_window_test {
 protected:
  void SetUp() override {
    main_window_test::SetUp();
    SetupLayers(doc->map);
    set_view_at_host_size();
    doc->map.invalidate();
    ui::pump_until_idle();
  }
  double view_width() const { return doc->map.view_extent.x2 - doc->map.view_extent.x1; }
  geo_point view_centre() const { return doc->map.view_extent.centre(); }
  // A rectangle record in the layer.
  void put_box(const char* layer, double x1, double y1, double x2, double y2) {
    polygon p;
    p.add_contour({{{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}}}, 0);
    doc->map.find_layer(layer)->recordset()->insert_geometry(0, p);
  }
  recording_tools& open_tools() {
    doc->edit_tools = std::make_unique<recording_tools>();
    return static_cast<recording_tools&>(*doc->edit_tools);
  }
  void key(int vk) { ui::sim_key_up(*host, vk); }
};

TEST_F(GisViewTest, ToolbarAboveTheHostWithItsButtonsTooltipsAndBoundCommands) {
  ui::ToolBar* bar = view->toolbar();
  ASSERT_NE(bar, nullptr);
  const std::vector<int32_t> ids = {32789, 32790, 32791, 32937, 32948, 0,     32949,
                                    32915, 32923, 0,     32821, 32890, 0,     32891,
                                    32892, 0,     32893, 32894, 0,     32924, 32925};
  ASSERT_EQ(bar->GetButtonCount(), int(ids.size()));
  for (size_t i = 0; i < ids.size(); ++i) {
    EXPECT_EQ(bar->GetItemID(int(i)), ids[i]) << i;
    if (ids[i] == 0) continue;
    EXPECT_TRUE(bar->HasImage(ids[i])) << ids[i];
    EXPECT_EQ(bar->GetToolTip(ids[i]), OnToolTipText(ids[i])) << ids[i];
  }
  EXPECT_EQ(bar->GetToolTip(ID_ZOOM_IN), u"Zoom avvicinamento");
  EXPECT_EQ(bar->GetToolTip(ID_IMPOSTA_ANNUALITA_2), u"Imposta annualit\u00e0 (2)");

  bar->UpdateCommandUI();
  for (int i = 0; i < bar->GetButtonCount(); ++i) {
    if (const int32_t id = bar->GetItemID(i); id > 0) {
      EXPECT_TRUE(bar->IsButtonEnabled(id)) << id << " is bound";
    }
  }
  // Work on cadastral changes has no handler: greyed in the main menu.
  frame->UpdateCommandUI();
  ASSERT_NE(frame->GetMenu(), nullptr);
  for (int32_t id : {ID_VARIAZIONI_CATASTALI, ID_RIAPRI_ULTIMA_VARIAZIONE}) {
    EXPECT_TRUE(frame->GetMenu()->HasCommand(id)) << id;
    EXPECT_FALSE(frame->GetMenu()->IsEnabled(id)) << id;
  }

  // The host: 2 pixels below the bar, across its width, to the view's foot.
  const ui::Rect t = bar->GetClientRect(), v = view->GetClientRect();
  const ui::Rect h = host->GetWindowRect(), vs = view->GetWindowRect();
  EXPECT_EQ(t.Width(), v.Width());
  EXPECT_EQ(h.top - vs.top, t.bottom + 2);
  EXPECT_EQ(h.left - vs.left, 0);
  EXPECT_EQ(h.Width(), t.right);
  EXPECT_EQ(h.Height(), v.Height() - t.Height() - 2);
  EXPECT_EQ(doc->map_host, host);
  EXPECT_EQ(doc->map_view, view);
  EXPECT_EQ(doc->map.window_rect().x2, h.Width() - 1) << "the control works in the host's pixels";
}

TEST(GisViewTooltip, TheTextAfterTheFirstLineBreakAtMost80Characters) {
  const std::u16string seventy(70, u'x'), ninety(90, u'y');
  struct Case {
    int32_t id;
    std::u16string resource;
    std::u16string tooltip;
  } cases[] = {
      {41001, u"Ingrandisce la mappa\nZoom", u"Zoom"},
      {41002, u"Solo il suggerimento", u"Solo il suggerimento"},
      {41003, u"\nA capo in testa", u"\nA capo in testa"},
      {41004, u"Prima\nseconda\nterza", u"seconda\nterza"},
      {41005, seventy + ninety, (seventy + ninety).substr(0, 80)},
      {41006, u"Prompt\n" + ninety, ninety.substr(0, 80)},
      {41007, u"", u""},
  };
  for (const Case& c : cases) {
    ui::resources::add_string(c.id, c.resource);
    EXPECT_EQ(OnToolTipText(c.id), c.tooltip) << c.id;
  }
  EXPECT_EQ(OnToolTipText(41999), u"") << "no string";
}

class GisViewSettingsTest : public testing::main_window_test {
 protected:
  void before_start() override {
    settings_store& s = app.user_settings;
    s.set("orto_local", "/dati/ortofoto", "BACKGROUND");
    const char* ids[] = {"12", "abc", "7x", nullptr};
    for (int n = 0; n < 4; ++n) {
      const std::string k = std::to_string(n + 1);
      if (ids[n]) s.set("orto_id_" + k, ids[n], "BACKGROUND");
      s.set("orto_cov_" + k, "cov" + k, "BACKGROUND");
      if (n != 2) s.set("orto_ecw_" + k, n == 0 ? "Y" : "", "BACKGROUND");
      s.set("orto_des_" + k, "Volo 201" + k, "BACKGROUND");
    }
  }
};

TEST_F(GisViewSettingsTest, TheOrthophotoSlotsComeFromBackground) {
  EXPECT_EQ(doc->ortofoto_local_folder, "/dati/ortofoto");
  struct Case {
    int32_t raster_id;
    const char* folder;
    const char* ecw;
    const char* description;
  } cases[] = {
      {12, "cov1", "Y", "Volo 2011"},
      {0, "cov2", "", "Volo 2012"},  // not a number
      {0, "cov3", "", "Volo 2013"},  // a number and more
      {0, "cov4", "", "Volo 2014"},  // no value
  };
  for (size_t n = 0; n < 4; ++n) {
    const ortofoto_slot& s = doc->ortofoto_slots[n];
    EXPECT_EQ(s.raster_id, cases[n].raster_id) << n;
    EXPECT_EQ(s.folder, cases[n].folder) << n;
    EXPECT_EQ(s.ecw_flag, cases[n].ecw) << n;
    EXPECT_EQ(s.description, cases[n].description) << n;
  }
}

TEST_F(GisViewTest, ZoomCommandsHalveDoubleGoBackAndKeepTheCentre) {
  const double width = view_width();
  const geo_point centre = view_centre();
  ASSERT_TRUE(frame->SendCommand(ID_ZOOM_IN));
  EXPECT_NEAR(view_width(), width / 2, 1e-6);
  ASSERT_TRUE(frame->SendCommand(ID_ZOOM_OUT));
  ASSERT_TRUE(frame->SendCommand(ID_ZOOM_OUT));
  EXPECT_NEAR(view_width(), width * 2, 1e-6);
  ASSERT_TRUE(frame->SendCommand(ID_ZOOM_PRECEDENTE));
  EXPECT_NEAR(view_width(), width, 1e-6);
  EXPECT_NEAR(view_centre().x, centre.x, 1e-6);

  ASSERT_TRUE(frame->SendCommand(ID_ZOOM_SCALA_1500));
  EXPECT_NEAR(view_centre().x, centre.x, 1e-6);
  EXPECT_NEAR(view_centre().y, centre.y, 1e-6);
  ASSERT_TRUE(doc->map.compute_scale());
  EXPECT_NEAR(doc->map.current_scale, 1500, 1);

  // Before any editing start "Ultimo editing" leaves the view; after, it
  // centres on the recorded point.
  ASSERT_TRUE(frame->SendCommand(ID_ZOOM_ULTIMO_EDITING));
  EXPECT_NEAR(view_centre().x, centre.x, 1e-6);
  doc->edit_centre = geo_point{1600000.0, 4800000.0};
  ASSERT_TRUE(frame->SendCommand(ID_ZOOM_ULTIMO_EDITING));
  EXPECT_NEAR(view_centre().x, 1600000.0, 1e-6);
  EXPECT_NEAR(view_centre().y, 4800000.0, 1e-6);

  put_box("ilo_azienda", 2479100, 4639700, 2479300, 4639800);
  put_box("gis_tavo_foglio", 2479000, 4639600, 2480000, 4640400);
  for (auto [id, x1, y1, x2, y2] :
       {std::tuple{ID_ZOOM_ISOLE, 2479100.0, 4639700.0, 2479300.0, 4639800.0},
        std::tuple{ID_ZOOM_LIMITE_FOGLIO, 2479000.0, 4639600.0, 2480000.0, 4640400.0}}) {
    ASSERT_TRUE(frame->SendCommand(id));
    const extent e = doc->map.view_extent.normalized();
    EXPECT_LE(e.x1, x1 + 1e-6) << id;
    EXPECT_GE(e.x2, x2 - 1e-6) << id;
    EXPECT_LE(e.y1, y1 + 1e-6) << id;
    EXPECT_GE(e.y2, y2 - 1e-6) << id;
    EXPECT_NEAR(e.centre().x, (x1 + x2) / 2, 1e-6) << id;
  }
}

TEST_F(GisViewTest, AThemeChosenTwiceBindsOnceAndEachChoiceRepaints) {
  const layer_theme* worked = doc->map.find_theme("isola_lavorata");
  ASSERT_NE(worked, nullptr);
  for (int round = 0; round < 2; ++round) {
    const int paints = host->paint_count();
    ASSERT_TRUE(frame->SendCommand(ID_TEMA_ISOLE_LAVORATE));
    EXPECT_EQ(doc->map.find_layer("ilo_azienda")->theme, worked) << round;
    EXPECT_GT(host->paint_count(), paints) << "painted before the command returned";
  }
  ASSERT_TRUE(frame->SendCommand(ID_TEMA_TIPO_ISOLA));
  EXPECT_EQ(doc->map.find_layer("ilo_azienda")->theme, doc->map.find_theme("tipo_isola"));
  ASSERT_TRUE(frame->SendCommand(ID_NESSUN_TEMA_ISOLE));
  ASSERT_TRUE(frame->SendCommand(ID_NESSUN_TEMA_ISOLE)) << "on a layer without theme";
  EXPECT_EQ(doc->map.find_layer("ilo_azienda")->theme, nullptr);
  ASSERT_TRUE(frame->SendCommand(ID_TEMA_SUOLO_TEMPORALE));
  EXPECT_EQ(doc->map.find_layer("tolmsuolo")->theme, doc->map.find_theme("suolo_temporale"));
  EXPECT_EQ(doc->map.find_layer("ilo_azienda")->theme, nullptr) << "the islands stay as they were";
}

TEST_F(GisViewTest, AnEmptyLabelFieldTurnsTheWholeFamilyOff) {
  struct Case {
    int32_t on, off;
    const char* field;
    std::vector<const char*> styles;
  } cases[] = {
      {ID_ETICHETTA_TIPO_ISOLA,
       ID_NESSUNA_ETICHETTA_ISOLE,
       "TIPO_ISOLA",
       {"ilo_azienda", "ilo_azienda_evid", "ilo_azienda_acc", "ilo_azienda_dis", "ilo_azienda_tlc",
        "ilo_azienda_tlf", "ilo_azienda_tls", "ilo_azienda_lav", "ilo_azienda_sos",
        "ilo_azienda_nol"}},
      {ID_ETICHETTA_PARTICELLA,
       ID_NESSUNA_ETICHETTA_PARTICELLE,
       "PARTICELLA",
       {"tolmpart", "tolmpart_evid"}},
      {ID_ETICHETTA_COD_VARIETA,
       ID_NESSUNA_ETICHETTA_SUOLO,
       "cod_varieta",
       {"tolmsuolo", "s_temporale_magg", "s_temporale_min", "s_temporale_null", "tolmsuolo_evid"}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(frame->SendCommand(c.on)) << c.field;
    for (const char* name : c.styles) {
      const layer_style* s = doc->map.find_style(name);
      ASSERT_NE(s, nullptr) << name;
      EXPECT_EQ(s->label_on_off, 1) << name;
      EXPECT_EQ(s->label_field, c.field) << name;
    }
    const int paints = host->paint_count();
    ASSERT_TRUE(frame->SendCommand(c.off)) << c.field;
    EXPECT_GT(host->paint_count(), paints) << c.field;
    for (const char* name : c.styles) EXPECT_EQ(doc->map.find_style(name)->label_on_off, 0) << name;
  }
  // Another family's labels stay as they were.
  ASSERT_TRUE(frame->SendCommand(ID_ETICHETTA_CONTROLLO));
  ASSERT_TRUE(frame->SendCommand(ID_NESSUNA_ETICHETTA_PARTICELLE));
  EXPECT_EQ(doc->map.find_style("ilo_azienda")->label_on_off, 1);
}

TEST_F(GisViewTest, FillingsOffAndOn) {
  ASSERT_TRUE(frame->SendCommand(ID_SPEGNI_CAMPITURE));
  EXPECT_FALSE(doc->map.fillings);
  ASSERT_TRUE(frame->SendCommand(ID_ACCENDI_CAMPITURE));
  EXPECT_TRUE(doc->map.fillings);
}

TEST_F(GisViewTest, ToolWindowCommandsActOnlyOnAnOpenWindow) {
  for (int32_t id :
       {ID_POLIGONO_DA_LINEA_START, ID_POLIGONO_DA_LINEA_STOP, ID_RISOLVI_SOVRAPPOSIZIONI_SUOLO})
    EXPECT_TRUE(frame->SendCommand(id)) << id << " taken, and nothing happens";
  recording_tools& tools = open_tools();
  ASSERT_TRUE(frame->SendCommand(ID_POLIGONO_DA_LINEA_START));
  EXPECT_TRUE(tools.m_bPolyFromLine);
  ASSERT_TRUE(frame->SendCommand(ID_POLIGONO_DA_LINEA_START));
  EXPECT_TRUE(tools.m_bPolyFromLine) << "set, not toggled";
  ASSERT_TRUE(frame->SendCommand(ID_POLIGONO_DA_LINEA_STOP));
  EXPECT_FALSE(tools.m_bPolyFromLine);
  ASSERT_TRUE(frame->SendCommand(ID_RISOLVI_SOVRAPPOSIZIONI_SUOLO));
  EXPECT_EQ(tools.calls, std::vector<int32_t>{-1});
}

TEST_F(GisViewTest, UndoTheLastVertexOfTheDrawing) {
  doc->map.drawn_points = {{1500010, 5000100}, {1500050, 5000100}};
  ASSERT_TRUE(frame->SendCommand(ID_ANNULLA_ULTIMO_VERTICE));
  ASSERT_EQ(doc->map.drawn_points.size(), 1u);
  EXPECT_EQ(doc->map.drawn_points[0].x, 1500010);
  ASSERT_TRUE(frame->SendCommand(ID_ANNULLA_ULTIMO_VERTICE));
  const int paints = host->paint_count();
  ASSERT_TRUE(frame->SendCommand(ID_ANNULLA_ULTIMO_VERTICE)) << "no drawing: nothing to take";
  EXPECT_TRUE(doc->map.drawn_points.empty());
  ui::pump_until_idle();
  EXPECT_GT(host->paint_count(), paints) << "and the map redraws";
}

// Keys reach the view when released over the map.
TEST_F(GisViewTest, KeysAZAndTheKeypadWithAndWithoutACurrentLayer) {
  int invalidations = 0;
  auto count = [](void* n) { ++*static_cast<int*>(n); };
  ASSERT_TRUE(doc->map.select_layer("tolmsuolo"));
  const double buffer = doc->map.current_layer->recordset()->line_buffer_size;
  doc->map.set_invalidate_callback(count, &invalidations);
  struct Case {
    const char* what;
    int vk;
    double buffer_change;  // since the start
    double width_factor;
  } with_layer[] = {
      {"keypad +", ui::VK_ADD, 0.25, 1},
      {"keypad -", ui::VK_SUBTRACT, 0, 1},
      {"keypad - again", ui::VK_SUBTRACT, -0.25, 1},
      {"A", 'A', -0.25, 0.5},
      {"Z", 'Z', -0.25, 1},
  };
  const double width = view_width();
  for (const Case& c : with_layer) {
    const int before = invalidations;
    key(c.vk);
    EXPECT_NEAR(doc->map.current_layer->recordset()->line_buffer_size, buffer + c.buffer_change,
                1e-9)
        << c.what;
    EXPECT_NEAR(view_width(), width * c.width_factor, 1e-6) << c.what;
    EXPECT_GT(invalidations, before) << c.what;
  }
  // No current layer: the control takes no key, and nothing is redrawn.
  doc->map.select_layer("no such layer");
  ASSERT_EQ(doc->map.current_layer, nullptr);
  for (int vk : {ui::VK_ADD, ui::VK_SUBTRACT, int('A'), int('Z')}) {
    const int before = invalidations;
    key(vk);
    EXPECT_EQ(invalidations, before) << vk;
    EXPECT_NEAR(view_width(), width, 1e-6) << vk;
  }
  EXPECT_TRUE(popups.empty());
  doc->map.set_invalidate_callback(&MapHostInvalidate, host);
}

TEST_F(GisViewTest, KeyWShowsTheZoomMenuWhoseChoiceReachesTheView) {
  doc->map.select_layer("no such layer");  // W needs no layer
  popup_answer = ID_ZOOM_SCALA_1500;
  const geo_point centre = view_centre();
  key('W');
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0].owner, frame) << "owned by the main window";
  std::vector<int32_t> items;
  for (const auto& item : popups[0].items) items.push_back(item.id);
  EXPECT_EQ(items, (std::vector<int32_t>{ID_ZOOM_LIMITE_FOGLIO, ID_ZOOM_ISOLE, ID_ZOOM_SCALA_1500,
                                         ID_ZOOM_ULTIMO_EDITING}));
  EXPECT_EQ(popups[0].items[2].text, u"Scala 1:1500");
  ASSERT_TRUE(doc->map.compute_scale());
  EXPECT_NEAR(doc->map.current_scale, 1500, 1);
  EXPECT_NEAR(view_centre().x, centre.x, 1e-6);
}

TEST_F(GisViewTest, KeysSDFReachTheToolWindowByItsTab) {
  key('S');  // no tool window: nothing
  recording_tools& tools = open_tools();
  key('S');
  EXPECT_TRUE(tools.m_bPolyFromLine);
  key('S');
  EXPECT_FALSE(tools.m_bPolyFromLine);
  struct Case {
    int32_t tab;
    std::vector<int32_t> commands;  // of D, then F
  } cases[] = {{0, {}}, {1, {32818, 32817}}, {2, {32831, 32829}}, {3, {}}};
  for (const Case& c : cases) {
    tools.calls.clear();
    tools.m_nTab = c.tab;
    key('D');
    key('F');
    EXPECT_EQ(tools.calls, c.commands) << "tab " << c.tab;
  }
}

TEST_F(GisViewTest, TheSearchMenuAndAParcelIdThatIsNoNumber) {
  on_dialog = [](ui::Dialog& d) {
    d.SetDlgItemText(IDC_FIND_ID, std::string("12a"));
    return ui::IDOK;
  };
  entitaParticelle parcels;
  doc->parcel_entity = &parcels;
  popup_answer = ID_CERCA_PARTICELLA_ID;
  const geo_point centre = view_centre();
  ASSERT_TRUE(frame->SendCommand(ID_CERCA_OGGETTO));
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0].owner, view);
  ASSERT_EQ(popups[0].items.size(), 2u);
  EXPECT_EQ(popups[0].items[0].id, ID_CERCA_PARTICELLA_ID);
  EXPECT_EQ(popups[0].items[1].id, ID_CERCA_PARTICELLA_LISTA);
  EXPECT_TRUE(popups[0].items[1].enabled) << "the sheet list works";
  EXPECT_EQ(dialogs, std::vector<int32_t>{IDD_FIND_ID});
  EXPECT_TRUE(boxes.empty()) << "no message for a text that is no number";
  EXPECT_NEAR(view_centre().x, centre.x, 1e-6);
  doc->parcel_entity = nullptr;
}

// A view of its own over a document of its own, to be destroyed first.
TEST(GisViewLife, TheDestructorClearsTheCallbacksThatPointAtTheView) {
  testing::app_folders folders;
  CTolmviewV2App app;
  CTolmviewV2Doc doc;
  auto view = std::make_unique<CGISView>();
  doc.AddView(view.get());
  auto noop2 = [](void*, std::string) {};
  auto noop4 = [](void*, double, double, double, double) {};
  doc.map.set_window_selected_callback(noop4, view.get());
  doc.map.set_segment_drawn_callback(noop4, view.get());
  doc.map.set_right_click_callback([](void*, std::string, int32_t) {}, view.get());
  doc.map.set_point_entered_callback([](void*, int32_t, double, double) {}, view.get());
  doc.map.set_object_picked_callback(noop2, &doc);  // someone else's
  view.reset();
  const host_callback_table& slots = doc.map.host_callbacks;
  EXPECT_EQ(slots.on_window_selected.fn, nullptr);
  EXPECT_EQ(slots.on_segment_drawn.fn, nullptr);
  EXPECT_EQ(slots.on_right_click.fn, nullptr);
  EXPECT_EQ(slots.on_point_entered.fn, nullptr);
  EXPECT_NE(slots.on_object_picked.fn, nullptr) << "not the view's";
}

}  // namespace
}  // namespace velmo
