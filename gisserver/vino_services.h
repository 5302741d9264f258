// The services of the vineyard survey cards (table schede_vino of
// entity_tables.h), the applications and plots declared on parcels, and
// the tree units the server makes from a card, with their demo rows.
// Parameters are decoded strictly (strict_params.h):
//
//   load_rili_sche_vino_new [1] i      a card that is not archived: data_camp,
//       codi_tecn, codi_ente, stat_colt, data_impi, sest_traf ... fili_usat,
//       codi_doma, nume_appe (text; empty when null)
//   aggiorna_rili_sche_vino_new [2] EtiiEi{17}TIi   the card values,
//       codi_doma, nume_appe, card id; an unknown or archived card is refused
//   inserisci_rili_sche_vino_new [2] gEtiiEi{17}gdgdTI   polygon, card values,
//       band and its area, half-spacing polygon and its area, codi_doma,
//       nume_appe; the polygon must be one (its box is kept)
//   scadi_rili_sche_vino [2] i         archives the card (get_rili_sche_vino
//       no longer lists it)
//   elenco_domande_appezzamenti [13] *[i]   per parcel id, in item order, the
//       rows of domande_appezzamenti: cod_domanda, descrizione, appezzamento
//   insert_rili_unar / scari_rili_unar [2] iti   card id, user, id_indirizzo:
//       the user and id must be the session's (utenti_dati), else refused;
//       insert replaces the card's vine units (tipo_unar 4, iden_regi
//       "RILI<card>") on every parcel whose box meets the card's and is
//       refused when none does; scari deletes them
//
// Demo: every card gets values for all its fields (the last card without
// dates); the decode lists FLAG_IRRI, VERA_FORM_ALLE, COD_VARI_UNI,
// GIACITURA and FORMA_ALL (flag: the training form); each parcel P declares
// application "DU<P/2>" plot 1 (described after P, so the two parcels of
// one application give the pair twice) and plot 2 + P % 2.
//
// Runs on the calling worker's connection, one call at a time.
#pragma once

#include <string>
#include <string_view>

#include "gisserver/database.h"
#include "gisserver/save_services.h"

namespace gisserver {

// The action of that name ("vino_..."), or null.
save_action find_vino_action(std::string_view name);

// The demo tables and rows, after the municipality; then the services.
// False with the reason in `why`.
bool put_vino_demo(gis_database& db, const std::string& application, std::string& why);

}  // namespace gisserver
