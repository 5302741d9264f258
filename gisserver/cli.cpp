#include "gisserver/cli.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <istream>
#include <iterator>
#include <ostream>
#include <thread>
#include <utility>

#include "core/text_utils.h"
#include "gisserver/archive_proxy.h"
#include "gisserver/database.h"
#include "gisserver/demo_campo.h"
#include "gisserver/demo_console.h"
#include "gisserver/demo_data.h"
#include "gisserver/demo_municipality.h"
#include "gisserver/demo_orthophoto.h"
#include "gisserver/login_check.h"
#include "gisserver/server.h"
#include "gisserver/table_indexes.h"

namespace gisserver {

const char* const kHelpText =
    "usage: gisserver COMMAND DB [ARGUMENTS]\n"
    "\n"
    "  init DB                          create an empty database\n"
    "  user DB NAME [RIGHTS] [--method1]\n"
    "                                   add or change a user; the password is the first\n"
    "                                   line of standard input. --method1 also keeps the\n"
    "                                   password itself, which login method 1 needs\n"
    "  app DB NAME LEVEL METHOD [--announce GROUP]\n"
    "                                   add or change an application: the lowest catalogue\n"
    "                                   level it is served at (0-4) and its login method\n"
    "                                   (0 none, 1 and 2 digests, other values plain);\n"
    "                                   --announce: the hello names it as a connection of\n"
    "                                   application GROUP (\"conn:GROUP.NAME\")\n"
    "  service DB APP NAME KIND [--title T] [--flags N] [--columns C] [--parameters P]\n"
    "          [--sql SQL | --handler H] [--reply rows|raw|value] [--rights N]\n"
    "          [--delay-polls N] [--fail CODE TEXT]\n"
    "                                   add or change a service of APP (\"*\": every\n"
    "                                   application). C: NAME:TYPE[:SIZE[:FLAGS]],...\n"
    "                                   P: lists of such entries separated by \"|\".\n"
    "                                   SQL binds the parameters (?1.., :NAME) and :user,\n"
    "                                   :rights of the logged-in user; its rows are the\n"
    "                                   reply (rows), or its first value is (raw, value).\n"
    "                                   Handlers: sequence, echo (see services.h),\n"
    "                                   archive (see map_services.h).\n"
    "                                   --rights: rights bits the user needs; --delay-polls:\n"
    "                                   polls answered \"not complete\" first; --fail: the\n"
    "                                   service fails with that code and text\n"
    "  unservice DB APP NAME            take a service out of APP's catalogue\n"
    "  fail DB APP NAME CODE [TEXT]     the service of APP fails with that code and\n"
    "                                   text from its next request on (CODE 0: it\n"
    "                                   answers again); the rest of it stays\n"
    "  group DB APP NAME NUMBER TITLE [SERVICE...]\n"
    "                                   add or change a service group\n"
    "  serve DB --listen 127.0.0.1:PORT [--resource NAME] [--socket-port PORT]\n"
    "          [--hello WORDS] [--server-version N] [--old-hello] [--no-large]\n"
    "          [--test-hooks]\n"
    "                                   serve the protocol over HTTP (POST and PUT on\n"
    "                                   /NAME, default \"gis\") and, with --socket-port,\n"
    "                                   raw TCP; port 0 picks a free one. Prints \"http\n"
    "                                   ADDRESS:PORT\" (and \"socket ADDRESS:PORT\") once\n"
    "                                   listening; SIGTERM or SIGINT end it cleanly.\n"
    "                                   The demo's repository/demo.config beside DB is\n"
    "                                   made to name the port served\n"
    "                                   --hello: capability words of the hello answer\n"
    "                                   (e.g. \"capv5;ust;msc\"); --old-hello: answer the\n"
    "                                   new hello \"nor\"; --no-large: answer the large\n"
    "                                   request exchange \"nor\"; --test-hooks: serve the\n"
    "                                   /velmo-test/ control paths\n"
    "          [--archive-proxy FOLDER]  also answer the archive proxy calls from FOLDER\n"
    "                                   (prints \"archive ADDRESS:PORT/rmi\")\n"
    "          limits (whole numbers above 0):\n"
    "          [--idle-timeout S]       close a TCP connection idle between frames for\n"
    "                                   S seconds (300)\n"
    "          [--max-connections N]    refuse TCP connections beyond N at once (64)\n"
    "          [--read-timeout S]       drop an HTTP client that sends nothing more of\n"
    "                                   its request for S seconds (10)\n"
    "          [--http-threads N]       serve N HTTP requests at once (32)\n"
    "          [--session-expiry S]     forget a session unused for S seconds, and drop\n"
    "                                   a forgotten one S seconds later (28800)\n"
    "          [--request-expiry S]     drop a reply not fetched, or a large transfer\n"
    "                                   without a new chunk, after S seconds (3600)\n"
    "          [--large-memory MIB]     MiB that all large transfers may hold together;\n"
    "                                   chunks beyond are refused (512)\n"
    "          [--workers N]            run N services at once beside the protocol (4)\n"
    "          [--poll-wait MS]         a poll of a running service waits up to MS\n"
    "                                   milliseconds for it before answering \"not\n"
    "                                   complete\" (3000; 0 answers at once)\n"
    "          [--archive-file-limit MIB]\n"
    "                                   largest file an archive store takes (64)\n"
    "          [--param-memory MIB]     compressed parameters may expand to MIB; a\n"
    "                                   request beyond fails with code 27 (64)\n"
    "          [--request-time S]       an HTTP request (headers and body) must arrive\n"
    "                                   whole within S seconds, and its answer go out\n"
    "                                   within S more (30)\n"
    "          [--address-threads N]    one client address holds at most N of the HTTP\n"
    "                                   threads; more connections get 503 at once\n"
    "                                   (three quarters of --http-threads)\n"
    "          [--session-replies MIB]  replies one session has not fetched may hold\n"
    "                                   MIB; beyond, its new requests fail with code\n"
    "                                   29 (256)\n"
    "          [--reply-memory MIB]     the same for all sessions together (1024)\n"
    "          [--frame-window S]       a frame's time must lie within S seconds of the\n"
    "                                   server's and its noise not repeat within them,\n"
    "                                   else it gets \"nat\" (300)\n"
    "          [--unknown-session-limit N]\n"
    "                                   an address naming more than N unknown sessions\n"
    "                                   in a minute gets \"nat\" for every frame naming\n"
    "                                   a session (100) ...\n"
    "          [--unknown-session-block S]\n"
    "                                   ... for S seconds (300)\n"
    "          [--max-sessions N]       live sessions at most; beyond, the oldest idle\n"
    "                                   one goes (1024)\n"
    "          [--user-sessions N]      sessions logged in as one user at most; beyond,\n"
    "                                   his oldest idle one goes (32)\n"
    "  demo DB [FOLDER] [--force]       create the demo database, and its orthophotos in\n"
    "                                   FOLDER (default: demo/ beside DB); --force\n"
    "                                   rebuilds an existing one (see gisserver demo --help)\n"
    "\n"
    "The cipher keys come from the settings (registry key software\\velmo\\GisServer,\n"
    "values LoginKey and SessionKey), overridden by VELMO_LOGIN_KEY and VELMO_SESSION_KEY.\n";

namespace {

struct cli_error {
  std::string text;
};

int32_t int_arg(const std::string& s, const char* what) {
  if (s.empty() || !velmo::is_integer(s)) throw cli_error{std::string("not a number: ") + what};
  return velmo::string_to_int(s);
}

// The limit an option of `serve` sets, or null.
int32_t server_config::*limit_option(const std::string& opt) {
  static const std::pair<const char*, int32_t server_config::*> kLimits[] = {
      {"--idle-timeout", &server_config::idle_seconds},
      {"--max-connections", &server_config::max_connections},
      {"--read-timeout", &server_config::read_seconds},
      {"--http-threads", &server_config::http_threads},
      {"--session-expiry", &server_config::session_seconds},
      {"--request-expiry", &server_config::request_seconds},
      {"--workers", &server_config::workers},
      {"--request-time", &server_config::request_total_seconds},
      {"--address-threads", &server_config::address_threads},
      {"--frame-window", &server_config::frame_window_seconds},
      {"--unknown-session-limit", &server_config::unknown_session_limit},
      {"--unknown-session-block", &server_config::unknown_session_block},
      {"--max-sessions", &server_config::max_sessions},
      {"--user-sessions", &server_config::user_sessions},
  };
  for (const auto& [name, member] : kLimits)
    if (opt == name) return member;
  return nullptr;
}

int32_t limit_arg(const std::string& s, const char* what) {
  int32_t v = int_arg(s, what);
  if (v <= 0) throw cli_error{std::string(what) + " must be above 0"};
  return v;
}

void open_db(gis_database& db, const std::string& path, bool create) {
  if (!db.open(path, create)) throw cli_error{db.error()};
}

int cmd_user(const std::vector<std::string>& a, std::istream& in) {
  if (a.size() < 3) throw cli_error{"user: DB NAME [RIGHTS] [--method1]"};
  user_row u;
  u.name = a[2];
  bool method1 = false;
  for (size_t i = 3; i < a.size(); ++i) {
    if (a[i] == "--method1")
      method1 = true;
    else
      u.rights = int_arg(a[i], "RIGHTS");
  }
  std::string password;
  if (!std::getline(in, password)) throw cli_error{"user: no password on standard input"};
  if (!password.empty() && password.back() == '\r') password.pop_back();
  u.md5_hex = password_md5(password);
  if (method1) u.method1_secret = password;
  gis_database db;
  open_db(db, a[1], false);
  if (!db.put_user(u)) throw cli_error{db.error()};
  return 0;
}

int cmd_app(const std::vector<std::string>& a) {
  if ((a.size() != 5 && a.size() != 7) || (a.size() == 7 && a[5] != "--announce"))
    throw cli_error{"app: DB NAME LEVEL METHOD [--announce GROUP]"};
  application_row r{a[2], int_arg(a[3], "LEVEL"), int_arg(a[4], "METHOD")};
  if (r.level < 0 || r.level > 4) throw cli_error{"app: LEVEL is 0 to 4"};
  const std::string group = a.size() == 7 ? a[6] : std::string();
  // The hello item is split at its first "." and items at ";".
  if (group.find_first_of(".;") != std::string::npos || r.name.find(';') != std::string::npos)
    throw cli_error{"app: GROUP holds no \".\" or \";\", NAME no \";\""};
  gis_database db;
  open_db(db, a[1], false);
  if (!db.put_application(r) || !db.set_announcement(r.name, group)) throw cli_error{db.error()};
  return 0;
}

int cmd_service(const std::vector<std::string>& a) {
  if (a.size() < 5) throw cli_error{"service: DB APP NAME KIND [options]"};
  service_row s;
  s.application = a[2] == "*" ? "" : a[2];
  s.name = a[3];
  s.kind = int_arg(a[4], "KIND");
  for (size_t i = 5; i < a.size(); ++i) {
    auto value = [&]() -> const std::string& {
      if (i + 1 >= a.size()) throw cli_error{"service: " + a[i] + " needs a value"};
      return a[++i];
    };
    const std::string opt = a[i];
    if (opt == "--title") s.title = value();
    else if (opt == "--flags") s.flags = static_cast<uint32_t>(int_arg(value(), "--flags"));
    else if (opt == "--columns") s.columns = value();
    else if (opt == "--parameters") s.parameters = value();
    else if (opt == "--sql") s.sql = value();
    else if (opt == "--handler") s.handler = value();
    else if (opt == "--delay-polls") s.delay_polls = int_arg(value(), "--delay-polls");
    else if (opt == "--reply") {
      s.reply_form = value();
      if (s.reply_form != "rows" && s.reply_form != "raw" && s.reply_form != "value")
        throw cli_error{"service: --reply is rows, raw or value"};
    } else if (opt == "--rights") s.rights = int_arg(value(), "--rights");
    else if (opt == "--fail") {
      s.fail_code = int_arg(value(), "--fail");
      s.fail_text = value();
    } else throw cli_error{"service: unknown option " + opt};
  }
  gis_database db;
  open_db(db, a[1], false);
  if (!db.put_service(s)) throw cli_error{db.error()};
  return 0;
}

int cmd_unservice(const std::vector<std::string>& a) {
  if (a.size() != 4) throw cli_error{"unservice: DB APP NAME"};
  gis_database db;
  open_db(db, a[1], false);
  if (!db.remove_service(a[2] == "*" ? "" : a[2], a[3])) throw cli_error{db.error()};
  return 0;
}

int cmd_fail(const std::vector<std::string>& a) {
  if (a.size() != 5 && a.size() != 6) throw cli_error{"fail: DB APP NAME CODE [TEXT]"};
  gis_database db;
  open_db(db, a[1], false);
  if (!db.set_service_failure(a[2] == "*" ? "" : a[2], a[3], int_arg(a[4], "CODE"),
                              a.size() == 6 ? a[5] : std::string()))
    throw cli_error{db.error()};
  return 0;
}

int cmd_group(const std::vector<std::string>& a) {
  if (a.size() < 6) throw cli_error{"group: DB APP NAME NUMBER TITLE [SERVICE...]"};
  group_row g{a[2] == "*" ? "" : a[2], a[3], a[5], int_arg(a[4], "NUMBER"),
              std::vector<std::string>(a.begin() + 6, a.end())};
  gis_database db;
  open_db(db, a[1], false);
  if (!db.put_group(g)) throw cli_error{db.error()};
  return 0;
}

// The server keeps test hooks and plain-text protocols: it never listens
// beyond this machine.
bool is_loopback(const std::string& address) {
  return address == "localhost" || address.rfind("127.", 0) == 0;
}

int cmd_serve(const std::vector<std::string>& a, std::ostream& out, std::ostream& err,
              const std::atomic<bool>& stop) {
  server_config c;
  c.database = a[1];
  bool listen = false;
  std::string archive_folder;
  for (size_t i = 2; i < a.size(); ++i) {
    auto value = [&]() -> const std::string& {
      if (i + 1 >= a.size()) throw cli_error{"serve: " + a[i] + " needs a value"};
      return a[++i];
    };
    const std::string opt = a[i];
    if (opt == "--listen") {
      const std::string& v = value();
      size_t colon = v.rfind(':');
      if (colon == std::string::npos) throw cli_error{"serve: --listen ADDRESS:PORT"};
      c.address = v.substr(0, colon);
      if (!is_loopback(c.address))
        throw cli_error{"serve: " + c.address + " is not a loopback address (127.x.x.x, localhost)"};
      c.port = int_arg(v.substr(colon + 1), "PORT");
      listen = true;
    } else if (opt == "--resource") {
      c.resource = value();
    } else if (opt == "--socket-port") {
      c.socket_port = int_arg(value(), "--socket-port");
    } else if (opt == "--hello") {
      c.hello_words = value();
    } else if (opt == "--server-version") {
      c.version = static_cast<uint32_t>(int_arg(value(), "--server-version"));
    } else if (opt == "--no-large") {
      c.no_large = true;
    } else if (opt == "--old-hello") {
      c.old_hello = true;
    } else if (opt == "--test-hooks") {
      c.test_hooks = true;
    } else if (opt == "--archive-proxy") {
      archive_folder = value();
    } else if (int32_t server_config::*limit = limit_option(opt)) {
      c.*limit = limit_arg(value(), opt.c_str());
    } else if (opt == "--large-memory") {
      c.large_bytes = int64_t(limit_arg(value(), "--large-memory")) << 20;
    } else if (opt == "--param-memory") {
      c.param_bytes = int64_t(limit_arg(value(), "--param-memory")) << 20;
    } else if (opt == "--session-replies") {
      c.session_reply_bytes = int64_t(limit_arg(value(), "--session-replies")) << 20;
    } else if (opt == "--reply-memory") {
      c.reply_bytes = int64_t(limit_arg(value(), "--reply-memory")) << 20;
    } else if (opt == "--archive-file-limit") {
      c.archive_file_bytes = int64_t(limit_arg(value(), "--archive-file-limit")) << 20;
    } else if (opt == "--poll-wait") {
      c.poll_wait_ms = int_arg(value(), "--poll-wait");
      if (c.poll_wait_ms < 0) throw cli_error{"--poll-wait must be 0 or more"};
    } else {
      throw cli_error{"serve: unknown option " + opt};
    }
  }
  if (!listen) throw cli_error{"serve: --listen ADDRESS:PORT is required"};
  gis_server server(c);
  if (!server.start()) throw cli_error{server.error()};
  // A list that cannot be written is told of; the demo is still served.
  std::string why;
  if (!keep_demo_repository_port(c.database, server.http_port(), why))
    err << "gisserver: " << why << " (the repository list keeps its port)\n";
  out << "http " << c.address << ":" << server.http_port() << "\n";
  if (server.socket_port() >= 0) out << "socket " << c.address << ":" << server.socket_port() << "\n";
  archive_proxy proxy(archive_folder);
  if (!archive_folder.empty() && !proxy.start(c.address, 0, "rmi"))
    throw cli_error{"cannot start the archive proxy"};
  if (!archive_folder.empty()) out << "archive " << c.address << ":" << proxy.port() << "/rmi\n";
  out.flush();
  while (!stop) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  server.stop();
  out << "stopped\n";
  out.flush();
  return 0;
}

// The demo database's own files: the database and SQLite's files beside it.
void remove_demo_database(const std::string& db) {
  std::error_code ec;
  for (const char* suffix : {"", "-wal", "-shm", "-journal"})
    std::filesystem::remove(db + suffix, ec);
}

int cmd_demo(const std::vector<std::string>& a, std::ostream& out) {
  if (a[1] == "--help" || a[1] == "-h") {
    out << kDemoHelpText;
    return 0;
  }
  const std::string& db_path = a[1];
  std::string folder;
  bool force = false;
  for (size_t i = 2; i < a.size(); ++i) {
    if (a[i] == "--force") force = true;
    else if (folder.empty() && !a[i].empty() && a[i][0] != '-') folder = a[i];
    else throw cli_error{"demo: DB [FOLDER] [--force]"};
  }
  if (folder.empty()) {
    const std::filesystem::path beside = std::filesystem::path(db_path).parent_path();
    folder = (beside.empty() ? std::filesystem::path(".") : beside).string() + "/demo";
  }
  std::error_code ec;
  if (std::filesystem::exists(db_path, ec) && !force)
    throw cli_error{"the database already exists: " + db_path + " (--force rebuilds it)"};
  if (force) remove_demo_database(db_path);
  std::filesystem::create_directories(folder, ec);
  if (!std::filesystem::is_directory(folder, ec))
    throw cli_error{"demo: cannot make the folder " + folder};
  gis_database db;
  open_db(db, db_path, true);
  std::string why;
  if (!build_demo(db, why) || !write_demo_orthophotos(db, folder, why)) throw cli_error{why};
  // The console's repository list and the field viewer's local database
  // folder go beside the database, where those programs look.
  const std::filesystem::path beside = std::filesystem::path(db_path).parent_path();
  if (!write_demo_repository(beside.string(), why) ||
      !write_demo_campo(db, (beside / "campo").string(), why))
    throw cli_error{why};
  return 0;
}

}  // namespace

int run_cli(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
            std::ostream& err, const std::atomic<bool>& stop_requested) {
  if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    (args.empty() ? err : out) << kHelpText;
    return args.empty() ? 2 : 0;
  }
  try {
    const std::string& cmd = args[0];
    static const char* const kCommands[] = {"init", "user",  "app",   "service", "unservice",
                                            "fail", "group", "serve", "demo"};
    if (std::find(std::begin(kCommands), std::end(kCommands), cmd) == std::end(kCommands)) {
      err << "gisserver: unknown command " << cmd << "\n\n" << kHelpText;
      return 2;
    }
    if (args.size() < 2) throw cli_error{cmd + ": the database is missing"};
    if (cmd == "init") {
      gis_database db;
      open_db(db, args[1], true);
      std::string why;
      if (!add_table_indexes(db, why)) throw cli_error{why};
      return 0;
    }
    if (cmd == "user") return cmd_user(args, in);
    if (cmd == "app") return cmd_app(args);
    if (cmd == "service") return cmd_service(args);
    if (cmd == "unservice") return cmd_unservice(args);
    if (cmd == "fail") return cmd_fail(args);
    if (cmd == "group") return cmd_group(args);
    if (cmd == "serve") return cmd_serve(args, out, err, stop_requested);
    return cmd_demo(args, out);
  } catch (const cli_error& e) {
    err << "gisserver: " << e.text << "\n";
    return 1;
  }
}

}  // namespace gisserver
