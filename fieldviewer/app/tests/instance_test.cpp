// The program as processes on one registry and private folder of the
// test's own: a second TvViewer brings the first one's dialog forward and
// ends, or ends alone while the first has no dialog yet; the settings
// changed while the dialog runs are stored at a normal end, not when the
// process is killed; a start without its toolbars ends at once.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "core/settings_store.h"
#include "fieldviewer/app/single_instance.h"
#include "fieldviewer/app/tests/tvviewer_fixture.h"
#include "platform/base/fs.h"
#include "platform/net/child_process.h"
#include "testsupport/scoped_env.h"

namespace velmo {
namespace {

namespace ui = platform::ui;
using clock_type = std::chrono::steady_clock;

constexpr auto kPatience = std::chrono::seconds(30);

class Instances : public testing::tvviewer_fixture {
 protected:
  void SetUp() override {
    tvviewer_fixture::SetUp();
    // The children keep this test's registry and folders.
    data = std::make_unique<testing::scoped_env>("XDG_DATA_HOME", dir.file("data"));
    keep = std::make_unique<testing::scoped_env>("VELMO_TEST_KEEP_ENV", "1");
    registry = platform::env_get("VELMO_REGISTRY");
  }
  void TearDown() override {
    keep.reset();
    data.reset();
    tvviewer_fixture::TearDown();
  }
  // Starts a program offscreen; its exit code once it ends, pumping this
  // process's events meanwhile; -1 when it does not end in time.
  int run(const std::string& program, const std::vector<std::string>& args) {
    platform::net::child_process child;
    if (!child.start(program, args, {{"QT_QPA_PLATFORM", "offscreen"}})) return -2;
    child.close_stdin();
    const auto deadline = clock_type::now() + kPatience;
    int status = -1;
    while (!child.try_wait(&status)) {
      ui::pump_until_idle();
      if (clock_type::now() > deadline) {
        child.terminate();
        return -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return status;
  }
  settings_store stored() const {
    settings_store s;
    s.load(registry_root::current_user, "software", "velmo", "TolmviewLT");
    return s;
  }

  std::unique_ptr<testing::scoped_env> data, keep;
  std::string registry;
};

TEST_F(Instances, ASecondStartBringsTheFirstForwardAndEnds) {
  single_instance first;
  ASSERT_TRUE(first.claim());
  ws.local_db_folder = dir.path();
  dlg = std::make_unique<CTvViewerDlg>(ws, settings, &first);
  ASSERT_TRUE(dlg->Create(nullptr, true));
  ui::Dialog other(
      ui::DialogTemplate{u"Altra", {ui::ctl(ui::ControlKind::Static, ui::IDC_STATIC, u"x")}});
  ASSERT_TRUE(other.Create(nullptr, true));
  dlg->ShowMinimized();
  other.BringWindowToTop();
  ui::pump_until_idle();
  ASSERT_TRUE(dlg->IsIconic());

  EXPECT_EQ(run(VELMO_TVVIEWER, {}), 0);
  const auto deadline = clock_type::now() + kPatience;
  while ((dlg->IsIconic() || !dlg->IsActiveWindow()) && clock_type::now() < deadline) {
    ui::pump_until_idle();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_FALSE(dlg->IsIconic());
  EXPECT_TRUE(dlg->IsActiveWindow());
  EXPECT_FALSE(other.IsActiveWindow());
  EXPECT_FALSE(platform::path_exists(registry)) << "the second copy stored nothing";
  other.DestroyWindow();
  dlg.reset();  // before the slot it was published in
}

TEST_F(Instances, ASecondStartBeforeTheFirstDialogEndsAlone) {
  single_instance first;
  ASSERT_TRUE(first.claim());
  // A dialog would wait for an answer nobody gives and end the process
  // with an error: the second copy ends at once, with none.
  EXPECT_EQ(run(VELMO_TVVIEWER, {}), 0);
  EXPECT_FALSE(platform::path_exists(registry));
  EXPECT_FALSE(first.tell_first()) << "nobody serves the pipe yet";
}

TEST_F(Instances, SettingsChangedAtRunTimeAreStoredAtANormalEnd) {
  const struct {
    const char* mode;
    int exit_code;
    bool stored;
  } cases[] = {{"exit", ui::IDOK, true}, {"kill", 128 + 9, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    platform::remove_file(registry);
    const std::string folder = dir.file(std::string("campo-") + c.mode);
    ASSERT_TRUE(platform::make_dir(folder));
    EXPECT_EQ(run(VELMO_TVVIEWER_DRIVER, {c.mode, folder}), c.exit_code);
    EXPECT_TRUE(platform::is_directory(folder + "/scatti")) << "made when chosen";
    const settings_store s = stored();
    EXPECT_EQ(s.get("db_path", kGlobalSection, ""), c.stored ? folder : "");
    EXPECT_EQ(s.get("gps_port", kGlobalSection, ""), c.stored ? "COM3" : "");
    EXPECT_EQ(s.get("orto_cov_1", "BACKGROUND", ""), c.stored ? folder + "/ortofoto" : "");
    EXPECT_EQ(s.get("orto_ecw_1", "BACKGROUND", ""), c.stored ? "Y" : "");
    EXPECT_EQ(s.get("orto_des_1", "BACKGROUND", ""), c.stored ? "Volo 2024" : "");
  }
  EXPECT_TRUE(platform::is_directory(dir.file("data/tolmviewlt"))) << "the work folder";
  // A later start takes the stored folder and runs as the first copy: the
  // lock of the killed one was left to nobody.
  EXPECT_EQ(run(VELMO_TVVIEWER_DRIVER, {"exit", dir.file("campo-exit")}), ui::IDOK);
}

TEST_F(Instances, AStartWithoutToolbarsEndsWithCancel) {
  EXPECT_EQ(run(VELMO_TVVIEWER_DRIVER, {"no-toolbars"}), ui::IDCANCEL);
}

}  // namespace
}  // namespace velmo
