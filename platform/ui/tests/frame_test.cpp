#include <gtest/gtest.h>

#include <QAction>
#include <QBuffer>
#include <QImage>

#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/graphics.h"
#include "platform/ui/controls.h"
#include "platform/ui/frame.h"
#include "platform/ui/input_sim.h"
#include "platform/base/codepage.h"
#include "platform/ui/menu.h"
#include "platform/ui/menu_qt.h"
#include "platform/ui/modal_hooks.h"
#include "platform/ui/resources.h"
#include "platform/ui/wnd_qt.h"
#include "platform/ui/testing/user_driver.h"

namespace {

using namespace platform::ui;

enum : int32_t {
  IDR_MAIN = 128,
  IDR_CONTEXT = 182,
  IDR_TOOLBAR = 151,
  IDB_TOOLBAR = 153,
  IDR_OWN_TOOLBAR = 156,
  IDC_TABS = 32803,
  ID_ZOOM = 32770,
  ID_PAN,
  ID_LIST_REFRESH,
  ID_NOBODY,
  ID_DOC_SAVE,
  ID_CHECKED,
  ID_CTX_A = 32790,
  ID_CTX_B,
  IDS_CAP = 59137,
};

std::vector<uint8_t> strip_png(int images) {
  QImage img(20 * images, 20, QImage::Format_RGB32);
  img.fill(QColor(192, 192, 192));
  for (int i = 0; i < images; ++i) img.setPixelColor(20 * i + 10, 10, QColor(0, 0, 200));
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, "PNG");
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

void register_resources() {
  MenuDef main;
  main.items = {
      menu_popup(u"&Mappa", {menu_item(u"&Zoom", ID_ZOOM), menu_item(u"&Sposta", ID_PAN),
                             menu_separator(), menu_item(u"&Aggiorna elenco", ID_LIST_REFRESH),
                             menu_item(u"Nessuno", ID_NOBODY), menu_item(u"Salva", ID_DOC_SAVE),
                             menu_item(u"Spunta", ID_CHECKED)}),
  };
  resources::add_menu(IDR_MAIN, main);
  MenuDef ctx;
  ctx.items = {menu_popup(u"", {menu_item(u"Propriet\u00E0", ID_CTX_A), menu_item(u"Elimina", ID_CTX_B)})};
  resources::add_menu(IDR_CONTEXT, ctx);
  resources::add_bitmap(IDB_TOOLBAR, strip_png(3));
  ToolbarDef tb;
  tb.bitmap_id = IDB_TOOLBAR;
  tb.buttons = {ID_ZOOM, ID_PAN, 0, ID_LIST_REFRESH};
  resources::add_toolbar(IDR_TOOLBAR, tb);
  tb.buttons = {ID_LIST_REFRESH, ID_DOC_SAVE, 0, ID_PAN, ID_NOBODY};
  resources::add_toolbar(IDR_OWN_TOOLBAR, tb);
  resources::add_string(ID_ZOOM, u"Ingrandisce la mappa\nZoom");
  resources::add_string(ID_PAN, u"Sposta la mappa\nSposta");
  resources::add_string(IDS_CAP, u"MAIUSC");
}

class Doc : public Document {
 public:
  std::vector<std::string> log;
  VELMO_DECLARE_MESSAGE_MAP()
  void OnSave() { log.push_back("doc save"); }
};
VELMO_BEGIN_MESSAGE_MAP(Doc, Document)
  on_command(ID_DOC_SAVE, &Doc::OnSave),
VELMO_END_MESSAGE_MAP()

class ListView : public View {
 public:
  std::vector<std::string> log;
  void OnUpdate(View* sender, int64_t hint, void*) override {
    log.push_back("update " + std::to_string(hint) + (sender ? " from a view" : ""));
  }
  VELMO_DECLARE_MESSAGE_MAP()
  void OnRefresh() { log.push_back("refresh"); }
  void OnCtx(int32_t id) { log.push_back("ctx " + std::to_string(id)); }
  void OnTab(Notify& n) { log.push_back("tab " + std::to_string(n.id)); }
  void OnUpdateChecked(CmdUI& ui) {
    ui.SetCheck(1);
    ui.SetText(std::u16string(u"Spuntato"));
  }
};
VELMO_BEGIN_MESSAGE_MAP(ListView, View)
on_command(ID_LIST_REFRESH, &ListView::OnRefresh),
    on_command_range(ID_CTX_A, ID_CTX_B, &ListView::OnCtx),
    on_update_command_ui(ID_CHECKED, &ListView::OnUpdateChecked),
    on_notify(TCN_SELCHANGE, IDC_TABS, &ListView::OnTab),
    VELMO_END_MESSAGE_MAP()

