// The registry program's start-up: its command line, the registry values it
// reads and writes, the login (through the login library's dialog or
// directly) and the run of the main dialog.
//
// Command line: every argument (a leading "/" or "-" dropped) fills the
// first of three slots still empty: user, password, connection text; an
// empty argument fills none, a fourth is ignored. The filled slots are the
// values: none or one (the user, preset in the dialog) log in through the
// login dialog; two or three directly, the third value being the connection
// text, else "GLOBAL"/"SERVER" of Software\VELMO\CONF. The connection text
// is "address;name;resource;port". A password given on the command line is
// wiped from the process's arguments once read.
//
// Registry (Software\VELMO\VONK, "GLOBAL"): CAPTION_ORACLE_ERROR "1" turns
// the service error boxes on; any other value turns them off and is
// rewritten with "Caption disabilitata (1 per abilitarla)".
//
// UI thread only.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/app.h"

namespace platform::ui {
class Wnd;
}

namespace velmo {

class profile_context;
class server_connection;

inline constexpr const char* kLoginServerName = "gis";
inline constexpr const char* kApplicationId = "vonk_manager";
inline constexpr int kClientVersion = 3;
inline constexpr const char* kCaptionOn = "Caption:Peoplebook";
inline constexpr const char* kCaptionOff = "Caption disabilitata (1 per abilitarla)";

struct CCustomCommandLineInfo {
  std::array<std::string, 3> slots;  // user, password, connection text
  // Index (into the arguments) of the argument that filled each slot; -1.
  std::array<int, 3> argument_of{-1, -1, -1};

  // Stores one argument (index `index` of the arguments) in the first slot
  // still empty.
  void ParseParam(const std::string& argument, int index);
  // The filled slots, in slot order.
  std::vector<std::string> values() const;
};

CCustomCommandLineInfo parse_command_line(const std::vector<std::string>& arguments);

// "GLOBAL"/key of Software\VELMO\VONK trimmed (the default when absent);
// "" when the key cannot be read.
std::string registry_get_global(const std::string& key, const std::string& def);
bool registry_set_global(const std::string& key, const std::string& value);

// The connection error text, "" when logged in; then `connection` is the
// new connection and the context holds its session and user.
std::string login_direct(profile_context& context, const std::string& server_name,
                         const std::string& tag, const std::string& connection_text,
                         const std::string& user, const std::string& password,
                         const std::string& application, server_connection** connection);
bool login_checked(profile_context& context, const std::string& server_name, const std::string& tag,
                   const std::string& connection_text, const std::string& user,
                   const std::string& password, const std::string& application);
// The login dialog, then login_checked; a refused login shows why.
bool login_with_dialog(profile_context& context, const std::string& connection_text,
                       platform::ui::Wnd* parent);

// The whole start-up after the toolkit is up: context, caption switch,
// command line, connection text, local database, login, main dialog, end.
// `wipe_argument` is called with the index of an argument to wipe.
void run_peoplebook(const std::vector<std::string>& arguments,
                    const std::function<void(int)>& wipe_argument);

class CPeoplebookApp : public platform::ui::WinApp {
 public:
  CPeoplebookApp();
  // main's arguments, whose password the start-up wipes.
  void set_argument_area(int argc, char** argv);
  // Runs the start-up; always false: the program ends with its dialog.
  bool InitInstance() override;

 private:
  int argc_ = 0;
  char** argv_ = nullptr;
};

}  // namespace velmo
