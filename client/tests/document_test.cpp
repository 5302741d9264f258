#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "client/tests/app_fixture.h"
#include "client/tolmview_doc.h"
#include "platform/base/fs.h"
#include "server/server_session.h"
#include "terrain3d/terrain3d.h"
#include "testsupport/gisserver.h"

namespace velmo {
namespace {

namespace fs = std::filesystem;

class DocumentTest : public ::testing::Test {
 protected:
  testing::app_folders folders;
  CTolmviewV2App app;
};

// An entity that tells when the document deletes it.
struct counted_entity : entitaBase {
  explicit counted_entity(int* deleted) : deleted_(deleted) {}
  ~counted_entity() override { ++*deleted_; }
  int* deleted_;
};

// A window of the terrain viewer, open until its library is reset.
int32_t open_profile_window() { return OpenWinProfiloAltimetrico(u"Profilo altimetrico", 10, 10); }

TEST_F(DocumentTest, StartsLoggedOutWithThePromptAndTheFigureColours) {
  CTolmviewV2Doc doc;
  EXPECT_EQ(doc.link.message(3), u"Fai login per iniziare");
  EXPECT_EQ(doc.link.message(0), u"");
  EXPECT_EQ(doc.link.drawing_line_colour().argb(), platform::gfx::Color(255, 50, 50, 50).argb());
  EXPECT_EQ(doc.link.drawing_fill_colour().argb(), platform::gfx::Color(80, 210, 210, 180).argb());
  EXPECT_EQ(doc.main_session, 0);
  EXPECT_EQ(doc.job_id, -1);
  EXPECT_EQ(doc.pending_action, 0);
  EXPECT_EQ(doc.plant_grid.points.count(), 100) << "10 x 10 points 5.0 apart";
  EXPECT_FALSE(doc.view_3d_opened);
}

TEST_F(DocumentTest, FootprintLibraryOnlyFromTheProgramFolder) {
  {
    CTolmviewV2Doc doc;  // the program's folder holds tarnooliar.so
    EXPECT_TRUE(doc.footprint_library.loaded()) << doc.footprint_library.error();
    EXPECT_NE(doc.oli_get_ntt_ingombro, nullptr);
    EXPECT_NE(doc.oli_free_mem_ntt, nullptr);
    EXPECT_EQ(doc.footprint_library.path(), platform::program_folder() + "/tarnooliar.so");
  }
  // A copy in the current folder and on the library path is never taken.
  platform::temp_dir empty, elsewhere;
  fs::copy_file(platform::program_folder() + "/tarnooliar.so", elsewhere.file("tarnooliar.so"));
  fs::path cwd = fs::current_path();
  fs::current_path(elsewhere.path());
  {
    testing::scoped_env path("LD_LIBRARY_PATH", elsewhere.path());
    CTolmviewV2Doc doc(empty.path());
    EXPECT_FALSE(doc.footprint_library.loaded());
    EXPECT_EQ(doc.oli_get_ntt_ingombro, nullptr);
    EXPECT_EQ(doc.oli_free_mem_ntt, nullptr);
  }
  fs::current_path(cwd);
}

TEST_F(DocumentTest, NewDocumentSetsTheBuildTitleAndKeepsTheSession) {
  CTolmviewV2Doc doc;
  doc.main_session = 4;
  doc.user_name = "rossi";
  doc.SetTitle(u"altro");
  EXPECT_TRUE(doc.OnNewDocument());
  EXPECT_EQ(doc.GetTitle(), u"Build 60");
  EXPECT_EQ(doc.main_session, 4);
  EXPECT_EQ(doc.user_name, "rossi");
  EXPECT_TRUE(doc.OnOpenDocument(folders.dir.file("nessuno.tv2"))) << "a .tv2 file reads nothing";
  doc.main_session = 0;
}

TEST_F(DocumentTest, CancelDrawingEndsOnlyTheDrawingModes) {
  struct Case {
    int32_t mode;
    bool ended;
  } cases[] = {{1, true},  {5, true},  {7, true},  {8, true},   {12, true},
               {16, true}, {2, false}, {9, false}, {13, false}, {14, false}};
  for (const Case& c : cases) {
    CTolmviewV2Doc doc;
    doc.link.set_mode(2, 0);
    doc.link.set_mode(c.mode, 0);
    doc.CancelDrawing();
    EXPECT_EQ(doc.link.mode(), c.ended ? 2 : c.mode) << "mode " << c.mode;
  }
}

TEST_F(DocumentTest, ClosingWithoutLoginSendsNothingAndResetsNothing) {
  testing::gisserver_process g;
  ASSERT_TRUE(g.start());
  int deleted = 0;
  Reset_dll_3D();
  ASSERT_GT(open_profile_window(), 0);
  {
    CTolmviewV2Doc doc;
    doc.map.add_server("127.0.0.1", g.port, "gis");  // the login road's, never opened
    doc.entities[1] = std::make_unique<counted_entity>(&deleted);
  }
  EXPECT_EQ(g.stat("close"), 0);
  EXPECT_EQ(GetWinProfiloAltimetrico(), 1) << "the terrain viewer was not reset";
  Reset_dll_3D();
  EXPECT_EQ(deleted, 1);
}

TEST_F(DocumentTest, ClosingAfterLoginClosesTheSessionOnceAndResetsThe3dView) {
  testing::gisserver_process g;
  ASSERT_TRUE(g.start());
  int deleted = 0;
  std::string record;
  Reset_dll_3D();
  {
    CTolmviewV2Doc doc;
    server_session* s = doc.map.add_server("127.0.0.1", g.port, "gis");
    s->set_buffer_path("TMPDIR");
    ASSERT_EQ(s->open(), open_opened);
    ASSERT_EQ(s->load_settings("app2", "USER=bianchi;PASS=pw2"), login_ok);
    doc.main_session = s->server_id;
    record = s->record_path;
    ASSERT_FALSE(record.empty());
    EXPECT_TRUE(platform::path_exists(record));
    doc.entities[1] = std::make_unique<counted_entity>(&deleted);
    doc.entities[2] = std::make_unique<counted_entity>(&deleted);
    doc.view_3d_opened = true;
    ASSERT_EQ(open_profile_window(), 1);
    doc.link.show_message("altro", 3);

    doc.CloseSession();
    EXPECT_EQ(g.stat("close"), 1);
    EXPECT_FALSE(platform::path_exists(record));
    EXPECT_TRUE(doc.entities.empty());
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(doc.link.message(3), u"Fai login per iniziare");
    EXPECT_EQ(doc.main_session, s->server_id) << "the number stays";
  }
  EXPECT_EQ(g.stat("close"), 1) << "closed once, the destructor's close finds it closed";
  EXPECT_EQ(GetWinProfiloAltimetrico(), 0) << "the terrain viewer was reset";
}

}  // namespace
}  // namespace velmo