        class MapView : public View {
 public:
  std::vector<std::string> log;
  bool pan_enabled = false;
  void OnUpdate(View* sender, int64_t hint, void*) override {
    log.push_back("update " + std::to_string(hint) + (sender ? " from a view" : ""));
  }
  VELMO_DECLARE_MESSAGE_MAP()
  void OnZoom() { log.push_back("zoom"); }
  void OnPan() { log.push_back("pan"); }
  void OnCtx(int32_t id) { log.push_back("ctx " + std::to_string(id)); }
  void OnUpdatePan(CmdUI& ui) { ui.Enable(pan_enabled); }

 protected:
  void OnPaint(platform::gfx::Graphics& g) override {
    g.fill_rectangle(platform::gfx::SolidBrush(platform::gfx::Color(255, 0, 0)), 5, 5, 10, 10);
  }
};
VELMO_BEGIN_MESSAGE_MAP(MapView, View)
  on_command(ID_ZOOM, &MapView::OnZoom),
  on_command(ID_PAN, &MapView::OnPan),
  on_command_range(ID_CTX_A, ID_CTX_B, &MapView::OnCtx),
  on_update_command_ui(ID_PAN, &MapView::OnUpdatePan),
VELMO_END_MESSAGE_MAP()

// The main frame offers every command to the pane that is not active first,
// then to the usual route.
class MainFrame : public FrameWnd {
 public:
  bool OnCmdMsg(CmdMsg& msg) override {
    for (int i = 0; i < 2; ++i) {
      View* v = GetPane(i);
      if (v && v != GetActiveView() && v->OnCmdMsg(msg)) return true;
    }
    return FrameWnd::OnCmdMsg(msg);
  }
  std::vector<int> keys_up;

 protected:
  void OnKeyUp(int vk, uint32_t) override { keys_up.push_back(vk); }
};

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    register_resources();
    ModalHooks h;
    h.unanswered = [](const std::string& what) { ADD_FAILURE() << what; };
    h.popup_menu = [this](const PopupMenuCall& c) {
      popups.push_back(c);
      return popup_answer;
    };
    hooks = std::make_unique<ScopedModalHooks>(h);
    ASSERT_TRUE(frame.Create(u"Tolmview V2 \u2014 Citt\u00E0", IDR_MAIN));
    toolbar = frame.AddToolBar(IDR_TOOLBAR);
    ASSERT_NE(toolbar, nullptr);
    frame.CreateStatusBar({IDS_CAP});
    auto d = std::make_unique<Doc>();
    auto l = std::make_unique<ListView>();
    auto m = std::make_unique<MapView>();
    doc = d.get();
    list = l.get();
    map = m.get();
    ASSERT_TRUE(frame.CreateSplitter(std::move(d), std::move(l), std::move(m), 250));
    frame.MoveWindow({0, 0, 800, 600});
    frame.InitialUpdateFrame();
    frame.SetActiveView(list);
    pump_until_idle();
  }
  void TearDown() override { hooks.reset(); }

  std::unique_ptr<ScopedModalHooks> hooks;
  std::vector<PopupMenuCall> popups;
  int32_t popup_answer = 0;
  MainFrame frame;
  ToolBar* toolbar = nullptr;
  Doc* doc = nullptr;
  ListView* list = nullptr;
  MapView* map = nullptr;
};

