#include "client/dialogs/scegli_entita.h"

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "client/dialogs/choice_template.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/types.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

constexpr int kImage = 16;

// The four kinds' images, 16 x 16 each: town hall, map sheet, parcel,
// person. '.' is the transparent key.
constexpr std::string_view kImages[4][kImage] = {
    {"................", ".......kk.......", ".....kkrrkk.....", "...kkrrrrrrkk...",
     ".kkrrrrrrrrrrkk.", ".kkkkkkkkkkkkkk.", "..kyykyykyykyyk.", "..kyykyykyykyyk.",
     "..kyykyykyykyyk.", "..kyykyykyykyyk.", "..kyykyykyykyyk.", "..kyykyykyykyyk.",
     ".kkkkkkkkkkkkkk.", "kkkkkkkkkkkkkkkk", "................", "................"},
    {"................", "..kkkkkkkkk.....", "..kwwwwwwwkk....", "..kwwwwwwwklk...",
     "..kwwwwwwwkkkk..", "..kwbbbbbwwwwk..", "..kwwwwwwwwwwk..", "..kwbbbbbbbbwk..",
     "..kwwwwwwwwwwk..", "..kwbbbbbbbbwk..", "..kwwwwwwwwwwk..", "..kwbbbbbbwwwk..",
     "..kwwwwwwwwwwk..", "..kkkkkkkkkkkk..", "................", "................"},
    {"................", "................", "....kkkk........", "...kggggkkkk....",
     "..kggggggggkk...", "..kgggggggggk...", ".kggggggggggk...", ".kgggggggggggk..",
     ".kgggggggggggk..", "..kggggggggggk..", "..kgggggggggk...", "...kggggggggk...",
     "...kkkggggggk...", "......kkkkkk....", "................", "................"},
    {"................", "......kkkk......", ".....kssssk.....", "....kssssssk....",
     "....kssssssk....", "....kssssssk....", ".....kssssk.....", "......kkkk......",
     "....kkbbbbkk....", "...kbbbbbbbbk...", "..kbbbbbbbbbbk..", "..kbbbbbbbbbbk..",
     "..kbbbbbbbbbbk..", "..kkkkkkkkkkkk..", "................", "................"},
};

constexpr pixel_colour kPalette[] = {
    {'k', {40, 40, 40}},   {'w', {255, 255, 255}}, {'r', {190, 40, 30}},   {'y', {230, 200, 120}},
    {'b', {60, 100, 200}}, {'g', {70, 160, 60}},   {'l', {200, 200, 200}}, {'s', {240, 200, 160}},
};

void register_kind_images() {
  static std::once_flag once;
  std::call_once(once, [] {
    std::vector<std::string> rows(kImage);
    for (const auto& image : kImages)
      for (int y = 0; y < kImage; ++y) rows[y] += image[y];
    const std::vector<std::string_view> views(rows.begin(), rows.end());
    add_pixel_bitmap(IDB_SCEGLI_ENTITA, views, kPalette);
  });
}

struct kind_row {
  const char16_t* tipo;
  const char16_t* descrizione;
};

constexpr kind_row kRows[] = {
    {u"1", u"Comune"}, {u"2", u"Foglio"}, {u"3", u"Particella"}, {u"4", u"Soggetto"}};

}  // namespace

CScegliEntita::CScegliEntita(ui::Wnd* parent)
    : Dialog(register_choice_template(IDD_SCEGLI_ENTITA, u"Aggiungi entit\u00E0",
                                      {ui::ctl(ui::ControlKind::Static, ui::IDC_STATIC,
                                               u"Elenco entit\u00E0 supportate:"),
                                       ui::ctl(ui::ControlKind::ListView, IDC_SCEGLI_ENTITA_LIST,
                                               u"", ui::LVS_SINGLESEL | ui::LVS_SHOWSELALWAYS)
                                           .size(200, 110)}),
             parent) {
  register_kind_images();
}

void CScegliEntita::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  ui::DDX_Control(dx, IDC_SCEGLI_ENTITA_LIST, list);
}

bool CScegliEntita::OnInitDialog() {
  Dialog::OnInitDialog();
  list.SetImageListFromBitmap(IDB_SCEGLI_ENTITA);
  list.SetColumnHeader(u"Tipo, 60; Descrizione, 80");
  int image = 0;
  for (const kind_row& r : kRows) {
    const int row = list.InsertItem(kReportAppend, r.tipo, {r.descrizione});
    list.SetItemImage(row, 0, image++);
  }
  if (list.GetSelectionMark() < 0) list.SelectItem(0);
  return true;
}

void CScegliEntita::OnOK() {
  const int row = list.GetSelectionMark();
  if (row < 0 || row >= list.GetItemCount()) return;
  kind = row + 1;
  EndDialog(ui::IDOK);
}

}  // namespace velmo
