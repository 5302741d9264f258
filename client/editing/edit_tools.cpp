#include "client/editing/edit_tools.h"

#include <array>
#include <cmath>
#include <string_view>
#include <variant>

#include "client/controls/tc_image_list.h"
#include "client/tolmview_app.h"
#include "client/tolmview_doc.h"
#include "client/views/gis_view.h"
#include "core/geometry_measures.h"
#include "core/text_utils.h"
#include "mapctl/map_control.h"
#include "platform/base/codepage.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resources.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

constexpr int kTabParticelle = 0, kTabSuolo = 1, kTabOverlay = 2, kTabPiante = 3;
constexpr const char16_t* kTabTexts[] = {u"Particelle", u"Suolo", u"Overlay", u"Piante"};
constexpr std::u16string_view kNotDefined = u"N.D.";
const std::u16string kMixed = u"+";
const ui::Colour kLabelGround{76, 76, 76};
const ui::Colour kLabelInk{255, 255, 255};

// Dialog units of the window's font at 96 dpi, as pixels.
ui::Rect dlu(int x, int y, int w, int h) {
  auto px = [](int v) { return v * 3 / 2; };
  auto py = [](int v) { return v * 13 / 8; };
  return {px(x), py(y), px(x + w), py(y + h)};
}

// The tab strip and the tabs' toolbars, with room for the four tab texts
// in a larger font than the tests' (dialog units do not follow the font).
constexpr int kStripWidth = 210;

struct placed {
  int32_t id;
  int x, y, w, h;
};
// Every control but the tab strip, where the window places it.
constexpr placed kPlaces[] = {
    {ui::IDC_STATIC, 3, 36, 62, 10},        {IDC_CURRENT_LAYER, 66, 36, 84, 10},
    {IDC_LBL_CLEAR, 158, 36, 42, 10},       {IDC_SEL_COUNT_CAPTION, 234, 9, 54, 8},
    {IDC_SEL_COUNT, 292, 6, 48, 12},        {IDC_LBL_SET_LAYER, 344, 7, 14, 11},
    {IDC_SEL_CODE_CAPTION, 234, 23, 54, 8}, {IDC_SEL_CODE, 292, 20, 48, 12},
    {IDC_LBL_CODICE, 344, 21, 14, 11},      {IDC_SEL_MEASURE_CAPTION, 216, 37, 74, 8},
    {IDC_SEL_MEASURE, 292, 34, 48, 12},     {IDC_SEL_SECOND_CAPTION, 284, 50, 56, 8},
    {IDC_SEL_SECOND, 239, 61, 101, 12},     {IDC_LBL_DETTAGLIO, 344, 62, 14, 11},
    {IDC_TOOLS_LINE, 212, 5, 1, 70},
};
// Hidden by every tab change; the tab shows its own again.
constexpr int32_t kSummaryControls[] = {
    IDC_SEL_COUNT_CAPTION, IDC_SEL_CODE_CAPTION, IDC_SEL_MEASURE_CAPTION, IDC_SEL_SECOND_CAPTION,
    IDC_SEL_COUNT,         IDC_SEL_CODE,         IDC_SEL_MEASURE,         IDC_SEL_SECOND,
    IDC_LBL_CODICE,        IDC_LBL_DETTAGLIO,    IDC_LBL_SET_LAYER};

// The commands of the window's map that have a handler here.
constexpr int32_t kPolyFromLineStart = 32935, kPolyFromLineStop = 32936;

}  // namespace

CEditTools::CEditTools(CGISView* view, CTolmviewV2Doc* doc, int32_t& view_cursor)
    : Dialog(IDD_EDIT_TOOLS, view), m_pView(view), m_pDoc(doc), m_pViewCursor(&view_cursor) {}

CEditTools::~CEditTools() {
  if (m_pDoc && m_pDoc->edit_utility) m_pDoc->edit_utility.reset();
}

void CEditTools::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  ui::DDX_Control(dx, IDC_LBL_CODICE, m_lblCodice);
  ui::DDX_Control(dx, IDC_LBL_SET_LAYER, m_lblSetLayer);
  ui::DDX_Control(dx, IDC_LBL_DETTAGLIO, m_lblDettaglio);
  ui::DDX_Control(dx, IDC_LBL_CLEAR, m_lblClear);
}

ui::ToolBar& CEditTools::toolbar(int tab) {
  switch (tab) {
    case kTabSuolo:
      return m_tbSuolo;
    case kTabOverlay:
      return m_tbOverlay;
    case kTabPiante:
      return m_tbPiante;
    default:
      return m_tbParticelle;
  }
}

void CEditTools::place_controls() {
  for (const placed& p : kPlaces)
    if (ui::Wnd* w = GetDlgItem(p.id)) w->MoveWindow(dlu(p.x, p.y, p.w, p.h));
}

