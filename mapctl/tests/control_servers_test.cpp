#include <gtest/gtest.h>

#include <string>

#include "core/record_schema.h"
#include "mapctl/captions.h"
#include "mapctl/client_entry.h"
#include "mapctl/map_control.h"
#include "mapctl/store_filler.h"
#include "server/server_connection.h"
#include "server/server_session.h"
#include "server/service_reply.h"
#include "testsupport/gisserver.h"

namespace velmo {
namespace {

TEST(ControlServers, NumbersAndEntries) {
  map_control ctl;
  server_session* a = ctl.add_server("10.1.2.3", 8080, "gis");
  server_session* b = ctl.add_server("localhost", 80, "tarno");
  EXPECT_EQ(a->server_id, 1);
  EXPECT_EQ(a->entry_number, 0);
  EXPECT_EQ(a->address, "10.1.2.3");
  EXPECT_EQ(a->port, 8080);
  EXPECT_EQ(a->resource, "gis");
  EXPECT_EQ(b->server_id, 2);
  EXPECT_EQ(b->entry_number, 1);
  EXPECT_EQ(ctl.find_server_id(2), b);
  ctl.remove_server(1);
  EXPECT_EQ(ctl.find_server_id(1), nullptr);
  EXPECT_EQ(ctl.add_server("h", 1, "r")->server_id, 3);  // only the highest number is reused
  ctl.remove_server(3);
  EXPECT_EQ(ctl.add_server("h", 1, "r")->server_id, 3);
  ctl.remove_server(42);  // nothing
  b->name = "Principale";
  EXPECT_EQ(ctl.find_server("PRINCIPALE"), b);
  EXPECT_EQ(ctl.find_server("secondario"), nullptr);
  EXPECT_EQ(ctl.find_connection("gis"), nullptr);
}

TEST(ControlServers, ClientsAreNumberedFromOne) {
  map_control ctl;
  EXPECT_EQ(ctl.register_client(1, "tolmviewv2", "caption:Errore server remoto", ""), 1);
  EXPECT_EQ(ctl.register_client(2, "peoplebook", "", "x"), 2);
  client_entry* c = ctl.find_client(1);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->options, "caption:Errore server remoto");
  EXPECT_EQ(c->application, "tolmviewv2");
  EXPECT_EQ(c->server_number, 1);
  EXPECT_TRUE(c->archive_name.empty());
  EXPECT_TRUE(c->archives.empty());
  EXPECT_EQ(ctl.find_client(2)->extra, "x");
  EXPECT_EQ(ctl.find_client(3), nullptr);
}

TEST(ControlServers, ConnectionErrorTexts) {
  map_control ctl;
  using k = connection_failure;
  struct row {
    connection_failure kind;
    int32_t code;
    std::u16string text;
  };
  const row rows[] = {
      {k::login, 0, u"Errore in fase di connessione al server remoto"},
      {k::login, 1, u"Nome utente/password errato"},
      {k::login, 100, u"Il server non riconosce la connessione richiesta"},
      {k::login, 101,
       u"Il server \u00E8 troppo 'recente' per il client corrente, \u00E8 necessario aggiornare il software."},
      {k::open, 0, u"Impossibile aprire una connessione con il server"},
      {k::login, 2, u"Error"},
      {k::open, 1, u"Error"},
      {connection_failure(7), 0, u"Error"},
  };
  for (const row& r : rows) {
    EXPECT_EQ(ctl.connection_error_text(r.kind, r.code), r.text) << int(r.kind) << " " << r.code;
    EXPECT_EQ(ctl.connection_error_message(r.kind, r.code), to_narrow(r.text));
  }
  // A table whose entry went missing answers the default.
  map_control bare;
  bare.message_table = settings_store();
  EXPECT_EQ(bare.connection_error_message(k::open, 0), "Error");
}

TEST(ControlServers, StatusOfASessionWithoutConnections) {
  map_control ctl;
  for (const char* q : {"compatible_server", "open_server_error", "connection_exists:app0", "x"})
    EXPECT_EQ(ctl.server_status(1, q), "") << q;
  server_session* s = ctl.add_server("127.0.0.1", 1, "gis");
  s->open_server_error = 3;
  struct row {
    const char* query;
    const char* answer;
  };
  for (const row& r : {row{"compatible_server", "y"}, row{"  COMPATIBLE_SERVER ", "y"},
                       row{"open_server_error", "3"}, row{"connection_exists:app0", "n"},
                       row{"connection_exists", ""}, row{"connection_exists:", ""},
                       row{"CONNECTION_EXISTS:app0", ""}, row{"what", ""}})
    EXPECT_EQ(ctl.server_status(1, r.query), r.answer) << r.query;
  s->compatible_server = false;
  EXPECT_EQ(ctl.server_status(1, "compatible_server"), "n");
}

TEST(Captions, FromOptionText) {
  struct row {
    const char* text;
    caption_result result;
    const char* caption;
  };
  const row rows[] = {
      {"Caption:TolmviewV2", caption_result::read, "TolmviewV2"},
      {"mode=x;caption=Map", caption_result::read, "Map"},
      {"mode=x", caption_result::read, "Tarno V.2"},
      {"Caption:Map: north", caption_result::read, "Map"},
      {"caption:A;CAPTION:B", caption_result::read, "B"},
      {"caption", caption_result::read, "Tarno V.2"},
      {"caption:", caption_result::read, "Tarno V.2"},
      {"caption:A\tcaption", caption_result::read, "A"},
      {"", caption_result::empty_text, "unchanged"},
  };
  for (const row& r : rows) {
    std::string caption = "unchanged";
    EXPECT_EQ(caption_from_text(caption, r.text), r.result) << r.text;
    EXPECT_EQ(caption, r.caption) << r.text;
  }
}

// Against the GIS server: two sessions with a connection tagged "gis".
class ControlServersLive : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(g.command({"service", "*", "parcels", "3", "--columns",
                         "shape:6,id:2,name:3:30,area:5,id:2", "--parameters", "foglio:3:10"}),
              0);
    ASSERT_TRUE(g.start());
  }
  server_session* open_session(map_control& ctl) {
    server_session* s = ctl.add_server("127.0.0.1", g.port, "gis");
    s->set_buffer_path(g.folder());
    EXPECT_EQ(s->open(), 1);
    return s;
  }
  testing::gisserver_process g;
};

