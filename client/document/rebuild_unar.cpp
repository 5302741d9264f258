// The save of a parcel's tree units: inserisci_unar (request kind 4) with
// the whole edited set of layer tolmunar, valid from the start date S, the
// units before it closed at C, one second earlier.
//
// Parameters (marked values, item and end marks), three lists:
//   1  one item: text C, text user, long parcel;
//   2  per record of tolmunar: text S, text S, text user, long parcel, then
//      the columns unar, tipo_unar, gruppo (null for 0), area,
//      sesto_su_fila, sesto_tra_file, num_ceppi, anno_impi (longs),
//      forma_all (text), flag_irri, cod_dest_prod, cod_tipo_colt (longs),
//      cod_varieta (text, "0" when null), num_pian_prod, cod_tipo_vari,
//      cod_tipo_vign, tipo_impi (longs), iden_regi (text), supplementari,
//      the unit's campaign (the session's for a unit without one) and
//      id_indirizzo (longs); null longs go as 0;
//   3  one item: long parcel.
#include <string>

#include "client/dialogs/service_table.h"
#include "client/entities/entita_request.h"
#include "client/tolmview_doc.h"
#include "core/bin_store.h"
#include "core/date_text.h"
#include "mapctl/map_control.h"

namespace velmo {

namespace {

constexpr std::string_view kUnits = "tolmunar";
constexpr std::string_view kStartService = "get_data_inizio_unar";
constexpr std::string_view kStartReply = "svc:gis:get_data_inizio_unar";
constexpr std::string_view kSaveService = "inserisci_unar";

enum class col { whole, nullable_group, text, code };
struct unit_column {
  const char* name;
  col kind;
};
// Places 5 to 23 of an item of list 2.
constexpr unit_column kColumns[] = {
    {"unar", col::whole},          {"tipo_unar", col::whole},     {"gruppo", col::nullable_group},
    {"area", col::whole},          {"sesto_su_fila", col::whole}, {"sesto_tra_file", col::whole},
    {"num_ceppi", col::whole},     {"anno_impi", col::whole},     {"forma_all", col::text},
    {"flag_irri", col::whole},     {"cod_dest_prod", col::whole}, {"cod_tipo_colt", col::whole},
    {"cod_varieta", col::code},    {"num_pian_prod", col::whole}, {"cod_tipo_vari", col::whole},
    {"cod_tipo_vign", col::whole}, {"tipo_impi", col::whole},     {"iden_regi", col::text},
    {"supplementari", col::whole},
};

void put_column(map_layer& units, const unit_column& c, bin_store& store) {
  switch (c.kind) {
    case col::whole:
      store.put_long(units.get_long(c.name));
      break;
    case col::nullable_group: {
      const int32_t group = units.get_long(c.name);
      if (group == 0) store.put_null();
      else store.put_long(group);
      break;
    }
    case col::text:
      store.put_string(units.get_text(c.name));
      break;
    case col::code:
      store.put_string(units.is_null(c.name) ? std::string("0") : units.get_text(c.name));
      break;
  }
}

}  // namespace

void CTolmviewV2Doc::RebuildUnar(const std::string& closing_date, bin_store& store,
                                 CTolmviewV2Doc& doc, const std::string& start_date,
                                 int32_t parcel) {
  store.put_item_mark();
  store.put_string(closing_date);
  store.put_string(doc.user_name);
  store.put_long(parcel);
  store.put_end_mark();

  if (map_layer* units = doc.map.find_layer(kUnits)) {
    for (units->first(); !units->eof(); units->next()) {
      store.put_item_mark();
      store.put_string(start_date);
      store.put_string(start_date);
      store.put_string(doc.user_name);
      store.put_long(parcel);
      for (const unit_column& c : kColumns) put_column(*units, c, store);
      // The detail dialog dates a unit it changed with the session's
      // campaign; the others keep theirs.
      const int32_t campaign = units->get_long("campagna");
      store.put_long(campaign != 0 ? campaign : doc.campaign_year);
      store.put_long(doc.id_indirizzo);
    }
  }
  store.put_end_mark();

  store.put_item_mark();
  store.put_long(parcel);
  store.put_end_mark();
}

bool CTolmviewV2Doc::SaveUnars(int32_t parcel) {
  if (edit_tools) return false;
  std::string start = GetServerTime();
  if (start.empty()) return false;

  bin_store ask = bin_store::init_marked();
  ask.put_long(parcel);
  // A server may not offer the start date: then the clock gives it.
  if (gis_offers_service(map, kStartService) &&
      entita_request(map, main_session, 1, kStartService, ask, "svc:layer", true) ==
          entita_reply::ok) {
    if (map_layer* reply = map.find_layer(kStartReply)) {
      reply->first();
      if (!reply->eof() && !reply->is_null("data_inizio")) {
        const std::string given = reply->get_text("data_inizio");
        if (!given.empty()) start = given;
      }
      reply->clear();
    }
  }
  const std::string closing = previous_second_text(start);

  bin_store params = bin_store::init_marked();
  RebuildUnar(closing, params, *this, start, parcel);
  return entita_request(map, main_session, 4, kSaveService, params, "execute_service", false) ==
         entita_reply::ok;
}

}  // namespace velmo
