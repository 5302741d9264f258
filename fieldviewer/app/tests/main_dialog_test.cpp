// The main dialog's window: every command in its place with its tooltip,
// the map between the toolbars as the window is sized, the about box on
// the window menu, the decode tables read at set-up, and a picture of the
// dialog as it starts.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/layer_file.h"
#include "fieldviewer/app/tests/tvviewer_fixture.h"
#include "fieldviewer/sheet/local_layers.h"
#include "mapctl/tests/golden_image.h"
#include "platform/base/fs.h"
#include "platform/ui/fixed_client.h"
#include "platform/ui/menu.h"
#include "platform/ui/resources.h"

namespace velmo {
namespace {

namespace ui = platform::ui;

class MainDialog : public testing::tvviewer_fixture {};

TEST_F(MainDialog, EveryCommandHasItsPlaceAndTooltip) {
  open(dir.path());
  ui::Menu* menu = dlg->GetMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->GetMenuItemCount(), 7)
      << "File, Lavorazioni, Piante, Scatti, Etichette, GPS, Zoom";
  std::set<int32_t> seen;
  int left_index = 0, right_index = 0;
  auto next_button = [](ui::ToolBar& bar, int& index) {
    while (index < bar.GetButtonCount() && bar.GetItemID(index) == 0) ++index;
    return index < bar.GetButtonCount() ? bar.GetItemID(index++) : -1;
  };
  for (const tvviewer_command& c : tvviewer_commands()) {
    SCOPED_TRACE(c.id);
    EXPECT_TRUE(seen.insert(c.id).second) << "one row a command";
    if (c.toolbar == IDR_TOOLBAR_LEFT || c.toolbar == IDR_TOOLBAR_RIGHT) {
      const bool left = c.toolbar == IDR_TOOLBAR_LEFT;
      ui::ToolBar& bar = left ? dlg->m_wndToolBarLeft : dlg->m_wndToolBarRight;
      EXPECT_EQ(next_button(bar, left ? left_index : right_index), c.id) << "in button order";
      EXPECT_EQ(bar.GetToolTip(c.id), std::u16string(c.caption));
      EXPECT_TRUE(bar.HasImage(c.id));
      EXPECT_FALSE(menu->HasCommand(c.id));
    } else {
      ASSERT_NE(c.menu, nullptr);
      EXPECT_TRUE(menu->HasCommand(c.id));
      EXPECT_EQ(menu->GetMenuItemText(c.id), std::u16string(c.caption));
    }
  }
  EXPECT_EQ(dlg->m_wndToolBarLeft.GetButtonCount() - 3, 13) << "13 buttons, 3 separators";
  EXPECT_EQ(dlg->m_wndToolBarRight.GetButtonCount() - 2, 11) << "11 buttons, 2 separators";
  EXPECT_EQ(seen.size(), 13u + 11u + 37u + 4u) << "the zoom menu's four";
  EXPECT_EQ(dlg->GetWindowText(), "TolmviewV2 LT");
}

TEST_F(MainDialog, TooltipsTakeTheLineAfterTheBreakAtMost80Characters) {
  constexpr int32_t kPlain = 39901, kTwoLines = 39902, kLong = 39903, kMissing = 39904;
  const std::u16string long_text(95, u'x');
  ui::resources::add_string(kPlain, u"Apri nuovo foglio");
  ui::resources::add_string(kTwoLines, u"Apre un foglio del comune\nApri foglio");
  ui::resources::add_string(kLong, u"prompt\n" + long_text);
  const struct {
    int32_t id;
    std::u16string tooltip;
  } cases[] = {
      {kPlain, u"Apri nuovo foglio"},
      {kTwoLines, u"Apri foglio"},
      {kLong, long_text.substr(0, 80)},
      {kMissing, u""},
  };
  for (const auto& c : cases) EXPECT_EQ(tvviewer_tooltip(c.id), c.tooltip) << c.id;
}

TEST_F(MainDialog, TheMapKeepsTwoPixelsFromEachToolbarAsTheWindowIsSized) {
  open(dir.path());
  for (const ui::Size size : {ui::Size{1024, 768}, ui::Size{800, 600}, ui::Size{1280, 700}}) {
    SCOPED_TRACE(size.cx);
    ui::size_client(*dlg, size);
    ui::pump_until_idle();
    const ui::Rect client = dlg->GetClientRect();
    ASSERT_EQ(client.Width(), size.cx);
    const ui::Rect left = dlg->m_wndToolBarLeft.GetWindowRect();
    const ui::Rect right = dlg->m_wndToolBarRight.GetWindowRect();
    const ui::Rect map = dlg->GetDlgItem(IDC_TVVIEWER_MAP)->GetWindowRect();
    const ui::Point map_at = dlg->ScreenToClient({map.left, map.top});
    EXPECT_EQ(left.left, 0);
    EXPECT_EQ(right.right, client.right);
    EXPECT_EQ(left.Width(), right.Width());
    EXPECT_EQ(map_at.x - left.right, 2);
    EXPECT_EQ(right.left - (map_at.x + map.Width()), 2);
    EXPECT_EQ(map_at.y, left.top) << "from below the menu bar";
    EXPECT_EQ(map_at.y + map.Height(), client.bottom);
    EXPECT_EQ(dlg->m_host.GetClientRect().Width(), map.Width()) << "the host fills the place";
    EXPECT_EQ(dlg->m_host.GetClientRect().Height(), map.Height());
    EXPECT_EQ(dlg->m_map.window_rect().x2, map.Width() - 1) << "and the map control its window";
  }
}

TEST_F(MainDialog, TheWindowMenuShowsTheAboutBox) {
  open(dir.path());
  std::vector<std::u16string> texts;
  hooks.dialog = [&](ui::Dialog& d) {
    EXPECT_EQ(d.template_id(), IDD_TVVIEWER_ABOUTBOX);
    for (const ui::ControlDef& c : d.dialog_template().controls) texts.push_back(c.caption);
    return ui::IDOK;
  };
  rehook();
  ui::Menu* sys = dlg->GetSystemMenu();
  ASSERT_NE(sys, nullptr);
  EXPECT_EQ(sys->GetMenuItemText(IDM_ABOUTBOX), u"&Informazioni su TvViewer...");
  EXPECT_TRUE(sys->Invoke(IDM_ABOUTBOX));
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"TvViewer versione 1.0", u"OK"}));
}

