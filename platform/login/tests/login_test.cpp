#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/fs.h"
#include "platform/base/registry.h"
#include "platform/base/temp_dir.h"
#include "platform/login/local_user_db.h"
#include "platform/login/tarno_login.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/modal_hooks.h"
#include "testsupport/scoped_env.h"
#include "platform/ui/testing/user_driver.h"

namespace platform::login {
namespace {

namespace fs = std::filesystem;

constexpr const char* kServer = "10.1.2.3;tvv2_server;;8080";

// What the user does in the login dialog.
struct answer {
  std::string user, password, connection;
  int button = ui::IDOK;
};

class LoginLibrary : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(set_local_db_name(db_file(), "tolm", "quern")); }

  std::string db_file() const { return dir.file("tolm.db"); }

  // Runs ask_tarno_login with the areas of the main program; the dialog
  // is answered with `a` and what it showed is kept.
  bool ask(const answer& a, const std::string& application = "tolmviewv2") {
    ui::ModalHooks h;
    h.unanswered = [](const std::string& what) { ADD_FAILURE() << what; };
    h.beep = [this](uint32_t) { ++beeps; };
    h.dialog = [&](ui::Dialog& d) {
      captions.push_back(d.GetWindowTextW());
      shown_user = d.GetDlgItemText(IDC_LOGIN_USER);
      shown_connection = d.GetDlgItemText(IDC_LOGIN_CONNECTION);
      password_hidden = (d.dialog_template().controls[3].style & ui::ES_PASSWORD) != 0;
      d.SetDlgItemText(IDC_LOGIN_USER, a.user);
      d.SetDlgItemText(IDC_LOGIN_PASSWORD, a.password);
      d.SetDlgItemText(IDC_LOGIN_CONNECTION, a.connection);
      if (a.button != ui::IDOK) return a.button;
      platform::ui::user::click(*d.Item<ui::Button>(ui::IDOK));
      if (!d.IsModalRunning()) return ui::kNoAnswer;
      still_open = true;
      return ui::IDCANCEL;
    };
    ui::ScopedModalHooks hooks(h);
    user.fill('x');
    password.fill('x');
    connection.fill('x');
    return ask_tarno_login(kServer, application, 23, user.data(), user.size(), password.data(),
                           password.size(), connection.data(), connection.size(), nullptr, false);
  }

  temp_dir dir;
  velmo::testing::scoped_env registry{"VELMO_REGISTRY", dir.file("registry")};
  std::array<char, 100> user{}, password{}, connection{};
  std::vector<std::u16string> captions;
  std::string shown_user, shown_connection;
  bool password_hidden = false;
  bool still_open = false;
  int beeps = 0;
};

TEST_F(LoginLibrary, DialogGivesTheThreeTextsAndKeepsOnlyTheUserName) {
  ASSERT_TRUE(ask({"rossi", "segreta", "tolmviewv2"}));
  EXPECT_EQ(captions, std::vector<std::u16string>{u"Login - 10.1.2.3"});
  EXPECT_EQ(shown_user, "") << "nothing kept yet";
  EXPECT_EQ(shown_connection, "tolmviewv2") << "preset with the application";
  EXPECT_TRUE(password_hidden);
  EXPECT_STREQ(user.data(), "rossi");
  EXPECT_STREQ(password.data(), "segreta");
  EXPECT_STREQ(connection.data(), "tolmviewv2");

  std::string bytes;
  ASSERT_TRUE(read_file(db_file(), bytes));
  EXPECT_NE(bytes.find("rossi"), std::string::npos);
  EXPECT_EQ(bytes.find("segreta"), std::string::npos) << "never the password";
  EXPECT_EQ(fs::status(db_file()).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);

  // The next dialog for the same server and application shows the name;
  // another application's does not.
  ASSERT_TRUE(ask({"rossi", "segreta", "x"}));
  EXPECT_EQ(shown_user, "rossi");
  ASSERT_TRUE(ask({"bianchi", "pw", "raster"}, "raster"));
  EXPECT_EQ(shown_user, "");
  // A new process reads the file back.
  ASSERT_TRUE(set_local_db_name(db_file(), "tolm", "quern"));
  EXPECT_EQ(default_user_name(kServer, "tolmviewv2"), "rossi");
  EXPECT_EQ(default_user_name(kServer, "raster"), "bianchi");
}

TEST_F(LoginLibrary, CancelAndTextsThatDoNotFitGiveFalseAndEmptyAreas) {
  const std::string k99(99, 'a'), k100(100, 'a');
  struct Case {
    const char* what;
    answer a;
    bool result;
    bool stays_open;
  } cases[] = {
      {"cancel", {"rossi", "pw", "c", ui::IDCANCEL}, false, false},
      {"99 characters each", {k99, k99, k99}, true, false},
      {"100-character user", {k100, "pw", "c"}, false, true},
      {"100-character password", {"rossi", k100, "c"}, false, true},
      {"100-character connection", {"rossi", "pw", k100}, false, true},
  };
  for (const Case& c : cases) {
    still_open = false;
    beeps = 0;
    EXPECT_EQ(ask(c.a), c.result) << c.what;
    EXPECT_EQ(still_open, c.stays_open) << c.what;
    EXPECT_EQ(beeps, c.stays_open ? 1 : 0) << c.what;
    if (!c.result) {
      EXPECT_EQ(std::string(user.data()), "") << c.what;
      EXPECT_EQ(std::string(password.data()), "") << c.what;
      EXPECT_EQ(std::string(connection.data()), "") << c.what;
    }
  }
  // Smaller areas than the texts: refused, not cut.
  ui::ModalHooks h;
  h.dialog = [](ui::Dialog& d) {
    d.SetDlgItemText(IDC_LOGIN_USER, std::string("rossi"));
    return ui::IDOK;
  };
  ui::ScopedModalHooks hooks(h);
  char small[5] = "abc", p[100], c[100];
  EXPECT_FALSE(ask_tarno_login(kServer, "tolmviewv2", 23, small, sizeof small, p, sizeof p, c,
                               sizeof c, nullptr, false));
  EXPECT_STREQ(small, "");
}

