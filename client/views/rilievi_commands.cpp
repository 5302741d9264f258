#include "client/views/rilievi_commands.h"

#include <memory>
#include <optional>

#include "client/dialogs/multi_sel.h"
#include "client/dialogs/scheda_ril_vino.h"
#include "client/entities/entita_rilievi.h"
#include "client/tolmview_app.h"
#include "client/tolmview_doc.h"
#include "client/views/gis_view.h"
#include "core/bin_store.h"
#include "mapctl/map_control.h"
#include "mapctl/service_calls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/shell.h"
#include "server/server_connection.h"
#include "server/service_reply.h"

namespace velmo {

namespace ui = platform::ui;

namespace {

constexpr std::string_view kSurvey = "rili_sche_vino";
constexpr std::string_view kSurveyPicked = "rili_sche_vino_picked";
constexpr std::string_view kGps = "pocket_gpspolygons";
constexpr std::string_view kGpsPicked = "pocket_gpspolygons_picked";

std::u16string text(std::string_view section, std::string_view key, std::u16string_view def) {
  return theApp().message_catalogue.get_wstring(key, def, section);
}

std::u16string selection_error() {
  return text("warning", "err_sel_rilievo", u"Selezionare uno e un solo rilievo!");
}

// Picks the layer's only record when nothing is picked.
void pick_the_only_one(map_layer* data, map_layer* picked) {
  if (!data || !picked || !picked->pick_set() || picked->count() != 0 || data->count() != 1) return;
  data->first();
  picked->pick_set()->add(data->current_id());
}

// The vineyard surveys again from the server.
void reload_surveys(CTolmviewV2Doc& doc) {
  if (doc.vine_survey_entity) {
    doc.vine_survey_entity->Load(doc.map, doc.main_session);
    return;
  }
  entitaRilVino surveys;
  surveys.Load(doc.map, doc.main_session);
}

}  // namespace

rilievo_context CTolmviewV2Doc::RilievoContext() {
  rilievo_context c;
  c.map = &map;
  c.server_id = main_session;
  c.catalogue = &theApp().message_catalogue;
  c.survey_date = field_check_date;
  c.survey_technician = technician_code;
  c.lock_id = edit_lock_id;
  return c;
}

void RunRilievoUnar(CTolmviewV2Doc& doc, ui::Wnd* owner, bool generate) {
  const std::u16string info = text("GLOBAL", "lbl_info", u"Informazione");
  if (doc.edit_tools) {
    ui::MessageBox(owner, text("error_edit", "err_esci", u"Uscire dalla fase di editing grafico"),
                   info, ui::MB_ICONINFORMATION | ui::MB_OK);
    return;
  }
  map_control& map = doc.map;
  map_layer* survey = map.find_layer(kSurvey);
  map_layer* picked = map.find_layer(kSurveyPicked);
  pick_the_only_one(survey, picked);
  if (survey && picked && picked->count() > 1) {
    CMultiSelDlg choose(&map, survey, picked);
    choose.DoModal();
  }
  if (!survey || !picked || picked->count() != 1) {
    ui::AfxMessageBox(selection_error(), ui::MB_OK);
    doc.ClearPicked();
    doc.NotifyViews(kSurvey);
    return;
  }
  std::optional<ui::WaitCursor> wait;
  if (generate) wait.emplace();
  picked->first();
  const int32_t card = picked->get_long("iden_sche");
  bin_store params = bin_store::init_marked();
  params.put_int(card);
  params.put_string(doc.user_name);
  params.put_int(doc.id_indirizzo);
  params.finish();
  server_connection* gis = map.find_connection("gis");
  const std::shared_ptr<service_descriptor> service =
      gis ? gis->share_service(generate ? "insert_rili_unar" : "scari_rili_unar") : nullptr;
  service_reply* reply = service ? map.send_request(2, service, &params) : nullptr;
  bool done = false;
  if (reply) {
    map.set_reply_handling(reply->id, "execute_service", false, "", kDefaultWaitCaption, "");
    done = map.wait_replies_default_caption();
  }
  if (done) {
    ui::MessageBox(
        owner,
        generate
            ? text("info", "info_unar_ok", u"Generazione unit\u00E0 arboree completata!")
            : text("info", "info_canc_unar_ok", u"Cancellazione unit\u00E0 arboree completata!"),
        info, ui::MB_ICONINFORMATION | ui::MB_OK);
    doc.ClearPicked();
    doc.NotifyViews("tolmpart");
  } else {
    ui::AfxMessageBox(
        generate ? text("warning", "err_unar_fail",
                        u"Si \u00E8 verificato un errore durante la generazione delle unit\u00E0 "
                        u"arboree!")
                 : text("warning", "err_canc_unar_fail",
                        u"Si \u00E8 verificato un errore durante la cancellazione delle unit\u00E0 "
                        u"arboree!"),
        ui::MB_OK);
  }
  params.reset();
}

void NuovoRilievoDaPoligonoGps(CTolmviewV2Doc& doc) {
  map_control& map = doc.map;
  reload_surveys(doc);
  map_layer* gps = map.find_layer(kGps);
  map_layer* picked = map.find_layer(kGpsPicked);
  map_layer* survey = map.find_layer(kSurvey);
  pick_the_only_one(gps, picked);
  if (!gps || !picked || !survey || picked->count() != 1) {
    ui::AfxMessageBox(selection_error(), ui::MB_OK);
    return;
  }
  picked->first();
  picked->copy_current_to(*survey);
  {
    CSchedaRilVino card(doc.RilievoContext(), 0, survey->current_id());
    card.DoModal();
  }
  reload_surveys(doc);
}

void CGISView::OnGeneraUnarVino() { RunRilievoUnar(*document(), this, true); }
void CGISView::OnCancellaUnarVino() { RunRilievoUnar(*document(), this, false); }
void CGISView::OnRilievoDaPoligonoGps() { NuovoRilievoDaPoligonoGps(*document()); }

}  // namespace velmo