bool CEditTools::OnInitDialog() {
  Dialog::OnInitDialog();
  place_controls();
  m_tabCtrl.Create(this, IDC_EDIT_TABS, dlu(0, 19, kStripWidth, 14));
  struct bar {
    int32_t id, normal, hot;
  };
  constexpr bar kBars[] = {{IDR_TB_PARTICELLE, 169, 170},
                           {IDR_TB_SUOLO, 174, 175},
                           {IDR_TB_OVERLAY, 188, 189},
                           {IDR_TB_PIANTE, 207, 208}};
  for (int tab = 0; tab < 4; ++tab)
    if (!toolbar(tab).Create(this, kBars[tab].id, &OnToolTipText)) return true;
  for (int tab = 0; tab < 4; ++tab) {
    SetToolBarImageList(toolbar(tab), TB_SETIMAGELIST, kBars[tab].normal);
    SetToolBarImageList(toolbar(tab), TB_SETHOTIMAGELIST, kBars[tab].hot);
    if (tab != kTabParticelle) toolbar(tab).window().ShowWindow(false);
  }
  bars_ready_ = true;
  for (int i = 0; i < 4; ++i) m_tabCtrl.InsertItem(i, std::u16string(kTabTexts[i]));
  m_tabCtrl.SetCurSel(kTabSuolo);
  m_tabCtrl.Invalidate();
  // As wide as the tab strip: a bar across the whole window would take
  // the clicks meant for the selection summary's top row.
  for (int tab = 0; tab < 4; ++tab) {
    const ui::Rect bar = toolbar(tab).GetWindowRect();
    toolbar(tab).MoveWindow({0, 0, dlu(0, 0, kStripWidth, 0).right, bar.Height()});
  }

  struct tip {
    CLabel& label;
    const char16_t* text;
  };
  const tip tips[] = {{m_lblCodice, u"Seleziona codice"},
                      {m_lblSetLayer, u"Imposta come layer selezionato"},
                      {m_lblDettaglio, u"Seleziona codice dettaglio"},
                      {m_lblClear, u"Pulisci la selezione"}};
  for (const tip& t : tips) {
    t.label.SetToolTip(t.text);
    t.label.ModifyStyle(0, ui::WS_BORDER);
    t.label.SetBackground(kLabelGround).SetForeground(kLabelInk);
    t.label.SetBold(&t.label != &m_lblClear);
  }
  SetDlgItemText(IDC_CURRENT_LAYER, m_pDoc ? m_pDoc->current_layer_description : u"Nessuno");
  OnSelchangeTab(nullptr);
  return true;
}

void CEditTools::OnSelchangeTab(int64_t* result) {
  for (int tab = 0; tab < 4; ++tab) toolbar(tab).window().ShowWindow(false);
  for (int32_t id : kSummaryControls)
    if (ui::Wnd* w = GetDlgItem(id)) w->ShowWindow(false);
  const int selected = m_tabCtrl.GetCurSel();
  m_nTab = selected >= kTabSuolo && selected <= kTabPiante ? selected : kTabParticelle;
  toolbar(m_nTab).window().ShowWindow(true);
  if (m_nTab == kTabSuolo || m_nTab == kTabOverlay) {
    SetDlgItemText(IDC_SEL_MEASURE_CAPTION, std::u16string(u"Superficie (Mq)"));
    SetDlgItemText(IDC_SEL_SECOND_CAPTION,
                   std::u16string(m_nTab == kTabSuolo ? u"Stato colt." : u"Cod. dett."));
  } else if (m_nTab == kTabPiante) {
    SetDlgItemText(IDC_SEL_MEASURE_CAPTION, std::u16string(u"Num. Piante"));
  }
  if (m_nTab != kTabParticelle) {
    for (int32_t id :
         {IDC_SEL_COUNT_CAPTION, IDC_SEL_CODE_CAPTION, IDC_SEL_MEASURE_CAPTION, IDC_SEL_COUNT,
          IDC_SEL_CODE, IDC_SEL_MEASURE, IDC_LBL_CODICE, IDC_LBL_SET_LAYER})
      if (ui::Wnd* w = GetDlgItem(id)) w->ShowWindow(true);
    if (m_nTab != kTabPiante)
      for (int32_t id : {IDC_LBL_DETTAGLIO, IDC_SEL_SECOND_CAPTION, IDC_SEL_SECOND})
        if (ui::Wnd* w = GetDlgItem(id)) w->ShowWindow(true);
  }
  for (int tab = 0; tab < 4; ++tab) toolbar(tab).window().Invalidate();
  if (result) *result = 0;
  OnSetCurrentLayer();
}

