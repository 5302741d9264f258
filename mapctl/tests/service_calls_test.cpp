#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/bin_store.h"
#include "core/recordset.h"
#include "mapctl/overlay.h"
#include "mapctl/service_calls.h"
#include "mapctl/tests/service_fixture.h"
#include "platform/base/clock.h"
#include "platform/base/fs.h"
#include "server/service_reply.h"
#include "testsupport/scoped_env.h"

namespace velmo {
namespace {

using testing::service_test;

struct callback_counts {
  int invalidate = 0, repaint = 0;
  int pending_at_repaint = -1;
};

void count_invalidate(void* u) { ++static_cast<callback_counts*>(u)->invalidate; }
void count_repaint(void* u) { ++static_cast<callback_counts*>(u)->repaint; }

std::string store_text(const bin_store& s) {
  return std::string(reinterpret_cast<const char*>(s.data()), s.size());
}

class ServiceCalls : public service_test {};

TEST_F(ServiceCalls, DefaultServiceLayerIsMadeOnFirstUseAndRefilled) {
  connect();
  for (int round = 0; round < 2; ++round) {
    const int32_t id = send("parcels", 1);
    ASSERT_NE(id, 0);
    int32_t errors = -1;
    EXPECT_EQ(ctl.wait_replies(errors), 0);
    EXPECT_EQ(errors, 0);
    map_layer* layer = ctl.find_layer("svc:gis:parcels");
    ASSERT_NE(layer, nullptr) << round;
    EXPECT_EQ(layer->count(), 3) << "emptied before every load, round " << round;
    recordset& rs = *layer->recordset();
    rs.first();
    ASSERT_NE(rs.current_geometry(), nullptr);
    const geo_point first = std::get<polygon>(*rs.current_geometry()).contour[0].points[0];
    EXPECT_DOUBLE_EQ(first.x, 2480100.0);
    EXPECT_DOUBLE_EQ(first.y, 4640000.0);
  }
  EXPECT_TRUE(ctl.replies().empty());
  EXPECT_EQ(ctl.pending_requests, 0);
}

TEST_F(ServiceCalls, CatalogueReloadedWhileAReplyIsPending) {
  connect();
  const int32_t id = send("parcels", 1);
  ASSERT_NE(id, 0);
  ASSERT_EQ(connection->load_catalogue(), 0);
  ASSERT_NE(ctl.find_reply(id)->service.get(), connection->find_service("parcels"))
      << "the reload made new descriptors";
  int32_t errors = -1;
  ctl.wait_replies(errors);
  EXPECT_EQ(errors, 0);
  map_layer* layer = ctl.find_layer("svc:gis:parcels");
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->count(), 3);
  EXPECT_EQ(layer->recordset()->current_record()->get_text_at(1), "p1");
}

TEST_F(ServiceCalls, NamedMissingAndRetainedDestinations) {
  connect();
  ctl.create_recordset("mine_def", "ID int,NAME string(20)");
  map_layer* mine = ctl.add_layer("mine", geometry_kind::polygon, "mine_def");
  ASSERT_NE(mine, nullptr);
  const int32_t to_mine = send("parcels", 1);
  ctl.set_reply_handling(to_mine, "mine", true, "", "", "");
  const int32_t to_nowhere = send("parcels", 1);
  ctl.set_reply_handling(to_nowhere, "no_such_layer", true, "", "", "");
  const int32_t kept = send("parcels", 1);
  ctl.set_reply_handling(kept, "tarno_from_ocx", false, "", "", "");
  int32_t errors = -1;
  EXPECT_EQ(ctl.wait_replies(errors), 1);  // the kept one stays registered
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(mine->count(), 3);
  EXPECT_EQ(ctl.find_layer("no_such_layer"), nullptr);
  EXPECT_EQ(ctl.find_layer("svc:gis:parcels"), nullptr);
  ASSERT_NE(ctl.find_reply(kept), nullptr);
  EXPECT_EQ(ctl.find_reply(kept)->state, reply_complete);

  // Loading a kept reply by hand: unknown ids, layers and selection layers
  // give 1, an unfinished or failed reply 2.
  EXPECT_EQ(ctl.load_reply_into_layer(999, "mine", ""), 1);
  EXPECT_EQ(ctl.load_reply_into_layer(kept, "absent", ""), 1);
  EXPECT_EQ(ctl.load_reply_into_layer(kept, "mine_picked", ""), 1);
  EXPECT_EQ(mine->count(), 3);
  EXPECT_EQ(ctl.load_reply_into_layer(kept, "mine", ""), 0);
  EXPECT_EQ(mine->count(), 6);
  ctl.find_reply(kept)->state = reply_failed;
  EXPECT_EQ(ctl.load_reply_into_layer(kept, "mine", ""), 2);
  ctl.release_reply(kept);
  EXPECT_EQ(ctl.pending_requests, 0);
}

TEST_F(ServiceCalls, BinStoreReadersByKind) {
  connect();
  bin_store params(1);
  params.put_int(5);
  struct Case {
    const char* service;
    int32_t kind;
    std::string expected;
  };
  bin_store row(0);
  row.put_byte(1);
  row.put_string("riga");
  const std::string row_bytes = store_text(row);
  const Case cases[] = {
      {"note", 5, "nota di prova"},                                // raw block as it is
      {"note_rows", 9, std::string("\x01\0\0\0", 4) + row_bytes},  // row count, then the rows
      {"note_rows", 16, row_bytes},                                // the rows alone
      {"note_rows", 1, row_bytes},
  };
  for (const Case& c : cases) {
    bin_store out(0);
    const int32_t id = send(c.service, c.kind, &params);
    ASSERT_NE(id, 0) << c.service << " " << c.kind;
    ctl.find_reply(id)->result_store = &out;
    ctl.set_reply_handling(id, "to_bin_store", false, "", "", "");
    int32_t errors = -1;
    ctl.wait_replies(errors);
    EXPECT_EQ(errors, 0) << c.kind;
    EXPECT_EQ(store_text(out), c.expected) << c.service << " " << c.kind;
  }
  // A store by number from the control's table of return stores.
  bin_store numbered(0);
  ctl.return_stores[7] = &numbered;
  const int32_t id = send("note", 5);
  ctl.set_reply_handling(id, "to_bin_store", false, "", "", "RETURN_BIN_STORE=7");
  int32_t errors = -1;
  ctl.wait_replies(errors);
  EXPECT_EQ(store_text(numbered), "nota di prova");
}

TEST_F(ServiceCalls, ImageServiceWritesItsFileOrFails) {
  connect();
  const std::string path = g.folder() + "foto.bmp";
  int32_t id = send("photo", 5);
  ctl.set_reply_handling(id, "image_service", false, "", "Caption:Tolmview V2", "FILENAME=" + path);
  int32_t errors = -1;
  ctl.wait_replies(errors);
  EXPECT_EQ(errors, 0);
  std::string bytes;
  ASSERT_TRUE(platform::read_file(path, bytes));
  EXPECT_EQ(bytes, std::string(12000, '\0'));

  const std::string bad = g.folder() + "no_folder/foto.bmp";
  id = send("photo", 5);
  ctl.set_reply_handling(id, "tofile_service", false, "", "Caption:Tolmview V2", "FILENAME=" + bad);
  ctl.wait_replies(errors);
  EXPECT_EQ(errors, 1);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Tolmview V2");
  EXPECT_NE(boxes[0].text.find("Service: photo"), std::string::npos) << boxes[0].text;
  EXPECT_NE(boxes[0].text.find("Error text: Cannot write the file \"" + bad + "\""),
            std::string::npos)
      << boxes[0].text;
  EXPECT_TRUE(ctl.replies().empty());
}

TEST_F(ServiceCalls, FailedRepliesAreShownInVisitOrder) {
  connect();
  struct Case {
    const char* options;
    size_t boxes;
    const char* caption;
  };
  const Case cases[] = {
      {"Caption:Tolmview V2", 2, "Tolmview V2"},
      {"mode=x", 2, "Tarno V.2"},
      {"", 0, ""},
  };
  for (const Case& c : cases) {
    boxes.clear();
    const int32_t a = send("fail_a", 1);
    const int32_t b = send("fail_b", 1);
    ctl.set_reply_handling(a, "svc:layer", true, "", c.options, "");
    int32_t errors = -1;
    EXPECT_EQ(ctl.wait_replies(errors), 0);
    EXPECT_EQ(errors, 2) << c.options;
    ASSERT_EQ(boxes.size(), c.boxes) << c.options;
    if (c.boxes == 0) continue;
    EXPECT_EQ(boxes[0].caption, c.caption);
    EXPECT_EQ(boxes[0].icon, platform::ui::MB_ICONWARNING);
    EXPECT_EQ(boxes[0].text,
              "Server: gis\nConnection: app0\nService: fail_a\nTag: \nInternal error: 1\n"
              "Error code: 77\nError text: Foglio inesistente");
    EXPECT_NE(boxes[1].text.find("Service: fail_b"), std::string::npos);
    EXPECT_NE(boxes[1].text.find("Error text: Particella bloccata"), std::string::npos);
    (void)b;
  }
  boxes.clear();
  ctl.request_options.clear();
  send("fail_a", 1);
  EXPECT_FALSE(ctl.wait_replies_default_caption());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Tolmview V2");
  // A program captions them with its own title.
  ctl.default_wait_caption = "Caption:Tolmview LT";
  send("fail_a", 1);
  EXPECT_FALSE(ctl.wait_replies_default_caption());
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].caption, "Tolmview LT");
}