TEST_F(FrameTest, CommandsReachBothViewsTheDocumentAndNobody) {
  EXPECT_TRUE(frame.SendCommand(ID_ZOOM));          // only the map view has it
  EXPECT_TRUE(frame.SendCommand(ID_LIST_REFRESH));  // only the list view has it
  EXPECT_TRUE(frame.SendCommand(ID_DOC_SAVE));      // the document
  EXPECT_FALSE(frame.SendCommand(ID_NOBODY));
  frame.SetActiveView(map);
  EXPECT_TRUE(frame.SendCommand(ID_LIST_REFRESH));
  EXPECT_EQ(map->log, (std::vector<std::string>{"update 0", "zoom"}));
  EXPECT_EQ(list->log, (std::vector<std::string>{"update 0", "refresh", "refresh"}));
  EXPECT_EQ(doc->log, std::vector<std::string>{"doc save"});
}

TEST_F(FrameTest, CommandUiUpdatesEnableCheckAndAutoDisable) {
  Menu* menu = frame.GetMenu();
  ASSERT_NE(menu, nullptr);
  frame.UpdateCommandUI();
  EXPECT_FALSE(toolbar->IsButtonEnabled(ID_PAN));  // its update handler says no
  EXPECT_FALSE(menu->IsEnabled(ID_PAN));
  EXPECT_TRUE(toolbar->IsButtonEnabled(ID_ZOOM));  // a handler exists
  EXPECT_FALSE(menu->IsEnabled(ID_NOBODY));        // no handler anywhere
  EXPECT_TRUE(menu->IsChecked(ID_CHECKED));
  EXPECT_EQ(menu->GetMenuItemText(ID_CHECKED), u"Spuntato");
  map->pan_enabled = true;
  frame.UpdateCommandUI();
  EXPECT_TRUE(toolbar->IsButtonEnabled(ID_PAN));
  platform::ui::user::click_toolbar(*toolbar, ID_PAN);
  EXPECT_EQ(map->log.back(), "pan");
  // A menu item renamed by id.
  EXPECT_TRUE(menu->SetMenuItemText(ID_ZOOM, std::string("Zoom pi\xF9")));
  EXPECT_EQ(menu->GetMenuItemText(ID_ZOOM), u"Zoom pi\u00F9");
}

// The style draws a check box for every checkable item: only those the
// program checks are, whichever way it checks them.
TEST_F(FrameTest, OnlyItemsTheProgramChecksCarryACheck) {
  Menu* menu = frame.GetMenu();
  ASSERT_NE(menu, nullptr);
  frame.UpdateCommandUI();
  auto checkable = [&] {
    std::vector<int32_t> ids;
    std::vector<QAction*> all;
    menu->impl().collect(all);
    for (QAction* a : all)
      if (a->isCheckable()) ids.push_back(action_id(a));
    return ids;
  };
  EXPECT_EQ(checkable(), std::vector<int32_t>{ID_CHECKED}) << "its update handler checks it";
  EXPECT_TRUE(menu->CheckMenuItem(ID_ZOOM, true));
  EXPECT_TRUE(menu->IsChecked(ID_ZOOM));
  EXPECT_EQ(checkable(), (std::vector<int32_t>{ID_ZOOM, ID_CHECKED}));
  EXPECT_TRUE(menu->CheckMenuItem(ID_ZOOM, false));
  EXPECT_FALSE(menu->IsChecked(ID_ZOOM));
  EXPECT_EQ(checkable(), std::vector<int32_t>{ID_CHECKED});
  // Choosing an item toggles nothing; a checked one stays checked.
  menu->impl().find(ID_CHECKED)->trigger();
  menu->impl().find(ID_ZOOM)->trigger();
  EXPECT_TRUE(menu->IsChecked(ID_CHECKED));
  EXPECT_FALSE(menu->IsChecked(ID_ZOOM));
  EXPECT_EQ(checkable(), std::vector<int32_t>{ID_CHECKED});
  // A popup built checked starts with its check.
  MenuDef def;
  def.items = {menu_popup(u"", {menu_item(u"Uno", ID_CTX_A), menu_item(u"Due", ID_CTX_B)})};
  def.items[0].items[1].checked = true;
  Menu ctx;
  ASSERT_TRUE(ctx.LoadMenu(def));
  EXPECT_FALSE(ctx.impl().find(ID_CTX_A)->isCheckable());
  EXPECT_TRUE(ctx.impl().find(ID_CTX_B)->isCheckable());
  EXPECT_TRUE(ctx.IsChecked(ID_CTX_B));
}

