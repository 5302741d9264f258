// What must hold before a municipality's field work is sent: every work
// file there loads whole (a damaged one would go as an empty layer and
// the server would take its emptiness for the technician's work), and the
// soil and plant files of worked parcels are there at all.
#include <set>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/layer_file.h"
#include "core/record.h"
#include "core/recordset.h"
#include "core/text_utils.h"
#include "plugins/common/parcel_digests.h"
#include "plugins/common/work_file_layouts.h"
#include "plugins/tvlt_carica/plugintv_tvlt_carica.h"

namespace velmo {

std::string plugintv_tvlt_carica::work_file_fault() const {
  for (const carica_work_file& f : kCaricaWorkFiles) {
    const std::string path = municipality_file(f.suffix);
    const std::string name = code() + std::string(f.suffix);
    if (!file_exists(path)) {
      if (f.needed_for_worked && !worked_parcels.empty()) return "File mancante: " + name;
      continue;
    }
    recordset rs(f.kind, "check", f.columns);
    if (!layer_file_load(rs, path)) return "File danneggiato: " + name;
  }
  return "";
}

std::vector<std::string> plugintv_tvlt_carica::unflagged_changes() const {
  std::vector<std::string> lines;
  for (size_t k = 0; k < work_list_files.size(); ++k) {
    const std::string& code = municipality_codes[k];
    parcel_states then, now;
    if (!read_parcel_states(digest_file_path(folder, code), then)) continue;
    if (!current_parcel_states(folder, code, now)) continue;  // stopped with its message later
    recordset work(geometry_kind::none, "work", kCaricaWorkColumns);
    if (!layer_file_load(work, work_list_files[k])) continue;
    std::set<int32_t> flagged;
    for (int32_t slot = 0; slot < work.count(); ++slot)
      if (work.record_at(slot)->get_text("cod_lavorazione") == "M")
        flagged.insert(work.record_at(slot)->get_long("id_particella"));
    std::string parcels;
    for (int32_t p : changed_parcels(then, now))
      if (!flagged.count(p)) parcels += (parcels.empty() ? "" : ", ") + int_to_string(p);
    if (!parcels.empty())
      lines.push_back(
          "Comune " + code +
          ": particelle modificate ma non segnate come lavorate, non inviate: " + parcels);
  }
  return lines;
}

void plugintv_tvlt_carica::note_sent_states() const {
  const std::string path = digest_file_path(folder, code());
  parcel_states then, now;
  if (!read_parcel_states(path, then) || !current_parcel_states(folder, code(), now)) return;
  for (const auto& [parcel, record] : worked_parcels) {
    const auto found = now.find(parcel);
    if (found == now.end()) then.erase(parcel);
    else then[parcel] = found->second;
  }
  write_parcel_states(path, then);
}

}  // namespace velmo
