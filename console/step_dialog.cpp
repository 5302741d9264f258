#include "console/step_dialog.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "console/console_resources.h"
#include "console/repository/command_catalogue.h"
#include "core/files.h"
#include "core/text_utils.h"
#include "platform/base/fs.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"
#include "platform/ui/shell.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

constexpr std::string_view kKey1 = "software";
constexpr std::string_view kKey2 = "velmo";
constexpr std::string_view kKey3 = "TOLMConsolle";

// P% of `part` over `whole`, the division first, rounded up, at most 100.
std::string percent_text(int32_t part, int32_t whole) {
  const double p = std::min(100.0, std::ceil(double(part) / double(whole) * 100.0));
  return int_to_string(int32_t(p)) + "% \t" + int_to_string(part) + "/" + int_to_string(whole);
}

}  // namespace

// clang-format off
VELMO_BEGIN_MESSAGE_MAP(CTrnCommand, Dialog)
  on_bn_clicked(IDC_GO, &CTrnCommand::OnGo),
  on_bn_clicked(IDC_PICK_FOLDER, &CTrnCommand::OnPickFolder),
  on_bn_clicked(IDC_PICK_FILE, &CTrnCommand::OnPickFile),
  on_bn_clicked(IDC_PICK_LOG, &CTrnCommand::OnPickLog),
  on_bn_clicked(IDC_OPEN_FOLDER, &CTrnCommand::OnOpenFolder),
  on_bn_clicked(IDC_OPEN_FILE, &CTrnCommand::OnOpenFile),
  on_bn_clicked(IDC_OPEN_LOG, &CTrnCommand::OnOpenLog),
  on_notify(ui::NM_RCLICK, IDC_MESSAGE_AREA, &CTrnCommand::OnMessageMenu),
  on_notify(ui::NM_RCLICK, IDC_RESULT_AREA, &CTrnCommand::OnResultMenu),
VELMO_END_MESSAGE_MAP()
    // clang-format on

    CTrnCommand::CTrnCommand(console_state& state, ui::Wnd* parent)
    : Dialog(IDD_TRNCOMMAND, parent), state_(state), context_(state.view) {}

CTrnCommand::~CTrnCommand() {
  if (initialised_) settings_.save(kKey1, kKey2, kKey3);
}

void CTrnCommand::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  ui::DDX_Control(dx, IDC_CHOICES, choices_);
}

bool CTrnCommand::OnInitDialog() {
  Dialog::OnInitDialog();
  settings_.load(registry_root::current_user, kKey1, kKey2, kKey3);
  initialised_ = true;

  for (auto [label, id] :
       {std::pair{&step_label_, IDC_STEP_LABEL}, std::pair{&progress_label_, IDC_PROGRESS_LABEL},
        std::pair{&folder_label_, IDC_FOLDER_LABEL}, std::pair{&file_label_, IDC_FILE_LABEL},
        std::pair{&log_label_, IDC_LOG_LABEL}})
    label->SubclassDlgItem(id, this);
  for (int32_t id : {IDC_MESSAGE_AREA, IDC_RESULT_AREA}) {
    ui::Edit* area = Item<ui::Edit>(id);
    area->SetColours(area_text_, area_back_);
    area->SetContextMenuNotify(true);
  }
  for (CLabel* label : {&step_label_, &folder_label_, &file_label_, &log_label_})
    label->SetBold(true);

  if (context_.prepare) context_.prepare(context_.plugin, context_.fid, 0);
  step_count_ = context_.steps ? context_.steps(context_.plugin, context_.fid) : 0;
  ShowStep(0, step_count_);

  command_index_ = -1;
  for (size_t i = 0; i < state_.commands.size(); ++i)
    if (state_.commands[i]->function == state_.function) command_index_ = int32_t(i);
  if (const catalogue_command* c = RunningCommand()) {
    for (size_t i = 0; i < c->requirements.size(); ++i) {
      const std::string& type = c->requirements[i].type;
      if (type == "logfile") log_requirement_ = int32_t(i);
      if (type == "file") file_requirement_ = int32_t(i);
      if (type == "path") path_requirement_ = int32_t(i);
    }
  }
  ShowProgress(0, 0);
  CheckDlgButton(IDC_MUST_EXIST, 1);
  choices_.SetColumnHeader(u"Cod, 80; Descrizione, 300");
  SetWindowText(state_.caption);

  for (int32_t area : {3, 4, 5}) SetAreaText(area, u"", 0);
  SetAreaText(3, settings_.get_wstring("folder", u"", kGlobalSection), 0);
  SetAreaText(4, settings_.get_wstring("file", u"", kGlobalSection), 0);
  SetAreaText(5, settings_.get_wstring("logfile", u"", kGlobalSection), 0);
  return true;
}