TEST_F(ServiceCalls, SendFailuresAndUnknownNames) {
  connect();
  // Unknown session, application or service: no request, an internal error.
  ctl.set_options("INET_COLLECT_ERRORS=on");
  struct Case {
    int32_t server;
    const char* application;
    const char* service;
    const char* text;
  };
  const Case cases[] = {
      {42, "app0", "parcels", "Unexpected error"},
      {1, "no_app", "parcels", "Unexpected error"},
      {1, "app0", "no_service", "Service doesn't exists on server"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ctl.execute_service(1, c.server, c.application, c.service, nullptr, ""), nullptr)
        << c.application << " " << c.service;
  ASSERT_EQ(ctl.collected_errors.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(ctl.collected_errors[i].internal_error, 2);
    EXPECT_EQ(ctl.collected_errors[i].error_text, cases[i].text);
  }
  EXPECT_TRUE(ctl.replies().empty());
  EXPECT_EQ(ctl.pending_requests, 0);

  // A server that is gone: shown at once with INET_CALL_ERRORS, counted by
  // the next wait with INET_COLLECT_ERRORS.
  ctl.collected_errors.clear();
  g.stop();
  ctl.set_options("INET_CALL_ERRORS=on;INET_COLLECT_ERRORS=on");
  EXPECT_EQ(send("parcels", 1), 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Tarno Server");
  EXPECT_NE(boxes[0].text.find("Service: parcels"), std::string::npos);
  EXPECT_NE(boxes[0].text.find("Error text: No response from server"), std::string::npos);
  ctl.request_options = "Caption:Tolmview V2";
  int32_t errors = -1;
  EXPECT_EQ(ctl.wait_replies(errors), 0);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(boxes.size(), 2u);
  EXPECT_TRUE(ctl.collected_errors.empty());
  ctl.wait_replies(errors);
  EXPECT_EQ(errors, 0) << "a collected error is shown once";

  // Without either option a failed send says nothing.
  ctl.set_options("INET_CALL_ERRORS=off;INET_COLLECT_ERRORS=off");
  EXPECT_EQ(send("parcels", 1), 0);
  ctl.wait_replies(errors);
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(boxes.size(), 2u);
}

// The kinds and parameter bytes the server received, through echo_kind.
TEST_F(ServiceCalls, CompressionAndKindSwap) {
  for (const bool capable : {false, true}) {
    SCOPED_TRACE(capable ? "msc" : "no msc");
    if (capable) {
      g.stop();
      ctl.remove_server(session->server_id);
    }
    connect(capable ? std::vector<std::string>{"--hello", "capv5;msc"}
                    : std::vector<std::string>{});
    ASSERT_EQ(session->swap_large_kinds, capable);
    bin_store params(1);
    params.put_string("Foglio 12, particelle da 1 a 300");
    params.put_int(2480000);
    for (int i = 0; i < 500; ++i) params.put_int(i);  // something worth deflating
    struct Case {
      int32_t kind, received;
    };
    const Case cases[] = {
        {4, 4}, {9, 9}, {18, 18}, {5, 5}, {13, capable ? 14 : 13}, {14, capable ? 14 : 13},
    };
    for (const Case& c : cases) {
      const int32_t id = send("echo_kind", c.kind, &params);
      ASSERT_NE(id, 0) << c.kind;
      ctl.set_reply_handling(id, "tarno_from_ocx", false, "", "", "");
      int32_t errors = -1;
      ctl.wait_replies(errors);
      ASSERT_EQ(errors, 0) << c.kind;
      service_reply* r = ctl.find_reply(id);
      ASSERT_NE(r, nullptr);
      EXPECT_EQ(r->kind, c.kind) << "the reply keeps the caller's kind";
      const std::string_view d = r->data();
      ASSERT_GE(d.size(), 9u);
      int32_t received = 0;
      std::memcpy(&received, d.data() + 5, 4);
      EXPECT_EQ(received, c.received) << c.kind;
      EXPECT_EQ(d.substr(9), store_text(params))
          << "the server expanded what was deflated, kind " << c.kind;
      ctl.release_reply(id);
    }
  }
}

TEST_F(ServiceCalls, ReplyIdsDefaultKindAndRepaintOncePerBatch) {
  connect();
  callback_counts counts;
  ctl.set_repaint_now_callback(&count_repaint, &counts);
  ctl.set_invalidate_callback(&count_invalidate, &counts);
  std::vector<int32_t> ids;
  for (int i = 0; i < 3; ++i) ids.push_back(send("parcels", 0));
  EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(counts.repaint, 1);
  EXPECT_EQ(counts.invalidate, 1);  // after the first request only
  EXPECT_EQ(ctl.find_reply(1)->kind, 1) << "kind 0 takes the service's default";
  ctl.release_reply(1);
  EXPECT_EQ(send("parcels", 1), 4);
  ctl.release_reply(3);
  EXPECT_EQ(send("parcels", 1), 5) << "one above the highest registered";
  EXPECT_EQ(counts.repaint, 1);
  EXPECT_EQ(ctl.busy_depth, 0);
  int32_t errors = -1;
  EXPECT_EQ(ctl.wait_replies(errors), 0);
  EXPECT_EQ(ctl.pending_requests, 0);
  send("parcels", 1);
  EXPECT_EQ(counts.repaint, 2) << "a new batch repaints again";
  ctl.wait_replies(errors);
}

TEST_F(ServiceCalls, CachedServiceIsAnsweredWithoutRequest) {
  connect();
  bin_store params(1);
  params.put_string("chiave");
  std::vector<std::string> answers;
  std::vector<int> executes;
  for (int round = 0; round < 2; ++round) {
    bin_store out(0);
    const int32_t id = send("cached", 5, &params);
    ASSERT_NE(id, 0);
    EXPECT_EQ(ctl.find_reply(id)->cached, round == 1);
    ctl.find_reply(id)->result_store = &out;
    ctl.set_reply_handling(id, "to_bin_store", false, "", "", "");
    int32_t errors = -1;
    ctl.wait_replies(errors);
    EXPECT_EQ(errors, 0);
    answers.push_back(store_text(out));
    executes.push_back(g.stat("execute"));
  }
  EXPECT_EQ(answers, (std::vector<std::string>{"abc", "abc"}));
  EXPECT_EQ(executes[1], executes[0]) << "the second call sent no request";
}

TEST(ServiceCallSettings, TheWaitLimitIsASetting) {
  struct Case {
    const char* value;
    int64_t limit_ms;
  } cases[] = {{nullptr, 120000}, {"30", 30000}, {"0", 120000}, {"abc", 120000}};
  for (const Case& c : cases) {
    velmo::testing::scoped_env env("VELMO_REPLY_WAIT_LIMIT",
                                   c.value ? std::optional<std::string>(c.value) : std::nullopt);
    map_control ctl;
    EXPECT_EQ(ctl.reply_wait_limit_ms, c.limit_ms) << (c.value ? c.value : "unset");
  }
}

TEST_F(ServiceCalls, PausesAndTheWaitLimitRunOnTheClock) {
  connect();
  EXPECT_EQ(ctl.reply_wait_limit_ms, 120000);
  platform::manual_clock clock;
  platform::scoped_clock use(clock);
  // Three polls answered "not complete": three pauses of 300 ms between walks.
  int32_t id = send("slow", 5);
  ctl.set_reply_handling(id, "execute_service", false, "", "", "");
  int32_t errors = -1;
  ctl.wait_replies(errors);
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(clock.sleeps(), (std::vector<int64_t>{300, 300, 300}));
  EXPECT_TRUE(ctl.replies().empty());

  // check_reply: one step at a time.
  id = send("slow", 5);
  std::vector<int32_t> steps;
  for (int i = 0; i < 4; ++i) steps.push_back(ctl.check_reply(id));
  EXPECT_EQ(steps, (std::vector<int32_t>{0, 0, 0, id}));
  ctl.release_reply(id);

  // A reply the server keeps open ends the wait at the limit with an error.
  ctl.reply_wait_limit_ms = 3000;
  const int64_t before = platform::now_ms();
  id = send("held", 5);
  ctl.set_reply_handling(id, "execute_service", false, "", "Caption:Tolmview V2", "");
  EXPECT_EQ(ctl.wait_replies(errors), 0);
  EXPECT_EQ(errors, 1);
  EXPECT_GE(platform::now_ms() - before, 3000);
  EXPECT_LT(platform::now_ms() - before, 3600);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.find("Service: held"), std::string::npos);
  EXPECT_NE(boxes[0].text.find("Error text: No response from server"), std::string::npos);
  EXPECT_TRUE(ctl.replies().empty());
  EXPECT_EQ(ctl.pending_requests, 0);
}

// The thread blocks while a call runs: the map is painted first with the
// prompt of what it waits for, the send's and then the wait's.
TEST_F(ServiceCalls, TheMapShowsItsWaitPromptBeforeEachBlockingPart) {
  connect();
  std::vector<std::u16string> prompts;
  std::pair<map_control*, std::vector<std::u16string>*> user{&ctl, &prompts};
  ctl.set_repaint_now_callback(
      [](void* u) {
        auto* self = static_cast<std::pair<map_control*, std::vector<std::u16string>*>*>(u);
        self->second->push_back(overlay_prompt(*self->first));
      },
      &user);
  struct Case {
    const char* service;
    std::vector<std::u16string> prompts;
  } cases[] = {
      {"parcels", {u"Apertura operazione remota in corso..."}},
      {"slow", {u"Apertura operazione remota in corso...", u"Operazione remota in corso..."}},
  };
  platform::manual_clock clock;
  platform::scoped_clock use(clock);
  for (const Case& c : cases) {
    prompts.clear();
    const int32_t id = send(c.service, 0);
    ASSERT_NE(id, 0) << c.service;
    ctl.set_reply_handling(id, "execute_service", false, "", "", "");
    int32_t errors = -1;
    ctl.wait_replies(errors);
    EXPECT_EQ(errors, 0) << c.service;
    EXPECT_EQ(prompts, c.prompts) << c.service;
    EXPECT_EQ(ctl.opening_depth, 0) << c.service;
    EXPECT_EQ(overlay_prompt(ctl), u"") << c.service << ": the prompt goes after";
  }
}

// While held, a server whose last exchange got no answer is not called
// again, and what fails for want of an answer is left for the caller to
// tell: no error, no box.
TEST_F(ServiceCalls, HeldCallsToAServerThatStoppedAnsweringAreNeitherSentNorReported) {
  connect();
  ctl.options.collect_errors = true;
  ctl.options.immediate_errors = true;
  session->no_answer = true;  // as after an exchange that got nothing back
  ctl.hold_unanswered = true;
  const int executes = g.stat("execute");
  EXPECT_EQ(send("parcels", 1), 0);
  EXPECT_EQ(g.stat("execute"), executes) << "nothing was sent";
  int32_t errors = -1;
  ctl.wait_replies(errors);
  EXPECT_EQ(errors, 0);
  EXPECT_TRUE(boxes.empty());
  // A server that stops now: its one failure is not reported either.
  session->no_answer = false;
  g.stop();
  EXPECT_EQ(send("parcels", 1), 0);
  EXPECT_TRUE(session->no_answer);
  ctl.wait_replies(errors);
  EXPECT_EQ(errors, 0);
  EXPECT_TRUE(boxes.empty());
  // Not held, the failure is an error as ever.
  ctl.hold_unanswered = false;
  EXPECT_EQ(send("parcels", 1), 0);
  ctl.wait_replies(errors);
  EXPECT_EQ(errors, 1) << "collected for the wait";
  ASSERT_EQ(boxes.size(), 1u) << "and shown at once";
  EXPECT_EQ(boxes[0].caption, "Tarno Server");
}

TEST(ServiceCallsOffline, ProcessingNothingInvalidatesAndSucceeds) {
  map_control ctl;
  callback_counts counts;
  ctl.set_invalidate_callback(&count_invalidate, &counts);
  std::vector<server_error> errors;
  EXPECT_TRUE(ctl.process_replies(errors));
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(counts.invalidate, 1);
  EXPECT_EQ(ctl.check_reply(1), 0);
  EXPECT_EQ(ctl.read_reply_value(1, "/nowhere"), 1);
  ctl.set_reply_handling(1, "x", true, "", "Caption:A", "");
  EXPECT_TRUE(ctl.request_options.empty()) << "no such reply changes nothing";
}

}  // namespace
}  // namespace velmo

