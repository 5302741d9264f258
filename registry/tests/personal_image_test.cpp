// The personal image's download from a local HTTP server: saved and
// shown, cancelled, failed, and addresses that are no web addresses.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "platform/base/fs.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/codec.h"
#include "platform/gfx/graphics.h"
#include "platform/net/tcp_socket.h"
#include "registry/personal_image.h"
#include "registry/small_windows.h"
#include "registry/tests/peoplebook_fixture.h"

namespace velmo::testing {
namespace {

namespace net = platform::net;

// Answers every GET with `body` as a PNG (a path of "missing" with a 404
// page) until stopped; counts requests.
class image_server {
 public:
  explicit image_server(std::string body) : body_(std::move(body)) {
    EXPECT_TRUE(listener_.listen("127.0.0.1", 0));
    thread_ = std::thread([this] { serve(); });
  }
  ~image_server() {
    stop_ = true;
    thread_.join();
  }
  int32_t port() const { return listener_.port(); }
  int requests() const { return requests_; }

 private:
  void serve() {
    while (!stop_) {
      net::tcp_socket s = listener_.accept(50);
      if (!s.is_open()) continue;
      std::string request;
      uint8_t buf[1024];
      while (request.find("\r\n\r\n") == std::string::npos && s.wait_readable(2000) > 0) {
        const long n = s.recv_some(buf, sizeof buf);
        if (n <= 0) break;
        request.append(reinterpret_cast<char*>(buf), size_t(n));
      }
      ++requests_;
      // A path of "missing" is not there: an error page, as web servers answer.
      const bool missing = request.substr(0, request.find('\r')).find("/missing") != std::string::npos;
      const std::string body = missing ? "<html><body>404 Not Found</body></html>" : body_;
      const std::string answer =
          std::string(missing ? "HTTP/1.1 404 Not Found\r\nContent-Type: text/html"
                              : "HTTP/1.1 200 OK\r\nContent-Type: image/png") +
          "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" +
          body;
      s.send_all(reinterpret_cast<const uint8_t*>(answer.data()), answer.size(), 2000);
    }
  }
  std::string body_;
  net::tcp_listener listener_;
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  std::thread thread_;
};

std::string small_png() {
  platform::gfx::Bitmap b(8, 4, platform::gfx::PixelFormat::kRgb32);
  platform::gfx::Graphics(b).clear(platform::gfx::Color(200, 40, 40));
  std::vector<uint8_t> png;
  platform::gfx::encode_image(b, "image/png", &png);
  return std::string(png.begin(), png.end());
}

using personal_image = peoplebook_fixture;

TEST_F(personal_image, DownloadSavedShownCancelledFailedOrRefused) {
  profile_context context;
  const std::string png = small_png();
  image_server server(png);
  int closed_port = 0;
  {
    net::tcp_listener gone;
    ASSERT_TRUE(gone.listen("127.0.0.1", 0));
    closed_port = gone.port();
  }
  const std::string base = "http://127.0.0.1:" + std::to_string(server.port()) + "/img/";
  struct Case {
    const char* name;
    std::string url;
    bool choose;  // the save dialog answers a path
    std::string box;
    bool saved;
  };
  const Case cases[] = {
      {"saved and shown", base + "photo.png", true, "", true},
      {"cancelled", base + "photo.png", false, "Scaricamento immagine annullato", false},
      {"failed", "http://127.0.0.1:" + std::to_string(closed_port) + "/photo.gif", true,
       "Errore in fase di scaricamento dell'immagine personale dal web", false},
      {"file address", "file:///tmp/photo.png", true, "Indirizzo web non valido", false},
      // The error page is never saved as the image.
      {"not found", base + "missing.png", true,
       "Errore in fase di scaricamento dell'immagine personale dal web", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string target = data.file(std::string(c.name) + ".png");
    std::u16string proposed;
    hooks.chooser = [&](const ui::ChooserCall& call) -> std::optional<std::u16string> {
      EXPECT_EQ(call.kind, ui::ChooserKind::SaveFile);
      proposed = call.initial;
      if (!c.choose) return std::nullopt;
      return to_wide(target);
    };
    rehook();
    bool shown = false;
    on_dialog = [&](ui::Dialog& d) {
      EXPECT_EQ(d.template_id(), IDD_FINESTRA_IMMAGINE);
      shown = dynamic_cast<FinestraImmagine&>(d).viewer().has_image();
      return int(ui::IDCANCEL);
    };
    boxes.clear();
    const int before = server.requests();
    download_personal_image(context, nullptr, c.url);
    std::vector<std::string> seen;
    for (const seen_box& b : boxes) seen.push_back(b.text);
    EXPECT_EQ(seen, c.box.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.box});
    EXPECT_EQ(shown, c.saved);
    std::string bytes;
    EXPECT_EQ(platform::read_file(target, bytes), c.saved);
    if (c.saved) {
      EXPECT_EQ(bytes, png);
      EXPECT_EQ(proposed, u"PHOTO.PNG");
      EXPECT_EQ(server.requests(), before + 1);
    } else if (!c.choose) {
      EXPECT_EQ(server.requests(), before);  // nothing fetched after a cancel
    }
  }
}

}  // namespace
}  // namespace velmo::testing