const catalogue_command* CTrnCommand::RunningCommand() const {
  return command_index_ >= 0 && size_t(command_index_) < state_.commands.size()
             ? state_.commands[size_t(command_index_)]
             : nullptr;
}

void CTrnCommand::ShowParameter(CLabel& label, const std::u16string& value, int32_t requirement) {
  const catalogue_command* c = RunningCommand();
  if (value.empty() && c && requirement >= 0 && size_t(requirement) < c->requirements.size())
    label.SetCaption(c->requirements[size_t(requirement)].description);
  else label.SetCaption(value);
}

void CTrnCommand::SetAreaText(int32_t area, std::u16string_view text, int32_t number) {
  switch (area) {
    case 0:
    case 1: {
      ui::Edit* edit = Item<ui::Edit>(area == 0 ? IDC_MESSAGE_AREA : IDC_RESULT_AREA);
      std::u16string& last = area == 0 ? last_message_ : last_result_;
      if (text.empty()) {
        last.clear();
        if (edit) edit->SetWindowText(std::u16string());
      } else {
        last = std::u16string(text) + u"\r\n";
        if (edit) {
          edit->SetSel(-1, -1);
          edit->ReplaceSel(last);
        }
      }
      break;
    }
    case 2:
      input_ = text;
      SetDlgItemText(IDC_INPUT, input_);
      break;
    case 3:
      folder_ = text;
      ShowParameter(folder_label_, folder_, path_requirement_);
      break;
    case 4:
      file_ = text;
      ShowParameter(file_label_, file_, file_requirement_);
      break;
    case 5:
      log_file_ = text;
      ShowParameter(log_label_, log_file_, log_requirement_);
      break;
    case 6:
      ShowProgress(number, 0);
      break;
    case 7:
      ShowProgress(progress_total_, number);
      break;
    case 8:
    case 9:
    case 10:
      if (text.empty()) choices_.DeleteAllItems();
      break;
    default:
      break;
  }
}

std::u16string CTrnCommand::AreaText(int32_t area) {
  const int row = area >= 8 && area <= 10 ? choices_.GetNextSelectedItem(-1) : -1;
  switch (area) {
    case 0:
      return last_message_;
    case 1:
      return last_result_;
    case 2:
      input_ = GetDlgItemTextW(IDC_INPUT);
      return input_;
    case 3:
      return folder_;
    case 4:
      return file_;
    case 5:
      return log_file_;
    case 8:
      return row < 0 ? u"" : int_to_wstring(int32_t(choices_.GetItemData(row)));
    case 9:
    case 10:
      return row < 0 ? u"" : choices_.GetItemTextW(row, area - 9);
    default:
      return {};
  }
}

void CTrnCommand::GetAreaText(int32_t area, char16_t* buffer, int32_t size) {
  if (!buffer || size <= 0) return;
  const std::u16string text = AreaText(area);
  const size_t n = std::min(text.size(), size_t(size - 1));
  std::copy_n(text.begin(), n, buffer);
  buffer[n] = 0;
}

int32_t CTrnCommand::AddChoice(int32_t code, std::u16string_view description,
                               std::u16string_view code_text) {
  const std::u16string first(code_text), second(description);
  const int row = choices_.InsertItem(kReportAppend, first, std::vector<std::u16string>{second});
  if (row < 0) return 0;
  return choices_.SetItemData(row, uint64_t(uint32_t(code))) ? 1 : 0;
}

void CTrnCommand::ShowStep(int32_t step, int32_t count) {
  step_count_ = count;
  shown_step_ = step + 1;
  step_label_.SetCaption(count != 0 ? percent_text(shown_step_, count) : std::string());
}

void CTrnCommand::ShowProgress(int32_t total, int32_t done) {
  progress_total_ = total;
  progress_done_ = done;
  progress_label_.SetCaption(total != 0 ? percent_text(done, total) : std::string("-"));
}