namespace velmo {
namespace {

// A refusal for want of the right reads as the user's, and keeps the
// server's reason where it names one; other errors keep their report.
TEST(ErrorBoxText, ARightsRefusalIsToldAsTheUsersWithItsReason) {
  struct Case {
    int32_t internal_error, code;
    const char* text;
    const char* want;  // nullptr: the formatted report
  } cases[] = {
      {1, 13, "Diritti insufficienti", "Utente non autorizzato"},
      {1, 13, "", "Utente non autorizzato"},
      {1, 13, "Utente non autorizzato a modificare", "Utente non autorizzato a modificare"},
      {1, 13, "Diritti insufficienti: il soggetto non \xC3\xA8 associato all'utente",
       "Utente non autorizzato: il soggetto non \xC3\xA8 associato all'utente"},
      {1, 13, "Lock 7 di un altro utente: demo",
       "Utente non autorizzato: Lock 7 di un altro utente: demo"},
      {1, 12, "Diritti insufficienti", nullptr},
      {2, 13, "Diritti insufficienti", nullptr},
  };
  for (const Case& c : cases) {
    server_error e;
    e.internal_error = c.internal_error;
    e.error_code = c.code;
    e.error_text = c.text;
    EXPECT_EQ(error_box_text(e), c.want ? std::string(c.want) : e.format_text()) << c.text;
  }
}

}  // namespace
}  // namespace velmo
