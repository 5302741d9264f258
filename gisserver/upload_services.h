// The services of the console's upload plug-in (application "tvlt"), and
// the strict reader of its request "carica_dati".
//
// Copied from the main program's catalogue (entity_services.h,
// demo_map.h): "get_id_indirizzo", "get_ip_from_idp", "get_seq_val" and
// the photo archive "storage:fotocampo". Added:
//   get_id_condiz [1], "t": the first cross-compliance overlay of
//       tvlt_overlay_condiz (lowest ovr_id) whose description matches the
//       pattern (bound as LIKE) → ovr_id int.
//   carica_dati [4], kUploadLayout:upload: one municipality's field work,
//       taken whole or refused whole. No rows.
//
// The request: a value store in marker mode (core/bin_store.h) holding
// fifteen lists; each item opens with 01 01, each list ends with 01 00.
// Per item (i int, s short, d double, t text, D date, g block, G block or
// null; strict_params.h):
//    1-3  worked parcels, the same three times: D data_lav - 1 s, t user,
//         i id_particella, D data_lav, D data_lav, o cod_tecnico (the
//         technician of the work list; older clients send no sixth value)
//    4    soil: i n (from 1 in each parcel), D 9999-12-31, i year, t user,
//         D data_lav, d area, G polygon, i cod_varieta, i id_indirizzo,
//         i id_particella, s 0
//    5    plants: as 4 up to data_lav, i point count, G multipoint,
//         i cod_varieta, i id_indirizzo, i id_particella
//    6    tree units: D data_lav, t user, i id_particella, i n, i tipo_unar,
//         i 0, i area, sesto_su_fila, sesto_tra_file, num_ceppi, anno_impi,
//         t forma_all, i flag_irri, cod_dest_prod, cod_tipo_colt,
//         t cod_varieta ("0" for none), i num_pian_prod, cod_tipo_vari,
//         cod_tipo_vign, tipo_impi, t iden_regi, i supplementari, year,
//         id_indirizzo
//    7    shooting points: D data_rec, t cod_tecnico, i rotation, t user,
//         g point, i new id
//    8    photos: i id_particella, i shooting point's new id, i archive file
//         id, t user, t "arc<id>.jpg"
//    9-12 cross-compliance: always empty
//    13   GPS points: i new id, g point, d z, t description, d x_gps, y_gps,
//         x_gb, y_gb, z, i positions, d dx, d dy, t cod_tecnico, D data_lav
//    14   GPS polygons, tolerance above 0: i point's new id, g polygon,
//         d 0.0, t acquisition_mode, i tolerance, i cod_vari, t cod_tecnico,
//         D data_lav, i num_pos_corr, i num_pos_tot
//    15   GPS polygons, tolerance 0: as 14 without the tolerance
// Every user must be the session's, every id_indirizzo that user's, and
// lists 9-12 empty; every parcel named (lists 1-6 and 8) must be in one of
// the user's own work lists and under no unreleased lock of another user
// (code 13); otherwise the request is refused and nothing stored. One
// request is applied once: a digest of its values is kept per user in
// tvlt_carichi_impronte (utente, impronta, id_carico), and the same request
// again answers success without changing anything, so a client resending
// after a lost reply is safe. A failure of the database says what failed.
//
// Storage: one row of tvlt_carichi per accepted request (id_carico, utente,
// ricevuto YYYYMMDDHHMISS) and one row of tvlt_carico_valori per value
// (id_carico, lista 1-15, voce from 1, posizione from 1, valore: an
// integer, a real, a text — dates as "YYYYMMDDHHMISS" — a blob or null).
// The same transaction applies the field work to the entity tables
// (upload_apply.h), keeping the versions it replaces in the save
// services' history tables.
//
// Not thread-safe: called under the protocol engine's lock.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "gisserver/database.h"
#include "gisserver/services.h"
#include "gisserver/strict_params.h"

namespace gisserver {

// The layout of "carica_dati".
extern const char* const kUploadLayout;

using upload_action = service_result (*)(gis_database& db, const strict_params& p,
                                         const std::string& user, int32_t rights);

// The strict action of that name (entity_services.h), or null.
upload_action find_upload_action(std::string_view name);

// The upload tables when missing, the copies of `from`'s services and the
// added ones in the catalogue of `application`; false with a reason.
bool put_upload_services(gis_database& db, const std::string& application, const std::string& from,
                         std::string& why);

}  // namespace gisserver
