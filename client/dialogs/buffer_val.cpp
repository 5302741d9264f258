#include "client/dialogs/buffer_val.h"

#include <sstream>
#include <string>

#include "client/dialogs/choice_template.h"
#include "core/settings_store.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/types.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

constexpr std::string_view kKey = "buff_val_cm";
constexpr std::string_view kSection = "USER";
constexpr int32_t kLimit = 10000;

}  // namespace

CBufferVal::CBufferVal(settings_store& settings, ui::Wnd* parent)
    : Dialog(register_choice_template(
                 IDD_BUFFER_VAL, u"Buffer suolo",
                 {ui::ctl(ui::ControlKind::Static, ui::IDC_STATIC, u"Immetti valore buffer (cm)"),
                  ui::ctl(ui::ControlKind::Edit, IDC_BUFFER_VAL).size(120)}),
             parent),
      settings_(settings) {
  std::string text = settings_.get(kKey, kSection, "");
  if (text.empty()) text = "150";
  // As a text stream reads it: 0 unless the text starts with a number.
  std::istringstream in(text);
  int32_t value = 0;
  if (!(in >> value)) value = 0;
  m_nBufferCm = value;
}

CBufferVal::~CBufferVal() = default;

void CBufferVal::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  ui::DDX_Text(dx, IDC_BUFFER_VAL, m_nBufferCm);
  ui::DDV_MinMaxInt(dx, m_nBufferCm, -kLimit, kLimit);
}

void CBufferVal::OnOK() {
  if (!UpdateData(true)) return;
  if (m_nBufferCm < 1) return;
  settings_.set(kKey, std::to_string(m_nBufferCm), kSection);
  EndDialog(ui::IDOK);
}

// clang-format off
VELMO_BEGIN_MESSAGE_MAP(CBufferVal, Dialog)
  on_command(ui::IDOK, &CBufferVal::OnOK),
VELMO_END_MESSAGE_MAP()
// clang-format on

}  // namespace velmo