TEST_F(MainDialog, TheDecodeTablesOfTheFolderFillTheirLayers) {
  const struct {
    const char* file;
    const char* layer;
    const char* schema;
    const char* field;
  } tables[] = {
      {"cods_vari.slt", "decvari", "decvari", "cod_vari"},
      {"cods_elva.slt", "decelva", "decelva", "cod_ele"},
      {"cods_util.slt", "decutil", "decutil", "cod_util"},
      {"cods_cond.slt", "deccond", "deccond", "codice"},
      {"cods_unar.slt", "tolmunar_deco", "tolmunar_deco", "tipo_unar"},
  };
  // Written through a map of the catalogue, every table but the conditions.
  {
    map_control writer;
    sheet_workspace scratch;
    setup_local_layers(scratch, &writer);
    int n = 0;
    for (const auto& t : tables) {
      ++n;
      if (std::string(t.file) == "cods_cond.slt") continue;
      recordset rs(geometry_kind::none, t.layer, writer.find_recordset(t.schema));
      for (int k = 0; k < n; ++k) {
        const int32_t id = rs.insert_geometry(0, {});
        rs.record_at(rs.slot_of(id))->set_text(t.field, std::to_string(10 * n + k));
      }
      ASSERT_TRUE(layer_file_save(rs, dir.file(t.file))) << t.file;
    }
  }
  open(dir.path());
  int n = 0;
  for (const auto& t : tables) {
    ++n;
    const bool missing = std::string(t.file) == "cods_cond.slt";
    EXPECT_EQ(layer(t.layer).count(), missing ? 0 : n) << t.file;
  }
}

TEST_F(MainDialog, PictureAtStartShowsThePromptInItsColours) {
  open(dir.path());
  ui::size_client(*dlg, {1024, 768});
  ui::pump_until_idle();
  EXPECT_EQ(map().centre_message, u"Apri - per aprire un foglio");
  auto shot = ui::grab_window(*dlg);
  ASSERT_NE(shot, nullptr);
  testing::expect_golden(*shot, "tvviewer_start.png");
}

}  // namespace
}  // namespace velmo