TEST_F(FrameTest, ToolbarTakesImagesAndTooltipsFromResources) {
  ASSERT_EQ(toolbar->GetButtonCount(), 4);
  EXPECT_EQ(toolbar->GetItemID(2), 0);
  EXPECT_EQ(toolbar->GetToolTip(ID_ZOOM), u"Zoom");
  EXPECT_EQ(toolbar->GetToolTip(ID_PAN), u"Sposta");
  EXPECT_TRUE(toolbar->HasImage(ID_LIST_REFRESH));
  EXPECT_EQ(frame.GetPaneText(0), u"MAIUSC");
}

TEST_F(FrameTest, UpdateAllViewsSkipsTheSenderAndPassesTheHint) {
  list->log.clear();
  map->log.clear();
  doc->UpdateAllViews(nullptr, 0);
  doc->UpdateAllViews(list, 7);
  EXPECT_EQ(list->log, std::vector<std::string>{"update 0"});
  EXPECT_EQ(map->log, (std::vector<std::string>{"update 0", "update 7 from a view"}));
}

TEST_F(FrameTest, PopupMenuCommandReturnsToItsOwner) {
  Menu ctx;
  ASSERT_TRUE(ctx.LoadMenu(IDR_CONTEXT));
  Menu* sub = ctx.GetSubMenu(0);
  ASSERT_NE(sub, nullptr);
  popup_answer = ID_CTX_B;
  EXPECT_NE(sub->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, 100, 120, map), 0);
  EXPECT_EQ(map->log.back(), "ctx 32791");
  EXPECT_EQ(list->log, std::vector<std::string>{"update 0"});  // the other view saw nothing
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0].owner, map);
  EXPECT_EQ(popups[0].at, (Point{100, 120}));
  ASSERT_EQ(popups[0].items.size(), 2u);
  EXPECT_EQ(popups[0].items[0].text, u"Propriet\u00E0");
  // With TPM_RETURNCMD the id comes back and nobody is called.
  popup_answer = ID_CTX_A;
  EXPECT_EQ(sub->TrackPopupMenu(TPM_RETURNCMD, 0, 0, list), ID_CTX_A);
  EXPECT_EQ(list->log, std::vector<std::string>{"update 0"});
  // Dismissed.
  popup_answer = 0;
  EXPECT_EQ(sub->TrackPopupMenu(0, 0, 0, list), 0);
}

