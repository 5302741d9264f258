// The templates and pictures of the person editor, the association, the
// user card and the postal searches.
#include <cstdint>
#include <vector>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/brush.h"
#include "platform/gfx/codec.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/pen.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/resources.h"
#include "platform/ui/types.h"
#include "registry/peoplebook_resources.h"

namespace velmo {

namespace gfx = platform::gfx;
namespace ui = platform::ui;

namespace {

using ui::ControlKind;
using ui::ctl;

// Group boxes, named only for placing controls inside them.
enum : int32_t {
  kGroupMain = 900,
  kGroupBirth,
  kGroupResidence,
  kGroupDomicile,
  kGroupOther,
  kGroupFilters,
};

constexpr uint32_t kImageButton = ui::BS_OWNERDRAW;
constexpr uint32_t kReadOnly = ui::ES_READONLY;
constexpr uint32_t kList = ui::LVS_SINGLESEL | ui::LVS_SHOWSELALWAYS;

std::vector<uint8_t> png_of(const gfx::Bitmap& b) {
  std::vector<uint8_t> png;
  gfx::encode_image(b, "image/png", &png);
  return png;
}

// A 16 x 16 picture on the mask colour `key`, drawn by `draw`.
template <class F>
std::vector<uint8_t> picture(gfx::Color key, F draw,
                             gfx::PixelFormat format = gfx::PixelFormat::kRgb32) {
  gfx::Bitmap b(16, 16, format);
  gfx::Graphics g(b);
  g.clear(key);
  draw(g);
  return png_of(b);
}

const gfx::Color kKey(255, 255, 255);

void tick(gfx::Graphics& g) {
  const gfx::Pen pen(gfx::Color(30, 140, 40), 3);
  g.draw_line(pen, 2, 8, 6, 13);
  g.draw_line(pen, 6, 13, 14, 3);
}

void cross(gfx::Graphics& g) {
  const gfx::Pen pen(gfx::Color(200, 30, 30), 3);
  g.draw_line(pen, 3, 3, 13, 13);
  g.draw_line(pen, 13, 3, 3, 13);
}

void lens(gfx::Graphics& g) {
  g.draw_ellipse(gfx::Pen(gfx::Color(40, 60, 120), 2), {2, 2, 9, 9});
  g.draw_line(gfx::Pen(gfx::Color(40, 60, 120), 3), 10, 10, 14, 14);
}

void globe(gfx::Graphics& g) {
  g.fill_ellipse(gfx::SolidBrush(gfx::Color(60, 130, 210)), {1, 1, 14, 14});
  g.draw_line(gfx::Pen(gfx::Color(250, 250, 250)), 1, 8, 15, 8);
  g.draw_ellipse(gfx::Pen(gfx::Color(250, 250, 250)), {5, 1, 6, 14});
}

void arrow(gfx::Graphics& g) {
  g.fill_rectangle(gfx::SolidBrush(gfx::Color(40, 90, 190)), 1, 6, 9, 4);
  const gfx::PointF head[] = {{9, 2}, {15, 8}, {9, 14}};
  g.fill_polygon(gfx::SolidBrush(gfx::Color(40, 90, 190)), head);
}

void eraser(gfx::Graphics& g) {
  g.fill_rectangle(gfx::SolidBrush(gfx::Color(230, 120, 140)), 2, 5, 12, 7);
  g.draw_rectangle(gfx::Pen(gfx::Color(120, 60, 70)), 2, 5, 12, 7);
}

void download(gfx::Graphics& g) {
  g.fill_rectangle(gfx::SolidBrush(gfx::Color(30, 140, 40)), 6, 1, 4, 7);
  const gfx::PointF head[] = {{2, 8}, {14, 8}, {8, 14}};
  g.fill_polygon(gfx::SolidBrush(gfx::Color(30, 140, 40)), head);
  g.draw_line(gfx::Pen(gfx::Color(90, 90, 90)), 1, 15, 15, 15);
}

void reload(gfx::Graphics& g) {
  g.draw_ellipse(gfx::Pen(gfx::Color(40, 90, 190), 2), {2, 2, 12, 12});
  const gfx::PointF head[] = {{10, 0}, {15, 3}, {10, 6}};
  g.fill_polygon(gfx::SolidBrush(gfx::Color(40, 90, 190)), head);
}

ui::ControlDef label(const char16_t* text) {
  return ctl(ControlKind::Static, ui::IDC_STATIC, text);
}
ui::ControlDef edit(int32_t id, uint32_t style = 0) {
  return ctl(ControlKind::Edit, id, u"", style);
}
ui::ControlDef image_button(int32_t id, const char16_t* text = u"") {
  return ctl(ControlKind::Button, id, text, kImageButton);
}

ui::DialogTemplate search_comune() {
  ui::DialogTemplate t;
  t.caption = u"Ricerca Comune";
  t.controls = {
      label(u"Sigla Provincia").at(0, 0),
      edit(IDC_COMUNE_PROV).at(0, 1),
      label(u"Deno. Comune").at(1, 0),
      edit(IDC_COMUNE_NOME).at(1, 1),
      image_button(IDC_COMUNE_CERCA, u"Cerca").at(1, 2),
      ctl(ControlKind::ListView, IDC_COMUNE_LISTA, u"", kList).at(2, 0).span(1, 3).size(300, 200),
      ctl(ControlKind::Static, IDC_COMUNE_STATO, u"").at(3, 0).span(1, 3),
      image_button(ui::IDOK, u"Conferma").at(4, 1),
      image_button(ui::IDCANCEL, u"Annulla").at(4, 2),
  };
  return t;
}

ui::DialogTemplate search_cap() {
  ui::DialogTemplate t;
  t.caption = u"Ricerca CAP";
  t.controls = {
      label(u"Indirizzo").at(0, 0),
      edit(IDC_CAP_TESTO).at(0, 1),
      image_button(IDC_CAP_CERCA, u"Cerca").at(0, 2),
      ctl(ControlKind::ListView, IDC_CAP_LISTA, u"", kList).at(1, 0).span(1, 3).size(300, 200),
      ctl(ControlKind::Static, IDC_CAP_STATO, u"").at(2, 0).span(1, 3),
      image_button(ui::IDOK, u"Conferma").at(3, 1),
      image_button(ui::IDCANCEL, u"Annulla").at(3, 2),
  };
  return t;
}

ui::DialogTemplate search_vie() {
  ui::DialogTemplate t;
  t.caption = u"Ricerca Indirizzo";
  t.controls = {
      label(u"Deno. Comune").at(0, 0),
      edit(IDC_VIE_COMUNE).at(0, 1),
      label(u"Tipo indirizzo").at(1, 0),
      ctl(ControlKind::ComboBox, IDC_VIE_TIPO, u"", ui::CBS_DROPDOWN).at(1, 1),
      label(u"Indirizzo").at(2, 0),
      edit(IDC_VIE_VIA).at(2, 1),
      image_button(IDC_VIE_CERCA, u"Cerca").at(2, 2),
      edit(IDC_VIE_NASCOSTO, kReadOnly | ui::WS_HIDDEN).at(3, 0),
      ctl(ControlKind::ListView, IDC_VIE_LISTA, u"", kList).at(4, 0).span(1, 3).size(360, 200),
      ctl(ControlKind::Static, IDC_VIE_STATO, u"").at(5, 0).span(1, 3),
      image_button(ui::IDOK, u"Conferma").at(6, 1),
      image_button(ui::IDCANCEL, u"Annulla").at(6, 2),
  };
  return t;
}

ui::DialogTemplate association() {
  ui::DialogTemplate t;
  t.caption = u"Associa soggetto anagrafico";
  t.controls = {
      ctl(ControlKind::GroupBox, kGroupFilters, u"Filtri di ricerca dei soggetti")
          .at(0, 0)
          .span(1, 4),
      label(u"Cognome").in(kGroupFilters).at(0, 0),
      edit(IDC_ASSOCIA_COGNOME).in(kGroupFilters).at(0, 1),
      label(u"Nome").in(kGroupFilters).at(0, 2),
      edit(IDC_ASSOCIA_NOME).in(kGroupFilters).at(0, 3),
      ctl(ControlKind::Button, IDC_RICARICA, u"Ricarica").in(kGroupFilters).at(0, 4),
      ctl(ControlKind::ListView, IDC_ASSOCIA_LISTA, u"", kList).at(1, 0).span(1, 4).size(660, 260),
      ctl(ControlKind::Static, IDC_ASSOCIA_STATO, u"", ui::SS_CENTER).at(2, 0).span(1, 4),
      ctl(ControlKind::Button, ui::IDOK, u"Conferma").at(3, 2),
      ctl(ControlKind::Button, ui::IDCANCEL, u"Annulla").at(3, 3),
  };
  return t;
}

ui::DialogTemplate user_card() {
  ui::DialogTemplate t;
  t.caption = u"Scheda utente";
  constexpr uint32_t kDigits = ui::ES_NUMBER;
  // Wide enough for a whole address (web site, image url).
  constexpr int32_t kCardEditWidth = 320;
  t.controls = {
      label(u"e-mail").at(0, 0),
      edit(IDC_EMAIL).at(0, 1).size(kCardEditWidth),
      label(u"cellulare").at(1, 0),
      edit(IDC_CELLULARE, kDigits).at(1, 1).size(kCardEditWidth),
      label(u"tel. casa").at(2, 0),
      edit(IDC_TEL_CASA, kDigits).at(2, 1).size(kCardEditWidth),
      label(u"tel. ufficio").at(3, 0),
      edit(IDC_TEL_UFFICIO, kDigits).at(3, 1).size(kCardEditWidth),
      label(u"fax").at(4, 0),
      edit(IDC_FAX, kDigits).at(4, 1).size(kCardEditWidth),
      label(u"sito web").at(5, 0),
      edit(IDC_SITOWEB).at(5, 1).size(kCardEditWidth),
      image_button(IDC_SCHEDA_SITO_BTN).at(5, 2),
      label(u"contatto msn").at(6, 0),
      edit(IDC_SCHEDA_MSN).at(6, 1).size(kCardEditWidth),
      label(u"contatto skype").at(7, 0),
      edit(IDC_SCHEDA_SKYPE).at(7, 1).size(kCardEditWidth),
      label(u"url immagine personale").at(8, 0),
      edit(IDC_SCHEDA_URL).at(8, 1).size(kCardEditWidth),
      image_button(IDC_SCHEDA_APRI_BTN).at(8, 2),
      image_button(IDC_SCHEDA_SCARICA_BTN).at(8, 3),
      ctl(ControlKind::Button, ui::IDOK, u"Conferma").at(9, 1),
      ctl(ControlKind::Button, ui::IDCANCEL, u"Annulla").at(9, 2).span(1, 2),
  };
  return t;
}

// A place group: name, province and hidden code, the search, the clear
// button, the postal code and its search.
void add_place(std::vector<ui::ControlDef>& c, int32_t group, int32_t name, int32_t province,
               int32_t code, int32_t search, int32_t clear, int32_t cap, int32_t cap_search) {
  c.push_back(label(u"Comune").in(group).at(0, 0));
  c.push_back(edit(name, kReadOnly).in(group).at(0, 1).size(160));
  c.push_back(edit(province, kReadOnly).in(group).at(0, 2).size(30));
  c.push_back(edit(code, kReadOnly | ui::WS_HIDDEN).in(group).at(0, 6));
  c.push_back(ctl(ControlKind::Button, search, u"...").in(group).at(0, 3));
  c.push_back(image_button(clear).in(group).at(0, 4));
  c.push_back(label(u"CAP").in(group).at(1, 0));
  c.push_back(edit(cap, ui::ES_NUMBER).in(group).at(1, 1));
  c.push_back(ctl(ControlKind::Button, cap_search, u"...").in(group).at(1, 3));
}

void add_street(std::vector<ui::ControlDef>& c, int32_t group, int32_t type, int32_t street,
                int32_t street_search, int32_t number) {
  c.push_back(label(u"Indirizzo").in(group).at(2, 0));
  c.push_back(edit(type).in(group).at(2, 1).size(60));
  c.push_back(edit(street).in(group).at(2, 2));
  c.push_back(ctl(ControlKind::Button, street_search, u"...").in(group).at(2, 3));
  c.push_back(label(u"Num. civico").in(group).at(3, 0));
  c.push_back(edit(number).in(group).at(3, 1));
}

ui::DialogTemplate person_editor() {
  ui::DialogTemplate t;
  t.caption = u"Soggetto anagrafico";
  std::vector<ui::ControlDef>& c = t.controls;
  c = {
      ctl(ControlKind::GroupBox, kGroupMain, u"Dati anagrafici principali").at(0, 0),
      label(u"Cognome").in(kGroupMain).at(0, 0),
      edit(IDC_PERS_COGNOME).in(kGroupMain).at(0, 1),
      label(u"Nome").in(kGroupMain).at(1, 0),
      edit(IDC_PERS_NOME).in(kGroupMain).at(1, 1),
      label(u"Cod.fiscale").in(kGroupMain).at(2, 0),
      edit(IDC_PERS_CF).in(kGroupMain).at(2, 1),
      label(u"Sesso").in(kGroupMain).at(3, 0),
      ctl(ControlKind::ComboBox, IDC_PERS_SESSO, u"", ui::CBS_DROPDOWNLIST).in(kGroupMain).at(3, 1),
      ctl(ControlKind::GroupBox, kGroupBirth, u"Luogo e data di nascita").at(0, 1),
      ctl(ControlKind::GroupBox, kGroupResidence, u"Residenza").at(1, 0),
      ctl(ControlKind::GroupBox, kGroupDomicile, u"Domicilio").at(1, 1),
      ctl(ControlKind::GroupBox, kGroupOther, u"Altri dati").at(2, 0).span(1, 2),
  };
  add_place(c, kGroupBirth, IDC_NASC_COMUNE, IDC_NASC_PROV, IDC_NASC_CODICE, IDC_NASC_CERCA,
            IDC_NASC_CANCELLA, IDC_NASC_CAP, IDC_NASC_CERCA_CAP);
  c.push_back(label(u"Data").in(kGroupBirth).at(2, 0));
  c.push_back(ctl(ControlKind::DatePicker, IDC_PERS_DATA).in(kGroupBirth).at(2, 1));
  add_place(c, kGroupResidence, IDC_RES_COMUNE, IDC_RES_PROV, IDC_RES_CODICE, IDC_RES_CERCA,
            IDC_RES_CANCELLA, IDC_RES_CAP, IDC_RES_CERCA_CAP);
  c.push_back(image_button(IDC_COPIA_RESIDENZA, u"-->").in(kGroupResidence).at(1, 4));
  add_street(c, kGroupResidence, IDC_RES_TIPOVIA, IDC_RES_VIA, IDC_RES_CERCA_VIA, IDC_RES_NCIV);
  add_place(c, kGroupDomicile, IDC_DOM_COMUNE, IDC_DOM_PROV, IDC_DOM_CODICE, IDC_DOM_CERCA,
            IDC_DOM_CANCELLA, IDC_DOM_CAP, IDC_DOM_CERCA_CAP);
  add_street(c, kGroupDomicile, IDC_DOM_TIPOVIA, IDC_DOM_VIA, IDC_DOM_CERCA_VIA, IDC_DOM_NCIV);
  const uint32_t digits = ui::ES_NUMBER;
  const std::vector<ui::ControlDef> other = {
      label(u"e-mail").at(0, 0),
      edit(IDC_EMAIL).at(0, 1),
      label(u"cellulare").at(0, 2),
      edit(IDC_CELLULARE, digits).at(0, 3),
      label(u"tel. casa").at(1, 0),
      edit(IDC_TEL_CASA, digits).at(1, 1),
      label(u"tel. ufficio").at(1, 2),
      edit(IDC_TEL_UFFICIO, digits).at(1, 3),
      label(u"fax").at(2, 0),
      edit(IDC_FAX, digits).at(2, 1),
      label(u"sito web").at(2, 2),
      edit(IDC_SITOWEB).at(2, 3),
      image_button(IDC_PERS_SITO_BTN).at(2, 4),
      label(u"contatto msn").at(3, 0),
      edit(IDC_PERS_MSN).at(3, 1),
      label(u"contatto skype").at(3, 2),
      edit(IDC_PERS_SKYPE).at(3, 3),
      label(u"url immagine").at(4, 0),
      edit(IDC_PERS_URL).at(4, 1).span(1, 3),
      image_button(IDC_PERS_APRI_BTN).at(4, 4),
      image_button(IDC_PERS_SCARICA_BTN).at(4, 5),
  };
  for (const ui::ControlDef& d : other) c.push_back(d.in(kGroupOther));
  c.push_back(ctl(ControlKind::Button, ui::IDOK, u"Conferma").at(3, 0));
  c.push_back(ctl(ControlKind::Button, ui::IDCANCEL, u"Annulla").at(3, 1));
  return t;
}

}  // namespace

void register_editor_resources() {
  ui::resources::add_dialog(IDD_RICERCA_COMUNE, search_comune());
  ui::resources::add_dialog(IDD_RICERCA_CAP, search_cap());
  ui::resources::add_dialog(IDD_RICERCA_VIE, search_vie());
  ui::resources::add_dialog(IDD_ASSOCIA_SOGGETTO, association());
  ui::resources::add_dialog(IDD_SCHEDA_UTENTE, user_card());
  ui::resources::add_dialog(IDD_ADD_EDIT_SOGGETTO, person_editor());
  ui::resources::add_bitmap(IDB_CONFERMA, picture(kKey, tick));
  ui::resources::add_bitmap(IDB_ANNULLA, picture(kKey, cross));
  // The search's picture stands on its own mask colour, RGB(166, 202, 240).
  ui::resources::add_bitmap(IDB_CERCA, picture(gfx::Color(166, 202, 240), lens));
  ui::resources::add_bitmap(IDB_SITO, picture(kKey, globe));
  ui::resources::add_bitmap(IDB_WEB, picture(kKey, globe));
  ui::resources::add_bitmap(IDB_COPIA, picture(kKey, arrow));
  ui::resources::add_bitmap(IDB_CANCELLA, picture(kKey, eraser));
  ui::resources::add_bitmap(IDB_SCARICA, picture(kKey, download));
  ui::resources::add_icon(IDI_CONFERMA,
                          picture(gfx::Color(0, 0, 0, 0), tick, gfx::PixelFormat::kArgb32));
  ui::resources::add_icon(IDI_ANNULLA,
                          picture(gfx::Color(0, 0, 0, 0), cross, gfx::PixelFormat::kArgb32));
  ui::resources::add_icon(IDI_RICARICA,
                          picture(gfx::Color(0, 0, 0, 0), reload, gfx::PixelFormat::kArgb32));
}

}  // namespace velmo
