#include "registry/searches.h"

#include "core/bin_store.h"
#include "mapctl/map_layer.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/shell.h"
#include "registry/control_helpers.h"
#include "registry/peoplebook_resources.h"
#include "registry/profile_context.h"
#include "registry/small_windows.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

constexpr ui::Colour kWhite{255, 255, 255};
constexpr ui::Colour kSearchMask{0xA6, 0xCA, 0xF0};  // COLORREF 0xF0CAA6

void put_filter(bin_store& params, const std::string& text) {
  params.put_string(text);
  params.put_int(text.empty() ? 1 : 0);
}

}  // namespace

postal_search::postal_search(profile_context& context, ui::Wnd* parent, shape s)
    : Dialog(s.template_id, parent), context_(context), shape_(std::move(s)) {}

void postal_search::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  ui::DDX_Control(dx, ui::IDOK, ok_);
  ui::DDX_Control(dx, ui::IDCANCEL, cancel_);
  ui::DDX_Control(dx, shape_.search_button, search_);
  ui::DDX_Control(dx, shape_.list, list_);
  ui::DDX_Control(dx, shape_.status, status_);
}

bool postal_search::OnInitDialog() {
  Dialog::OnInitDialog();
  SetIcon(IDR_PEOPLEBOOK);
  ok_.SetBitmap(IDB_CONFERMA, kWhite);
  cancel_.SetBitmap(IDB_ANNULLA, kWhite);
  search_.SetBitmap(IDB_CERCA, kSearchMask);
  list_.SetColumnHeader(shape_.layout);
  status_.SetCaption(std::string());
  return true;
}

std::string postal_search::Field(int32_t id) const {
  const ui::Wnd* w = GetDlgItem(id);
  return w ? read_field_text(*w, false) : std::string();
}

void postal_search::OnCerca() {
  if (FiltersGiven()) RunSearch();
}

void postal_search::RunSearch() {
  ui::WaitCursor wait_cursor;
  FinestraAttesa wait;
  wait.CreateWait();
  wait.SetMessage("Caricamento dati in corso...");
  wait.UpdateWindow();
  bin_store params(1);
  FillParams(params);
  params.finish();
  map_layer* reply = context_.query_service(shape_.service, &params);
  if (reply) {
    list_.DeleteAllItems();
    list_.SetRedraw(false);
    for (reply->first(); !reply->eof(); reply->next()) {
      std::vector<std::string> further;
      for (size_t f = 1; f < shape_.fields.size(); ++f)
        further.push_back(reply->get_text(shape_.fields[f]));
      list_.InsertItem(list_.GetItemCount(), reply->get_text(shape_.fields[0]), further);
    }
    list_.SetRedraw(true);
    const int rows = list_.GetItemCount();
    status_.SetCaption(rows > 0 ? "Records trovati: " + std::to_string(rows)
                                : std::string("Nessun record trovato!!!"));
  }
  wait.DestroyWindow();
}

void postal_search::OnOK() {
  std::vector<int> rows;
  if (list_.GetSelectedItems(rows) == 0) {
    context_.show_message("no_item_selected", ui::MB_ICONWARNING);
    return;
  }
  TakeRow(rows.front());
  Dialog::OnOK();
}

void postal_search::OnCancel() { Dialog::OnCancel(); }

// ---------------------------------------------------------------- comune

// clang-format off
VELMO_BEGIN_MESSAGE_MAP(RicercaComune, Dialog)
  ui::on_command(IDC_COMUNE_CERCA, &RicercaComune::OnCerca),
  ui::on_notify(ui::NM_DBLCLK, IDC_COMUNE_LISTA, &RicercaComune::OnOK),
VELMO_END_MESSAGE_MAP()
    // clang-format on

    RicercaComune::RicercaComune(profile_context& context, ui::Wnd* parent)
    : postal_search(context, parent,
                    {IDD_RICERCA_COMUNE,
                     IDC_COMUNE_CERCA,
                     IDC_COMUNE_LISTA,
                     IDC_COMUNE_STATO,
                     u"Codice,0;Comuni,150;Prov.,60",
                     "elenco_comuni",
                     {"CODCOMU", "DENOCOMU", "PROV"}}) {}

bool RicercaComune::OnInitDialog() {
  postal_search::OnInitDialog();
  if (auto* province = Item<ui::Edit>(IDC_COMUNE_PROV)) province->SetLimitText(2);
  if (ui::Wnd* name = GetDlgItem(IDC_COMUNE_NOME)) set_field_text(*name, comune);
  if (!comune.empty()) Search();
  comune.clear();  // holds only a result from now on
  return true;
}