// A view's own toolbar: its buttons go to the view's route (the view, then
// its document), and the frame greys those nobody handles even with its
// automatic menu enabling off, as it does its own toolbars' buttons.
TEST_F(FrameTest, AToolbarInsideAViewRoutesToItAndTheFrameUpdatesIt) {
  frame.SetAutoMenuEnable(false);
  ToolBar* docked = frame.AddToolBar(IDR_OWN_TOOLBAR);
  ASSERT_NE(docked, nullptr);
  ToolBar own;
  EXPECT_FALSE(own.window().IsWindow()) << "no bar yet";
  ASSERT_TRUE(own.Create(list, IDR_OWN_TOOLBAR, [](int32_t id) {
    return u"tip " + std::u16string(1, char16_t(u'0' + id % 10));
  }));
  EXPECT_FALSE(own.Create(list, IDR_OWN_TOOLBAR)) << "it has its window";
  EXPECT_FALSE(ToolBar().Create(list, 999)) << "no such resource";
  EXPECT_FALSE(ToolBar().Create(nullptr, IDR_OWN_TOOLBAR)) << "no parent";
  ASSERT_EQ(own.GetButtonCount(), 5);
  EXPECT_EQ(own.GetToolTip(ID_DOC_SAVE), u"tip 4");
  EXPECT_TRUE(own.HasImage(ID_PAN)) << "the strip's third image";
  EXPECT_FALSE(own.HasImage(ID_NOBODY)) << "beyond the strip";
  const Rect size = own.window().GetClientRect();
  EXPECT_GT(size.Height(), 20);
  EXPECT_GT(size.Width(), 4 * 20);
  own.window().MoveWindow({0, 40, 200, 40 + size.Height()});
  EXPECT_EQ(own.window().GetClientRect(), (Rect{0, 0, 200, size.Height()}));
  EXPECT_TRUE(own.window().IsWindowVisible());

  frame.UpdateCommandUI();
  EXPECT_TRUE(own.IsButtonEnabled(ID_LIST_REFRESH));
  EXPECT_TRUE(own.IsButtonEnabled(ID_DOC_SAVE));
  EXPECT_FALSE(own.IsButtonEnabled(ID_PAN)) << "its update handler says no";
  EXPECT_FALSE(own.IsButtonEnabled(ID_NOBODY)) << "no handler anywhere";
  EXPECT_FALSE(docked->IsButtonEnabled(ID_NOBODY));
  EXPECT_TRUE(docked->IsButtonEnabled(ID_DOC_SAVE));

  list->log.clear();
  platform::ui::user::click_toolbar(own, ID_LIST_REFRESH);
  platform::ui::user::click_toolbar(own, ID_DOC_SAVE);
  EXPECT_EQ(list->log, std::vector<std::string>{"refresh"});
  EXPECT_EQ(doc->log, std::vector<std::string>{"doc save"});
  own.window().ShowWindow(false);
  EXPECT_FALSE(own.window().IsWindowVisible());
}

TEST_F(FrameTest, KeyReleasesReachTheFrameUnlessAWindowTakesThem) {
  sim_key_up(frame, VK_F1 + 1);
  sim_key_up(frame, 'Q');
  sim_key_up(*map, 'W');  // a view takes its keys
  EXPECT_EQ(frame.keys_up, (std::vector<int>{VK_F1 + 1, 'Q'}));
}

TEST_F(FrameTest, ATabStripOfItsOwnNotifiesItsParentOfTheUsersChoice) {
  TabCtrl tabs;
  ASSERT_TRUE(tabs.Create(list, IDC_TABS, {0, 0, 100, 20}, TCS_BOTTOM));
  EXPECT_FALSE(tabs.Create(list, IDC_TABS, {0, 0, 100, 20}));
  EXPECT_FALSE(TabCtrl().Create(nullptr, IDC_TABS, {0, 0, 100, 20}));
  for (int i = 0; i < 4; ++i) tabs.InsertItem(i, std::u16string(1, char16_t(u'A' + i)));
  EXPECT_EQ(tabs.GetClientRect(), (Rect{0, 0, 100, 20}));
  EXPECT_EQ(tabs.GetDlgCtrlID(), IDC_TABS);
  list->log.clear();
  tabs.SetCurSel(1);
  EXPECT_TRUE(list->log.empty()) << "the program's own choice tells nobody";
  platform::ui::user::choose(tabs, 2);
  platform::ui::user::choose(tabs, 2);
  EXPECT_EQ(list->log, std::vector<std::string>{"tab 32803"});
  EXPECT_EQ(tabs.GetCurSel(), 2);
}

TEST_F(FrameTest, MapViewPaintsThroughTheDrawingLayer) {
  QImage shot = map->impl().widget->grab().toImage();
  ASSERT_FALSE(shot.isNull());
  EXPECT_EQ(shot.pixelColor(10, 10), QColor(255, 0, 0));
  EXPECT_NE(shot.pixelColor(30, 30), QColor(255, 0, 0));
}

}  // namespace

