// The tool window's geometry commands: the vertex tools and cleanings of
// client/editing/soil_cleaning.h and the imports of
// client/editing/soil_import.h, with the import buttons' popup menus.
#include "client/editing/edit_tools.h"
#include "client/editing/soil_cleaning.h"
#include "client/editing/soil_import.h"
#include "client/tolmview_app.h"
#include "client/tolmview_doc.h"
#include "platform/ui/menu.h"
#include "platform/ui/shell.h"

namespace velmo {

namespace ui = platform::ui;

void CEditTools::OnVertexEdit() { velmo::OnVertexEdit(this, theApp().message_catalogue); }
void CEditTools::OnVertexSnap() { velmo::OnVertexSnap(this, theApp().message_catalogue); }
void CEditTools::OnCleanParticelle() { velmo::OnCleanParticelle(this, theApp().message_catalogue); }
void CEditTools::OnCleanSuolo() {
  if (m_pDoc) velmo::OnCleanSuolo(*m_pDoc);
}

void CEditTools::OnImportMenu(int32_t button) {
  const int32_t menu = button == 32850 ? IDR_MENU_IMPORT_SUOLO : IDR_MENU_IMPORT_OVERLAY;
  std::vector<ui::MenuItemDef> items;
  for (const import_row& r : ImportRows())
    if (r.menu == menu) items.push_back(ui::menu_item(r.caption, r.id));
  ui::MenuDef def;
  def.items.push_back(ui::menu_popup(u"", std::move(items)));
  ui::Menu bar;
  if (!bar.LoadMenu(def) || !bar.GetSubMenu(0)) return;
  const ui::Point at = ui::GetCursorPos();
  const int32_t chosen = bar.GetSubMenu(0)->TrackPopupMenu(
      ui::TPM_LEFTALIGN | ui::TPM_RIGHTBUTTON | ui::TPM_RETURNCMD, at.x, at.y, this);
  if (chosen != 0) OnImportCommand(chosen);
}

void CEditTools::OnImportCommand(int32_t id) {
  if (!m_pDoc) return;
  soil_import(*m_pDoc, this, [this] { UpdateSelectionInfo(); }).RunImportCommand(id);
}

}  // namespace velmo
