#include "plugins/tvlt_scarica/plugintv_tvlt_scarica.h"

#include "core/files.h"
#include "core/text_utils.h"
#include "mapctl/map_control.h"

namespace velmo {

namespace {

constexpr std::string_view kParcelsCommand = "scarica_particelle";
constexpr std::string_view kLastStep = "operazione_terminata";
constexpr std::string_view kNoConnection = "Connessione a tarno non riuscita!!!";
constexpr std::string_view kStartPrompt = "Premi avanti per iniziare il download";

// What a step's prepare shows before its prompt.
enum class shows {
  connection,  // nothing: it connects first
  year,
  work_list,
  year_and_sector,
};

// A step that asks for one value.
struct asking_step {
  std::string_view name;
  bool centroids;  // a step of the centroid command, else of "scarica_particelle"
  shows before;
  std::string_view prompt;
  std::string_view missing;
  std::string plugintv_tvlt_scarica::*keeps;
  bool upper;         // kept upper-cased
  bool names_a_path;  // the value becomes a folder or file name
};

const asking_step kAskingSteps[] = {
    {"chiedi_anno", false, shows::connection, "Immetti anno di riferimento",
     "Non hai inserito l'anno di riferimento", &plugintv_tvlt_scarica::year, false, false},
    {"chiedi_prov_rif", false, shows::year, "Immetti elenco di lavorazione (es. 2009086)",
     "Non hai inserito l'elenco di lavorazione", &plugintv_tvlt_scarica::list_or_province, false,
     true},
    {"chiedi_cod_nazionale", false, shows::work_list, "Immetti il codice nazionale",
     "Non hai inserito il codice nazionale ", &plugintv_tvlt_scarica::municipality_code, true,
     true},
    {"chiedi_campagna", true, shows::connection, "Immetti anno di riferimento",
     "Non hai inserito l'anno di riferimento", &plugintv_tvlt_scarica::year, false, false},
    {"chiedi_settore", true, shows::year, "Immetti codice settore TolmConvoca di riferimento",
     "Non hai inserito il settore di riferimento", &plugintv_tvlt_scarica::sector, false, false},
    {"chiedi_prov_rif", true, shows::year_and_sector,
     "Immetti provincia di riferimento TolmConvoca", "Non hai inserito la provincia di riferimento",
     &plugintv_tvlt_scarica::list_or_province, false, true},
};

const asking_step* find_asking_step(std::string_view name, bool centroids) {
  for (const asking_step& s : kAskingSteps)
    if (s.name == name && s.centroids == centroids) return &s;
  return nullptr;
}

// The download step of the command.
std::string_view download_step(bool centroids) {
  return centroids ? "scarica_cent_isole" : "scarica_tutto";
}

// True for a value that could only name a path outside the chosen folder:
// separators, "..", a drive's colon or a control character.
bool is_unsafe_name(std::string_view value) {
  if (value.find("..") != std::string_view::npos) return true;
  for (char c : value) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || c == ':' || u < 0x20 || u == 0x7F) return true;
  }
  return false;
}

const char* text_of(const char* p) { return p ? p : ""; }

}  // namespace

plugintv_tvlt_scarica::plugintv_tvlt_scarica(map_control& map) : plugintv_base(map), server_(map) {
  map.default_wait_caption = std::string(kScaricaCaption);
}

plugintv_tvlt_scarica::~plugintv_tvlt_scarica() { disconnect(); }

bool plugintv_tvlt_scarica::is_centroid_command() const {
  const console_context* c = context();
  return !(c && c->function && kParcelsCommand == c->function);
}

int32_t plugintv_tvlt_scarica::prepare(int32_t fid, int32_t step) {
  clear_area(0);
  plugintv_session* s = get_session(fid);
  s->set_status(kStepNotFinished);
  s->set_current_step(step);
  const std::string name = s->step_name(step);
  const bool centroids = is_centroid_command();
  if (const asking_step* a = find_asking_step(name, centroids)) {
    std::string_view prompt = a->prompt;
    switch (a->before) {
      case shows::connection: {
        const console_context* c = context();
        if (!c || !connect(text_of(c->server), c->port, text_of(c->connection), text_of(c->user),
                           text_of(c->password)))
          prompt = kNoConnection;
        break;
      }
      case shows::year:
        write_text(1, "Anno di riferimento:");
        write_text(1, year);
        break;
      case shows::work_list:
        write_text(1, "Stai lavorando sull'elenco:");
        write_text(1, list_or_province);
        break;
      case shows::year_and_sector:
        write_text(1, "Stai lavorando:");
        write_text(1, year);
        write_text(1, "Settore " + sector);
        break;
    }
    write_text(0, prompt);
  } else if (name == download_step(centroids)) {
    write_text(1, centroids ? "Prov rif:" : "Codice comune:");
    write_text(1, centroids ? list_or_province : municipality_code);
    write_text(0, kStartPrompt);
  }
  if (name == kLastStep) write_text(1, "Fine sessione di download");
  return 0;
}

int32_t plugintv_tvlt_scarica::dostep(int32_t fid, int32_t) {
  plugintv_session* s = get_session(fid);
  const std::string name = s->step_name(s->get_current_step());
  const bool centroids = is_centroid_command();
  if (const asking_step* a = find_asking_step(name, centroids)) {
    std::string text = read_text(2);
    if (a->upper) text = to_upper(text);
    if (text.empty()) {
      write_text(1, a->missing);
    } else if (a->names_a_path && is_unsafe_name(text)) {
      write_text(1, "Valore non valido");
    } else {
      this->*(a->keeps) = std::move(text);
      s->set_status(kStepFinished);
    }
    return 0;
  }
  if (name != download_step(centroids)) return 0;
  folder = add_trailing_backslash(add_trailing_backslash(read_text(3)) + list_or_province);
  if (session_id() == 0) {
    write_text(1, kNoConnection);
  } else {
    make_dir(folder);
    if (centroids) download_centroids();
    else download_municipality();
  }
  disconnect();
  write_text(0, "Operazione terminata, premi chiudi per uscire");
  s->set_status(kStepFinished);
  return 0;
}

int32_t plugintv_tvlt_scarica::status(int32_t fid, int32_t) {
  plugintv_session* s = get_session(fid);
  if (s->get_status() == kStepFinished) clear_area(2);
  return s->get_status();
}

bool plugintv_tvlt_scarica::connect(const std::string& address, int32_t port,
                                    const std::string& connection, const std::string& user,
                                    const std::string& password) {
  return server_.connect(address, port, connection, user, password);
}

void plugintv_tvlt_scarica::disconnect() { server_.disconnect(); }

}  // namespace velmo
