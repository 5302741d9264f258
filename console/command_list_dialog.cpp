#include "console/command_list_dialog.h"

#include "console/console_resources.h"
#include "console/host_services.h"
#include "console/login_dialog.h"
#include "console/repository/server_repository.h"
#include "console/step_dialog.h"
#include "core/files.h"
#include "platform/base/fs.h"
#include "platform/base/module.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"

namespace velmo {

namespace ui = platform::ui;

// clang-format off
VELMO_BEGIN_MESSAGE_MAP(Coperation, Dialog)
  on_cbn_selchange(IDC_GROUPS, &Coperation::OnGroupChanged),
  on_lbn_selchange(IDC_COMMANDS, &Coperation::OnCommandChanged),
  on_bn_clicked(IDC_ESEGUI, &Coperation::OnBnClickedEsegui),
VELMO_END_MESSAGE_MAP()
    // clang-format on

    Coperation::Coperation(session_table& sessions, console_state& state, std::string plugin_folder,
                           ui::Wnd* parent)
    : Dialog(IDD_OPERATION, parent),
      sessions_(sessions),
      state_(state),
      plugin_folder_(plugin_folder.empty() ? platform::program_folder() : std::move(plugin_folder)),
      store_(repository_folder()) {}

void Coperation::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  ui::DDX_Text(dx, IDC_GROUP_TEXT, group_text_);
  ui::DDX_Text(dx, IDC_COMMAND_TEXT, command_text_);
}

command_catalogue& Coperation::catalogue() { return store_.catalogue(state_.application); }

bool Coperation::OnInitDialog() {
  Dialog::OnInitDialog();
  SetIcon(IDR_MAINFRAME);
  // The list is not shown yet: owned by it, the login would be centred on
  // its unplaced window at the screen's corner, so it goes on the screen.
  CtolmconsolleDlg login(sessions_, state_, nullptr);
  login_result_ = login.DoModal();
  if (login_result_ != ui::IDOK) {
    OnCancel();
    return true;
  }
  store_.read(state_.application);
  ui::ComboBox* groups = Item<ui::ComboBox>(IDC_GROUPS);
  const command_catalogue& c = catalogue();
  for (size_t i = 0; i < c.groups.size(); ++i)
    groups->SetItemData(groups->AddString(c.groups[i].description), int64_t(i));
  if (!c.groups.empty()) {
    groups->SetCurSel(0);
    OnGroupChanged();
  }
  return true;
}

void Coperation::OnGroupChanged() {
  selected_command_ = -1;
  command_text_.clear();
  ui::ListBox* list = Item<ui::ListBox>(IDC_COMMANDS);
  list->ResetContent();
  ui::ComboBox* groups = Item<ui::ComboBox>(IDC_GROUPS);
  const int chosen = groups->GetCurSel();
  const command_catalogue& c = catalogue();
  if (chosen >= 0) {
    const int64_t index = groups->GetItemData(chosen);
    if (index >= 0 && size_t(index) < c.groups.size()) {
      selected_group_ = int32_t(index);
      const catalogue_group& g = c.groups[size_t(index)];
      group_text_ = g.description;
      state_.commands.clear();
      for (size_t k = 0; k < g.commands.size(); ++k) {
        const catalogue_command& command = c.commands[g.commands[k]];
        state_.commands.push_back(&command);
        list->SetItemData(list->AddString(command.description), int64_t(k));
      }
    }
  }
  UpdateData(false);
}

void Coperation::OnCommandChanged() {
  ui::ListBox* list = Item<ui::ListBox>(IDC_COMMANDS);
  const int chosen = list->GetCurSel();
  selected_command_ = chosen < 0 ? -1 : int32_t(list->GetItemData(chosen));
  const command_catalogue& c = catalogue();
  command_text_.clear();
  if (selected_group_ >= 0 && size_t(selected_group_) < c.groups.size()) {
    const catalogue_group& g = c.groups[size_t(selected_group_)];
    if (selected_command_ >= 0 && size_t(selected_command_) < g.commands.size())
      command_text_ = c.commands[g.commands[size_t(selected_command_)]].description;
  }
  UpdateData(false);
}

void Coperation::OnBnClickedEsegui() {
  const command_catalogue& c = catalogue();
  if (selected_group_ < 0 || size_t(selected_group_) >= c.groups.size()) return;
  const catalogue_group& g = c.groups[size_t(selected_group_)];
  if (selected_command_ < 0 || size_t(selected_command_) >= g.commands.size()) return;
  const catalogue_command& command = c.commands[g.commands[size_t(selected_command_)]];
  if (command.client < 0 || size_t(command.client) >= c.clients.size()) return;
  Run(command, c.clients[size_t(command.client)]);
}

void Coperation::Run(const catalogue_command& command, const catalogue_client& client) {
  state_.caption = command.description;
  state_.function = command.function;
  console_context& context = state_.bind();
  platform::module library;
  if (!library.load(file_name_of(client.file), plugin_folder_)) {
    context.init = nullptr;
    return;
  }
  context.module = &library;
  auto resolve = [&](auto& field, const char* name) {
    field = reinterpret_cast<std::remove_reference_t<decltype(field)>>(library.own_symbol(name));
  };
  resolve(context.init, "init");
  resolve(context.close, "close");
  resolve(context.version, "version");
  resolve(context.function_id, "function_id");
  resolve(context.steps, "steps");
  resolve(context.prepare, "prepare");
  resolve(context.dostep, "dostep");
  resolve(context.status, "status");
  const bool complete = context.init && context.close && context.function_id && context.steps &&
                        context.prepare && context.dostep && context.status;
  if (complete) {
    context.plugin = context.init(&context, &host_callback);
    if (context.plugin) {
      state_.fid = context.fid = context.function_id(context.plugin, state_.function.c_str(),
                                                     int32_t(state_.function.size()));
      CTrnCommand step(state_, this);
      context.step_dialog = &step;
      step.DoModal();
      context.close(context.plugin);
      context.step_dialog = nullptr;
    }
  }
  context.plugin = nullptr;
  context.module = nullptr;
  context.init = nullptr;
  context.close = nullptr;
  context.version = nullptr;
  context.function_id = nullptr;
  context.steps = nullptr;
  context.prepare = nullptr;
  context.dostep = nullptr;
  context.status = nullptr;
}

}  // namespace velmo