void CTrnCommand::OnGo() {
  struct check {
    int32_t requirement;
    const std::u16string& value;
    const char16_t* message;
  };
  const check checks[] = {
      {log_requirement_, log_file_, u"Devi impostare un file di log"},
      {file_requirement_, file_, u"Devi impostare un file di input"},
      {path_requirement_, folder_, u"Devi impostare una cartella"},
  };
  for (const check& c : checks)
    if (c.requirement >= 0 && c.value.empty()) {
      ui::MessageBox(this, c.message, u"Requisite not found", ui::MB_ICONEXCLAMATION | ui::MB_OK);
      return;
    }
  ui::WaitCursor wait;
  if (!context_.dostep || !context_.status || !context_.prepare) return;
  context_.dostep(context_.plugin, context_.fid, current_step_);
  if (context_.status(context_.plugin, context_.fid, current_step_) != 0) return;
  ShowProgress(0, 0);
  ++current_step_;
  ShowStep(current_step_, step_count_);
  context_.prepare(context_.plugin, context_.fid, current_step_);
  GotoDlgCtrl(IDC_INPUT);
}

void CTrnCommand::OnPickFolder() {
  std::u16string chosen;
  if (auto folder = ui::ChooseFolder(this, u"Seleziona percorso cartella locale...", folder_)) {
    chosen = *folder;
    platform::set_current_folder(to_narrow(chosen));
  }
  SetAreaText(3, chosen, 0);
}

void CTrnCommand::PickFile(std::u16string& value, int32_t area) {
  ui::FileDialogOptions options;
  options.initial = value;
  options.must_exist = IsDlgButtonChecked(IDC_MUST_EXIST) != 0;
  if (auto chosen = ui::ChooseOpenFile(this, options)) SetAreaText(area, *chosen, 0);
}

void CTrnCommand::OnPickFile() { PickFile(file_, 4); }
void CTrnCommand::OnPickLog() { PickFile(log_file_, 5); }

void CTrnCommand::OnOpenFolder() {
  if (!folder_.empty()) ui::OpenUrl(folder_);
}
void CTrnCommand::OnOpenFile() {
  if (!file_.empty()) ui::OpenUrl(file_);
}
void CTrnCommand::OnOpenLog() {
  if (!log_file_.empty()) ui::OpenUrl(log_file_);
}

void CTrnCommand::OnOK() { OnBnClickedOk(); }

void CTrnCommand::OnBnClickedOk() {
  settings_.set_wstring("folder", folder_, kGlobalSection);
  settings_.set_wstring("file", file_, kGlobalSection);
  settings_.set_wstring("logfile", log_file_, kGlobalSection);
  EndDialog(ui::IDOK);
}

void CTrnCommand::OnMessageMenu(ui::Notify& n) {
  ui::Menu menu;
  if (!menu.LoadMenu(IDR_AREA_MENUS) || !menu.GetSubMenu(1)) return;
  OnAreaMenuCommand(
      menu.GetSubMenu(1)->TrackPopupMenu(ui::TPM_RETURNCMD, n.point.x, n.point.y, this));
}

void CTrnCommand::OnResultMenu(ui::Notify& n) {
  ui::Menu menu;
  if (!menu.LoadMenu(IDR_AREA_MENUS) || !menu.GetSubMenu(0)) return;
  OnAreaMenuCommand(
      menu.GetSubMenu(0)->TrackPopupMenu(ui::TPM_RETURNCMD, n.point.x, n.point.y, this));
}

void CTrnCommand::OnAreaMenuCommand(int32_t id) {
  switch (id) {
    case ID_OUTPUT_SALVASUFILE:
      SaveAreaToFile(last_result_);
      break;
    case ID_MESSAGGIO_SALVASUFILE:
      SaveAreaToFile(last_message_);
      break;
    case ID_OUTPUT_SALVAINCLIPBOARD:
      ui::SetClipboardText(to_narrow(last_result_));
      break;
    case ID_MESSAGGIO_SALVAINCLIPBOARD:
      ui::SetClipboardText(to_narrow(last_message_));
      break;
    default:
      break;
  }
}

void CTrnCommand::SaveAreaToFile(const std::u16string& line) {
  ui::FileDialogOptions options;
  options.overwrite_prompt = false;  // asked below: append or replace
  const auto chosen = ui::ChooseSaveFile(this, options);
  if (!chosen || chosen->empty()) return;
  const std::string path = to_narrow(*chosen);
  bool append = false;
  if (file_exists(path))
    append =
        ui::MessageBox(this, u"Il file indicato esiste già, vuoi appendere in coda al file?",
                       u"File already exists", ui::MB_YESNO | ui::MB_ICONQUESTION) == ui::IDYES;
  std::ofstream out(path, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
  out << to_narrow(line);
  out.close();
  if (!out)
    ui::MessageBox(this, u"Impossibile scrivere il file " + *chosen, u"Salva su file",
                   ui::MB_ICONEXCLAMATION | ui::MB_OK);
}

}  // namespace velmo