TEST_F(LoginLibrary, FileOfAnotherCredentialIsNeitherReadNorWritten) {
  ASSERT_TRUE(set_default_user_name(kServer, "tolmviewv2", "rossi"));
  std::string before;
  ASSERT_TRUE(read_file(db_file(), before));

  EXPECT_FALSE(set_local_db_name(db_file(), "tolm", "altro"));
  EXPECT_EQ(default_user_name(kServer, "tolmviewv2"), "");
  EXPECT_FALSE(set_default_user_name(kServer, "tolmviewv2", "verdi"));
  ASSERT_TRUE(ask({"verdi", "pw", "c"})) << "the dialog still works";
  EXPECT_EQ(shown_user, "") << "nothing preset from a file not read";
  EXPECT_FALSE(set_local_db_name(db_file(), "altro_db", "quern")) << "another name";
  std::string after;
  ASSERT_TRUE(read_file(db_file(), after));
  EXPECT_EQ(after, before) << "the other credential's file stays as it was";

  ASSERT_TRUE(write_file_atomic(db_file(), "TOLMDB"));
  EXPECT_FALSE(set_local_db_name(db_file(), "tolm", "quern")) << "a damaged file";
}

// The bytes of a database named "tolm" under "quern" with one user.
std::string golden_db() {
  std::string b("TOLMDB\x01", 7);
  b += std::string("\x04\x00", 2) + "tolm";
  b += "015eca0920557fceae63dc423d5e45b3";  // md5 of "tolm\nquern"
  b += std::string("\x01\x00\x00\x00", 4);
  b += std::string("\x03\x00", 2) + "h;s";
  b += std::string("\x03\x00", 2) + "app";
  b += std::string("\x05\x00", 2) + "rossi";
  return b;
}

TEST(LocalUserDb, GoldenBytesAndDamagedFiles) {
  std::vector<local_user> users;
  ASSERT_EQ(parse_local_user_db(golden_db(), "tolm", "quern", users), local_db_read::ok);
  EXPECT_EQ(users, (std::vector<local_user>{{"h;s", "app", "rossi"}}));
  EXPECT_EQ(serialize_local_user_db("tolm", "quern", users), golden_db());

  std::string long_user = golden_db();
  long_user.replace(long_user.size() - 7, 7, std::string("\x64\x00", 2) + std::string(100, 'u'));
  std::string many = golden_db();
  many[7 + 6 + 32] = '\x7F';  // the count says 127 entries
  struct Case {
    const char* what;
    std::string bytes;
    std::string credential;
    local_db_read result;
  } cases[] = {
      {"empty", "", "quern", local_db_read::malformed},
      {"cut in the last text", golden_db().substr(0, golden_db().size() - 1), "quern",
       local_db_read::malformed},
      {"a byte after the last entry", golden_db() + "x", "quern", local_db_read::malformed},
      {"count beyond the bytes", many, "quern", local_db_read::malformed},
      {"a 100-byte text", long_user, "quern", local_db_read::malformed},
      {"another credential", golden_db(), "quer", local_db_read::wrong_credential},
      {"another magic", "X" + golden_db().substr(1), "quern", local_db_read::malformed},
  };
  for (const Case& c : cases) {
    users.assign(1, {});
    EXPECT_EQ(parse_local_user_db(c.bytes, "tolm", c.credential, users), c.result) << c.what;
    EXPECT_TRUE(users.empty()) << c.what;
  }
}

TEST(LocalDbCredential, EnvironmentThenProgramKeyThenBuiltIn) {
  temp_dir dir;
  velmo::testing::scoped_env registry{"VELMO_REGISTRY", dir.file("registry")};
  velmo::testing::scoped_env unset{"VELMO_LOCAL_DB_CREDENTIAL", std::nullopt};
  const std::string key = "software\\velmo\\TolmviewV2";
  EXPECT_EQ(local_db_credential(key), "quern");
  ASSERT_TRUE(registry_store().write(
      [&](registry_key& root) { root.make(key).set_value("LocalDbCredential", "macina"); }));
  EXPECT_EQ(local_db_credential(key), "macina");
  EXPECT_EQ(local_db_credential("software\\velmo\\Altro"), "quern");
  velmo::testing::scoped_env set{"VELMO_LOCAL_DB_CREDENTIAL", "mola"};
  EXPECT_EQ(local_db_credential(key), "mola");
}

}  // namespace
}  // namespace platform::login
