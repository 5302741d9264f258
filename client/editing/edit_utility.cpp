#include "client/editing/edit_utility.h"

#include "mapctl/map_control.h"
#include "platform/ui/resources.h"

namespace velmo {

namespace ui = platform::ui;

void register_edit_utility() {
  ui::DialogTemplate t;
  t.caption = u"Edit attivo";
  // Wide enough that the title bar shows the caption whole.
  t.min_width = 200;
  t.controls = {ui::ctl(ui::ControlKind::Button, IDC_UNDO_VERTEX, u"Undo vertice").at(0, 0)};
  ui::resources::add_dialog(IDD_EDIT_UTILITY, std::move(t));
}

CEditUtility::CEditUtility() : Dialog(IDD_EDIT_UTILITY) {}

CEditUtility::~CEditUtility() = default;

void CEditUtility::OnUndoVertex() {
  if (map != nullptr) map->remove_last_drawn_point();
}

// clang-format off
VELMO_BEGIN_MESSAGE_MAP(CEditUtility, Dialog)
  on_bn_clicked(IDC_UNDO_VERTEX, &CEditUtility::OnUndoVertex),
VELMO_END_MESSAGE_MAP()
// clang-format on

}  // namespace velmo
