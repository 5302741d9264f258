// The control object: construction with its message table, destruction in
// the order of ownership.

#include "mapctl/map_control.h"

#include <cmath>

#include "core/record_filter.h"
#include "mapctl/client_entry.h"
#include "platform/gfx/screen.h"
#include "server/net_settings.h"
#include "server/pipe_manager.h"
#include "server/server_session.h"
#include "server/service_reply.h"

namespace velmo {

namespace {

struct message_entry {
  std::string_view section, key, text;
};

// The fixed texts of prompts, wait messages, measures and errors, in
// Windows-1252 ("\xB0" is the degree sign, "\xE8" e grave).
constexpr message_entry kMessages[] = {
    {"pick", "zoom_wnd_1", "Zoom finestra 1\xB0punto"},
    {"pick", "zoom_wnd_2", "Zoom finestra 2\xB0punto"},
    {"pick", "user_wnd_1", "Tracciare una finestra 1\xB0punto"},
    {"pick", "user_wnd_2", "Tracciare una finestra 2\xB0punto"},
    {"pick", "ntt", "Click su mappa per selezionare un oggetto"},
    {"pick", "vtx_snap", "Indicare punto di incontro"},
    {"pick", "vtx_source", "Selezionare vertice o linea (1\xB0 punto)"},
    {"pick", "vtx_dest", "Selezionare destinazione (2\xB0 punto)"},
    {"pick", "drag_source", "Punto origine(1\xB0 punto)"},
    {"pick", "drag_dest", "Punto destinazione (2\xB0 punto)"},
    {"draw", "polygon", "Disegna poligono (click destro per terminare)"},
    {"draw", "poly_buff", "Disegna linea (click destro per terminare)"},
    {"draw", "line", "Disegna linea (click destro per terminare)"},
    {"cut", "polygon", "Traccia linea di taglio (click destro per terminare)"},
    {"wait", "remote", "Operazione remota in corso..."},
    {"wait", "open_remote", "Apertura operazione remota in corso..."},
    {"wait", "raster", "Operazione sul raster in corso..."},
    {"wait", "geom", "Operazione geometrica in corso..."},
    {"wait", "down_http", "Download HTTP in corso..."},
    {"measure", "mouse", "Mouse"},
    {"measure", "perimeter", "Perimetro: "},
    {"measure", "area", "Area: "},
    {"measure", "length", "Lunghezza: "},
    {"net", "err_net", "Network layer error"},
    {"net", "err_service", "Service doesn't exists on server"},
    {"net", "err_generic", "Unexpected error"},
    {"net", "err_no_reply", "No response from server"},
    {"net", "req_not_exists", "Server doesn't recognize your request"},
    {"tarno.tool.ppicker", "pick_point", "Pick point on map"},
    {"tarno.tool.ppicker", "move_point", "Pick point to move"},
    {"tarno.tool.ppicker", "move_dest", "Pick destination position"},
    {"connection.error", "err_conn", "Errore in fase di connessione al server remoto"},
    {"connection.error", "err_user", "Nome utente/password errato"},
    {"connection.error", "err_no_conn", "Il server non riconosce la connessione richiesta"},
    {"connection.error", "err_ver",
     "Il server \xE8 troppo 'recente' per il client corrente, \xE8 necessario aggiornare il "
     "software."},
    {"server.error", "err_srv", "Impossibile aprire una connessione con il server"},
};
static_assert(std::size(kMessages) == 36);

}  // namespace

map_control::map_control() : pipes_(std::make_unique<pipe_manager>()) {
  reply_wait_limit_ms = int64_t(reply_wait_limit_s()) * 1000;
  for (const message_entry& m : kMessages) message_table.set(m.key, m.text, m.section);
  dpi_x = int32_t(std::lround(platform::gfx::screen_dpi_x()));
  dpi_y = int32_t(std::lround(platform::gfx::screen_dpi_y()));
}

map_control::~map_control() {
  pipes_.reset();
  for (auto& [name, slot] : layers_) slot.records.reset();
  for (auto& [name, slot] : layers_) slot.picks.reset();
  current_layer = pick_context = nullptr;
  mode.layer = nullptr;
  mode_stack.clear();
  layers_.clear();
  recordset_defs_.clear();
  replies_.clear();
  for (auto& [id, session] : servers_) session->shutdown();
  servers_.clear();
  clients_.clear();
}

}  // namespace velmo