std::string CEditTools::tab_layer(int tab) const {
  if (!m_pDoc) return "";
  switch (tab) {
    case kTabSuolo:
      return "tolmsuolo";
    case kTabPiante:
      return "tolmpiante";
    case kTabOverlay: {
      const int32_t at = m_pDoc->current_overlay;
      if (at < 0 || size_t(at) >= m_pDoc->overlay_entities.size() ||
          !m_pDoc->overlay_entities[size_t(at)])
        return "";
      return m_pDoc->overlay_entities[size_t(at)]->GetLayerName();
    }
    default:
      return "";
  }
}

void CEditTools::OnSetCurrentLayer() {
  CTolmviewV2Doc* doc = m_pDoc;
  if (!doc) return;
  entitaBase* entity = nullptr;
  std::string layer;
  switch (m_nTab) {
    case kTabParticelle:
      entity = doc->parcel_entity;
      layer = "tolmpart";
      break;
    case kTabSuolo:
      entity = doc->soil_entity;
      layer = "tolmsuolo";
      break;
    case kTabPiante:
      entity = doc->plant_entity;
      layer = "tolmpiante";
      break;
    default: {
      const int32_t at = doc->current_overlay;
      if (at >= 0 && size_t(at) < doc->overlay_entities.size())
        entity = doc->overlay_entities[size_t(at)];
      if (!entity) {
        const settings_store& c = theApp().message_catalogue;
        ui::MessageBox(
            this,
            c.get_wstring("scelgi_overlay", u"Selezionare un layer di tipo overlay", "error_edit"),
            c.get_wstring("lbl_error", u"Attenzione", "GLOBAL"),
            ui::MB_ICONEXCLAMATION | ui::MB_OK);
        return;
      }
      layer = entity->GetLayerName();
    }
  }
  if (!entity || !doc->CheckLayerLoaded(entity_number_of(*doc, entity))) return;
  doc->NotifyViews(layer);
}

void CEditTools::ShowPickLayer(const std::u16string& description) {
  if (IsWindow()) SetDlgItemText(IDC_CURRENT_LAYER, description);
}

void CEditTools::RunCommand(int32_t command_id) {
  ui::CmdMsg m;
  m.id = command_id;
  OnCmdMsg(m);
}

void CEditTools::OnUpdateUnbound(ui::CmdUI& ui) { ui.Enable(false); }

void CEditTools::OnKeyUp(int vk, uint32_t repeat) {
  if (m_pDoc) m_pDoc->OnShortcutKey(vk);
  Dialog::OnKeyUp(vk, repeat);
}

void CEditTools::UpdateSelectionInfo() {
  if (!m_pDoc || m_nTab == kTabParticelle) return;
  const std::string layer = tab_layer(m_nTab);
  if (layer.empty()) return;
  map_control& map = m_pDoc->map;
  const char* code_field = m_nTab == kTabOverlay ? "codice" : "cod_varieta";
  const char* second_field = m_nTab == kTabOverlay ? "codice_dettaglio" : "stato_colt";
  selection_summary s;
  map_layer* picked = map.find_layer(layer + "_picked");
  if (picked) {
    map.current_layer = picked;
    auto keep = [](std::u16string& kept, const std::u16string& value, bool first) {
      if (first) kept = value;
      else if (kept != kMixed && compare_nocase_w(kept, value) != 0) kept = kMixed;
    };
    for (picked->first(); !picked->eof(); picked->next()) {
      const geometry_value* g = picked->current_geometry();
      if (const polygon* p = g ? std::get_if<polygon>(g) : nullptr) s.total += polygon_area(*p);
      else if (const vertex_list* v = g ? std::get_if<vertex_list>(g) : nullptr)
        s.total += v->count();
      else if (g && std::holds_alternative<geo_point>(*g)) s.total += 1;
      keep(s.code, picked->get_wtext(code_field), s.count == 0);
      keep(s.second, picked->get_wtext(second_field), s.count == 0);
      ++s.count;
    }
  }
  SetDlgItemInt(IDC_SEL_COUNT, s.count);
  SetDlgItemText(IDC_SEL_CODE, s.code);
  SetDlgItemText(IDC_SEL_MEASURE, std::to_string(static_cast<int64_t>(s.total + 0.5)));
  std::u16string second = s.second.empty() ? std::u16string(kNotDefined) : s.second;
  if (m_nTab == kTabSuolo && s.second != kMixed) {
    second = kNotDefined;
    map_layer* decode = map.find_layer("cod_stato_suolo");
    if (decode && decode->seek_key(platform::utf16_to_cp1252(s.second)))
      second = decode->get_wtext("descrizione");
  }
  SetDlgItemText(IDC_SEL_SECOND, second);
}

std::vector<ui::MapEntry> edit_tools_entries();

const ui::MessageMap* CEditTools::message_map() {
  static const ui::MessageMap map(Dialog::message_map(), edit_tools_entries());
  return &map;
}

}  // namespace velmo