bool RicercaComune::FiltersGiven() {
  const std::string province = Field(IDC_COMUNE_PROV);
  const std::string name = Field(IDC_COMUNE_NOME);
  if ((province.empty() && name.empty()) || (name.empty() && province.size() != 2)) {
    context_.show_message("valorizza_almeno1param", ui::MB_ICONWARNING);
    return false;
  }
  return true;
}

void RicercaComune::FillParams(bin_store& params) {
  put_filter(params, Field(IDC_COMUNE_PROV));
  put_filter(params, Field(IDC_COMUNE_NOME));
}

void RicercaComune::TakeRow(int row) {
  comune = list_.GetItemTextA(row, 0) + " " + list_.GetItemTextA(row, 1) + " " +
           list_.GetItemTextA(row, 2);
}

// ---------------------------------------------------------------- CAP

// clang-format off
VELMO_BEGIN_MESSAGE_MAP(RicercaCAP, Dialog)
  ui::on_command(IDC_CAP_CERCA, &RicercaCAP::OnCerca),
  ui::on_notify(ui::NM_DBLCLK, IDC_CAP_LISTA, &RicercaCAP::OnOK),
VELMO_END_MESSAGE_MAP()
    // clang-format on

    RicercaCAP::RicercaCAP(profile_context& context, ui::Wnd* parent)
    : postal_search(context, parent,
                    {IDD_RICERCA_CAP,
                     IDC_CAP_CERCA,
                     IDC_CAP_LISTA,
                     IDC_CAP_STATO,
                     u"CAP,50;Indirizzo,200",
                     "elenco_cap",
                     {"CAP", "INDIRIZZO"}}) {}

bool RicercaCAP::OnInitDialog() {
  postal_search::OnInitDialog();
  if (ui::Wnd* text = GetDlgItem(IDC_CAP_TESTO)) set_field_text(*text, filtro);
  if (!filtro.empty()) Search();
  return true;
}

bool RicercaCAP::FiltersGiven() {
  if (Field(IDC_CAP_TESTO).size() >= 2) return true;
  context_.show_message("valorizzaPrimiCaratteriIndirizzo", ui::MB_ICONWARNING);
  return false;
}

void RicercaCAP::FillParams(bin_store& params) { params.put_string(Field(IDC_CAP_TESTO)); }

void RicercaCAP::TakeRow(int row) { cap = list_.GetItemTextA(row, 0); }

// ---------------------------------------------------------------- streets

// clang-format off
VELMO_BEGIN_MESSAGE_MAP(RicercaVIE, Dialog)
  ui::on_command(IDC_VIE_CERCA, &RicercaVIE::OnCerca),
  ui::on_notify(ui::NM_DBLCLK, IDC_VIE_LISTA, &RicercaVIE::OnOK),
VELMO_END_MESSAGE_MAP()
    // clang-format on

    RicercaVIE::RicercaVIE(profile_context& context, ui::Wnd* parent)
    : postal_search(context, parent,
                    {IDD_RICERCA_VIE,
                     IDC_VIE_CERCA,
                     IDC_VIE_LISTA,
                     IDC_VIE_STATO,
                     u"Comune,100;Prov.,40;Tipo,50;Indirizzo,150",
                     "elenco_vie",
                     {"DENOCOMU", "PROV", "PREFISSO", "INDIRIZZO"}}) {}

bool RicercaVIE::OnInitDialog() {
  postal_search::OnInitDialog();
  if (auto* types = Item<ui::ComboBox>(IDC_VIE_TIPO)) {
    if (map_layer* reply = context_.query_service("get_tipi_vie", nullptr))
      for (reply->first(); !reply->eof(); reply->next())
        types->AddString(reply->get_text("PREFISSO"));
    types->SetCurSel(-1);
  }
  if (ui::Wnd* name = GetDlgItem(IDC_VIE_COMUNE)) set_field_text(*name, comune);
  if (!comune.empty()) Search();
  return true;
}

bool RicercaVIE::FiltersGiven() {
  if (Field(IDC_VIE_COMUNE).size() >= 2 || Field(IDC_VIE_VIA).size() >= 2) return true;
  context_.show_message("valorizzaComuOppureIndirizzo", ui::MB_ICONWARNING);
  return false;
}

void RicercaVIE::FillParams(bin_store& params) {
  put_filter(params, Field(IDC_VIE_COMUNE));
  const auto* types = Item<ui::ComboBox>(IDC_VIE_TIPO);
  put_filter(params, types ? combo_selection_text(*types) : std::string());
  put_filter(params, Field(IDC_VIE_VIA));
}

void RicercaVIE::TakeRow(int row) {
  tipo_via = list_.GetItemTextA(row, 2);
  via = list_.GetItemTextA(row, 3);
}

}  // namespace velmo
