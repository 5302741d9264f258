// The main frame: its toolbar, the routing of commands to both panes and
// the plug-in items of the Plugins/Admin menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/tests/panel_window_fixture.h"
#include "client/tolmview_resources.h"
#include "client/views/view_resources.h"
#include "platform/base/codepage.h"
#include "platform/ui/menu.h"

namespace velmo {
namespace {

namespace ui = platform::ui;
using testing::panel_window_test;

using MainFrame = panel_window_test;

TEST_F(MainFrame, TheMainToolbarWithItsImagesAndTexts) {
  ui::ToolBar* bar = frame->main_toolbar();
  ASSERT_NE(bar, nullptr);
  const int32_t buttons[] = {ID_FILE_LOGIN, ID_ELENCO_LAVORAZIONE, 0, ID_EDIT_PARTICELLE, 0,
                             ID_SALVA_EDIT, ID_ANNULLA_EDIT,       0, ID_RICERCA};
  ASSERT_EQ(bar->GetButtonCount(), static_cast<int>(std::size(buttons)));
  for (int i = 0; i < bar->GetButtonCount(); ++i) {
    EXPECT_EQ(bar->GetItemID(i), buttons[i]) << i;
    if (buttons[i] != 0) {
      EXPECT_TRUE(bar->HasImage(buttons[i])) << buttons[i];
    }
  }
  // Buttons whose commands nobody takes yet are greyed; menu items are not.
  // The side panel takes the work-list browser's.
  frame->UpdateCommandUI();
  EXPECT_TRUE(bar->IsButtonEnabled(ID_FILE_LOGIN));
  EXPECT_TRUE(bar->IsButtonEnabled(ID_ELENCO_LAVORAZIONE));
  EXPECT_TRUE(frame->GetMenu()->IsEnabled(ID_APP_EXIT));
  EXPECT_EQ(bar->GetToolTip(ID_FILE_LOGIN), u"Finestra di Login");
  EXPECT_EQ(bar->GetToolTip(ID_ELENCO_LAVORAZIONE), u"Lavora elenco di lavorazione");
  EXPECT_EQ(bar->GetToolTip(ID_RICERCA), u"Ricerca e zooma su di un oggetto");
  EXPECT_EQ(frame->GetPaneText(0), u"MAIUSC");
}

// A command only the panel has works while the map view is active, and one
// only the map view has while the panel is.
TEST_F(MainFrame, EachPanesCommandsWorkWhicheverPaneIsActive) {
  add_layer("strato", "descr:Strato;on_off:off");
  panel->FillLayerList();
  panel->m_layerList.SelectItem(layer_row("strato"));
  frame->SetActiveView(frame->map_view());
  ASSERT_EQ(frame->GetActiveView(), static_cast<ui::View*>(frame->map_view()));
  EXPECT_TRUE(frame->SendCommand(ID_LAYER_ON));
  EXPECT_EQ(doc->map.get_env("strato", "on_off"), "on");

  frame->SetActiveView(panel);
  EXPECT_TRUE(frame->SendCommand(ID_FILE_LOGIN));
  ASSERT_EQ(dialogs.size(), 1u) << "the map view's login asks the user";
  EXPECT_EQ(dialogs[0].rfind(u"Login - ", 0), 0u);
  EXPECT_FALSE(frame->SendCommand(32999)) << "nobody's";
}

TEST_F(MainFrame, PluginItemsNamedFromTheDocumentsTable) {
  struct Case {
    int functions;
    std::vector<std::u16string> texts;  // of 32798..32802
    std::vector<bool> enabled;
  } cases[] = {
      {0,
       {u"Plugin 01", u"Plugin 02", u"Plugin 03", u"Plugin 04", u"Plugin 05"},
       {false, false, false, false, false}},
      {2,
       {u"Funzione 1", u"Funzione 2", u"Plugin 03", u"Plugin 04", u"Plugin 05"},
       {true, true, false, false, false}},
      {7,
       {u"Funzione 1", u"Funzione 2", u"Funzione 3", u"Funzione 4", u"Funzione 5"},
       {true, true, true, true, true}},
  };
  for (const Case& c : cases) {
    CMainFrame other;
    ASSERT_TRUE(other.LoadFrame(std::make_unique<CTolmviewV2Doc>()));
    std::vector<plugin_function>& table = other.document()->plugin_functions;
    for (int i = 1; i <= c.functions; ++i) {
      plugin_function f;
      f.description = "Funzione " + std::to_string(i);
      table.push_back(f);
    }
    other.SendMessage(WM_PLUGINS_LOADED);
    ui::Menu* menu = other.GetMenu();
    ASSERT_NE(menu, nullptr);
    for (int k = 0; k < 5; ++k) {
      EXPECT_EQ(menu->GetMenuItemText(ID_PLUGIN_FIRST + k), c.texts[k]) << c.functions << " " << k;
      EXPECT_EQ(menu->IsEnabled(ID_PLUGIN_FIRST + k), c.enabled[k]) << c.functions << " " << k;
    }
    for (int i = 0; i < c.functions; ++i)
      EXPECT_EQ(table[i].command_id, ID_PLUGIN_FIRST + i) << "numbers past 32802 too";
    EXPECT_FALSE(menu->HasCommand(ID_PLUGIN_LAST + 1));
  }
}

}  // namespace
}  // namespace velmo