namespace {

using namespace platform::ui;

// A program keeps its toolbar pointer and may read it back (to save the
// button states) after the frame's window is gone.
TEST_F(FrameTest, ToolbarAndCommandsAfterTheWindowIsDestroyedAreHarmless) {
  frame.DestroyWindow();
  EXPECT_FALSE(frame.IsWindow());
  EXPECT_EQ(toolbar->GetButtonCount(), 4);
  EXPECT_FALSE(toolbar->IsButtonEnabled(ID_ZOOM));
  EXPECT_FALSE(toolbar->IsButtonChecked(ID_ZOOM));
  EXPECT_EQ(toolbar->GetToolTip(ID_ZOOM), u"");
  EXPECT_FALSE(toolbar->HasImage(ID_ZOOM));
  frame.UpdateCommandUI();
  EXPECT_TRUE(frame.SendCommand(ID_DOC_SAVE));  // the document still takes commands
}

}  // namespace

namespace {

using namespace platform::ui;

// A view's own bar: along its top, its commands and updates through the
// view (then its document), never through the frame's other pane.
TEST_F(FrameTest, AViewsOwnToolbarRoutesThroughTheView) {
  ToolBar own;
  ASSERT_TRUE(own.Create(map, IDR_TOOLBAR));
  own.LayoutInParent();
  EXPECT_FALSE(own.Create(map, IDR_TOOLBAR)) << "one bar per object";
  ToolBar missing;
  EXPECT_FALSE(missing.Create(map, 9999));
  ASSERT_EQ(own.GetButtonCount(), 4);
  EXPECT_TRUE(own.HasImage(ID_ZOOM));
  const Rect r = own.GetWindowRect();
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.Width(), map->GetClientRect().Width()) << "across the view";
  EXPECT_GE(r.Height(), 20);
  EXPECT_EQ(own.GetClientRect(), (Rect{0, 0, r.Width(), r.Height()}));

  map->pan_enabled = false;
  own.UpdateCommandUI();
  EXPECT_FALSE(own.IsButtonEnabled(ID_PAN));
  EXPECT_TRUE(own.IsButtonEnabled(ID_LIST_REFRESH)) << "no update handler: left as it was";
  map->log.clear();
  list->log.clear();
  platform::ui::user::click_toolbar(own, ID_ZOOM);
  platform::ui::user::click_toolbar(own, ID_LIST_REFRESH);  // the list view's command: not for this bar
  EXPECT_EQ(map->log, std::vector<std::string>{"zoom"});
  EXPECT_TRUE(list->log.empty());
  own.SetToolTip(ID_PAN, u"Sposta la mappa");
  EXPECT_EQ(own.GetToolTip(ID_PAN), u"Sposta la mappa");
  own.MoveWindow({0, 0, 100, 30});
  EXPECT_EQ(own.GetWindowRect(), (Rect{0, 0, 100, 30}));
}

}  // namespace

namespace uitest {
namespace {

// The menu bar by mouse: an item reaches its handler, a greyed one (no
// handler anywhere, or its update handler says no) does nothing.
TEST_F(FrameTest, MenuItemsChosenWithTheMouse) {
  ASSERT_TRUE(frame.IsWindowVisible());
  struct Case {
    const char16_t* item;
    std::vector<std::string> map_log, list_log, doc_log;
  } cases[] = {
      {u"Zoom", {"zoom"}, {}, {}},
      {u"Aggiorna elenco", {}, {"refresh"}, {}},
      {u"Salva", {}, {}, {"doc save"}},
      {u"Sposta", {}, {}, {}},   // its update handler greys it
      {u"Nessuno", {}, {}, {}},  // nobody handles it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::utf16_to_utf8(c.item));
    map->log.clear();
    list->log.clear();
    doc->log.clear();
    EXPECT_TRUE(platform::ui::user::choose_menu(frame, {u"Mappa", c.item}));
    pump_until_idle();
    EXPECT_EQ(map->log, c.map_log);
    EXPECT_EQ(list->log, c.list_log);
    EXPECT_EQ(doc->log, c.doc_log);
  }
}

}  // namespace
}  // namespace uitest
