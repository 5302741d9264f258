#include "plugins/tvlt_carica/plugintv_tvlt_carica.h"

#include "core/date_text.h"
#include "core/files.h"
#include "core/lock_file.h"
#include "core/text_utils.h"
#include "core/work_folder_lock.h"
#include "mapctl/map_control.h"
#include "plugins/common/parcel_digests.h"

namespace velmo {

namespace {

constexpr std::string_view kFolderStep = "get_folder";
constexpr std::string_view kUploadStep = "carica_dati";
constexpr std::string_view kLastStep = "operazione_terminata";

const char* text_of(const char* p) { return p ? p : ""; }

}  // namespace

int32_t current_year() { return string_to_int(apply_date_mask(current_date_text(), "YYYY")); }

plugintv_tvlt_carica::plugintv_tvlt_carica(map_control& map) : plugintv_base(map), server_(map) {
  map.default_wait_caption = std::string(kCaricaCaption);
}

plugintv_tvlt_carica::~plugintv_tvlt_carica() { disconnect(); }

std::string plugintv_tvlt_carica::connection_name() const {
  return context() ? text_of(context()->connection) : "";
}

std::string plugintv_tvlt_carica::user_name() const {
  return context() ? text_of(context()->user) : "";
}

std::string plugintv_tvlt_carica::municipality_file(std::string_view suffix) const {
  return folder + code() + std::string(suffix);
}

int32_t plugintv_tvlt_carica::prepare(int32_t fid, int32_t step) {
  clear_area(0);
  plugintv_session* s = get_session(fid);
  s->set_status(kStepNotFinished);
  s->set_current_step(step);
  const std::string name = s->step_name(step);
  if (name == kFolderStep) {
    const console_context* c = context();
    const bool connected = c && connect(text_of(c->server), c->port, text_of(c->connection),
                                        text_of(c->user), text_of(c->password));
    write_text(0, connected ? "Premere Avanti per selezionare la cartella contenente lo scarico"
                            : "Connessione a tarno non riuscita!!!");
  } else if (name == kUploadStep) {
    write_text(0, "Premere Avanti per ricaricare i dati in remoto");
  } else if (name == kLastStep) {
    disconnect();
    write_text(0, "Operazione terminata, premi chiudi per uscire");
  }
  return 0;
}

int32_t plugintv_tvlt_carica::dostep(int32_t fid, int32_t) {
  clear_area(1);
  plugintv_session* s = get_session(fid);
  const std::string name = s->step_name(s->get_current_step());
  if (name == kFolderStep) {
    folder = add_trailing_backslash(read_text(3));
    root_folder_ = folder;
    for (const std::string& sub : list_subfolders(folder)) {
      const std::string sub_name = strip_trailing_backslash(sub);
      add_choice_texts("Prov. rif: " + sub_name, sub_name);
    }
    s->set_status(kStepFinished);
  } else if (name == kUploadStep) {
    const std::string chosen = read_text(9);
    if (chosen.empty()) {
      write_text(0, "Non hai selezionato Prov. rif.");
      return 0;
    }
    // The step may run again (the folder was in use, or work was left
    // behind): always from the folder field's folder.
    const std::string province = add_trailing_backslash(root_folder_ + chosen);
    // The field viewer would write its older state back over what the
    // upload changes (parcels "L", GPS files emptied): one at a time.
    lock_file in_use(work_folder_lock_path(province));
    if (!in_use.locked()) {
      write_text(1, "Cartella " + chosen +
                        " aperta nel visualizzatore di campo: chiuderlo e ripetere il caricamento");
      return 0;
    }
    folder = province;
    write_text(0, "Leggo elenco comuni");
    read_work_lists();
    // Work that this upload leaves behind is told first; a second "Avanti"
    // on the same folder goes on.
    if (confirmed_folder_ != province) {
      const std::vector<std::string> left = unflagged_changes();
      if (!left.empty()) {
        for (const std::string& line : left) write_text(1, line);
        write_text(1, kLeftBehindQuestion);
        confirmed_folder_ = province;
        return 0;
      }
    }
    confirmed_folder_.clear();
    write_text(0, "Inizio ciclo caricamento");
    upload_all();
    s->set_status(kStepFinished);
  } else if (name == kLastStep) {
    write_text(1, "Fine sessione di upload");
  }
  return 0;
}

int32_t plugintv_tvlt_carica::status(int32_t fid, int32_t) {
  plugintv_session* s = get_session(fid);
  if (s->get_status() == kStepFinished) clear_area(2);
  return s->get_status();
}

bool plugintv_tvlt_carica::connect(const std::string& address, int32_t port,
                                   const std::string& connection, const std::string& user,
                                   const std::string& password) {
  return server_.connect(address, port, connection, user, password);
}

void plugintv_tvlt_carica::disconnect() { server_.disconnect(); }

void plugintv_tvlt_carica::read_work_lists() {
  work_list_files.clear();
  municipality_codes.clear();
  std::vector<std::string> names;
  std::vector<std::string> folders;
  find_files(&folders, names, folder, "*lavorazioni.slt", false);
  for (const std::string& name : names) {
    // First part, code, "lavorazioni.slt": without a code the
    // municipality's other files cannot be named.
    const std::vector<std::string> kept = split(name, "_");
    if (kept.size() < 3) {
      write_text(1, "Elenco lavorazioni senza codice comune: " + name);
      continue;
    }
    work_list_files.push_back(folder + name);
    municipality_codes.push_back(kept[1]);
  }
}

void plugintv_tvlt_carica::upload_all() {
  listed_parcels_.clear();
  every_list_read_ = true;
  for (current = 0; current < work_list_files.size(); ++current) upload_municipality();
  if (every_list_read_) report_unlisted_photos();
}

void plugintv_tvlt_carica::report_unlisted_photos() {
  // No municipality takes them: without a word they would wait for ever.
  const std::string scatti = folder + "scatti/";
  for (const char* pattern : {"*.jpg", "*.slt"}) {
    std::vector<std::string> folders, names;
    find_files(&folders, names, scatti, pattern, false);
    for (const std::string& name : names) {
      const std::vector<std::string> pieces = split(name, "_.");
      if (pieces.size() < 2 || !is_integer(pieces[0])) continue;  // named when read
      if (!listed_parcels_.count(string_to_int(pieces[0])))
        write_text(
            1, "Foto di una particella fuori dagli elenchi di lavorazione, non inviata: " + name);
    }
  }
}

bool plugintv_tvlt_carica::upload_municipality() {
  map_control& m = map();
  write_text(0, "Comune corrente");
  write_text(0, code());
  write_text(0, "Estrazione particelle lavorate");
  const bool list_read = extract_worked_parcels();
  if (list_read) {
    const std::set<int32_t> own = own_parcels();
    listed_parcels_.insert(own.begin(), own.end());
  } else {
    every_list_read_ = false;
  }
  if (!list_read) {
    // An empty layer written back would lose the whole work list.
    write_text(1, "File danneggiato: " + file_name_of(work_list_files[current]));
    return false;
  }
  load_failed_ = false;
  if (const std::string fault = work_file_fault(); !fault.empty()) {
    write_text(1, fault);
    return false;
  }
  write_text(0, "Caricamento foto di campo");
  archive_photos();
  write_text(0, "Caricamento dati");
  const bool uploaded = upload_data();
  // After a failure the layer holds what the file holds: the file stays
  // byte for byte as it was.
  if (uploaded) {
    note_sent_states();
    if (!m.save_layer_file("lavorazioni", work_list_files[current], ""))
      write_text(1, "Errore scrittura elenco lavorazioni");
    struct gps_file {
      const char* layer;
      const char* suffix;
    };
    for (const gps_file& g :
         {gps_file{"gps_poly", "_gps_poligoni.slt"}, gps_file{"gps_refpoint", "_gps_punti.slt"}}) {
      m.clear_layers(g.layer);
      m.save_layer_file(g.layer, municipality_file(g.suffix), "");
    }
  }
  return uploaded;
}

}  // namespace velmo