TEST_F(ControlServersLive, ConnectionsByTagStatusAndServiceLayers) {
  map_control ctl;
  server_session* first = open_session(ctl);
  server_session* second = open_session(ctl);
  EXPECT_EQ(ctl.server_status(1, "connection_exists:app0"), "n");
  ASSERT_EQ(second->load_settings("app0", "TAG=gis"), 2);
  ASSERT_EQ(first->load_settings("app2", "USER=bianchi;PASS=pw2;TAG=gis"), 2);
  EXPECT_EQ(ctl.server_status(2, "connection_exists: app0 "), "y");
  EXPECT_EQ(ctl.server_status(1, "connection_exists=app0"), "n");
  EXPECT_EQ(ctl.server_status(1, "connection_exists:app2"), "y");
  // The lower-numbered session's connection wins.
  server_connection* c = ctl.find_connection("gis");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->session, first);
  EXPECT_EQ(ctl.find_connection("nobody"), nullptr);

  // A "svc:" source takes its columns from the server's description.
  record_schema* schema = ctl.attach_source("svc:gis:parcels");
  ASSERT_NE(schema, nullptr);
  EXPECT_EQ(schema->column_count(), 3);  // the geometry column is not a column
  EXPECT_EQ(schema->column_name(0), "ID");
  EXPECT_EQ(ctl.attach_source("svc:gis:parcels"), schema);
  EXPECT_EQ(ctl.attach_source("svc:gis:no_service"), nullptr);

  const service_descriptor* service = c->find_service("parcels");
  ASSERT_NE(service, nullptr);
  map_layer* layer = ctl.add_service_layer(geometry_kind::polygon, *service);
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->name, "svc:gis:parcels");
  EXPECT_EQ(layer->schema(), schema);
  EXPECT_FALSE(layer->is_pickable());
  const source_description* source = layer->recordset()->source();
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->name, "parcels");
  ASSERT_EQ(source->columns.size(), 5u);
  EXPECT_EQ(source->columns[2].field_name, "name");
  EXPECT_EQ(layer->recordset()->filler(0).field_list, "c:shape,c:id,c:name,c:area,c:id");

  service_reply reply;
  reply.connection = c;
  reply.service = c->share_service("parcels");
  EXPECT_EQ(ctl.find_service_layer(reply), layer);
  reply.service = c->share_service("no_service");
  EXPECT_EQ(ctl.find_service_layer(reply), nullptr);
}

}  // namespace
}  // namespace velmo
