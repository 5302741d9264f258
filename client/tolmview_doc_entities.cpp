// The document's entity factory.
#include "client/entities/entita_area.h"
#include "client/entities/entita_factory.h"
#include "client/entities/entita_frame.h"
#include "client/tolmview_doc.h"

namespace velmo {

void CTolmviewV2Doc::NewEntita(const entitaBase* prototype) {
  if (!prototype) return;
  std::unique_ptr<entitaBase> copy = make_entita(prototype->GetKind());
  if (copy) {
    copy->CopyFrom(*prototype);
    if (auto* islands = dynamic_cast<entitaIsoleContinuo*>(copy.get())) {
      islands->campaign_year = &campaign_year;
      islands->filter_number = &filter_number;
      islands->reference_province = &reference_province;
      islands->filter_text = &filter_text;
    } else if (auto* suspensions = dynamic_cast<entitaSospensioni*>(copy.get())) {
      suspensions->work_list_id = &work_list_id;
    }
    ++last_entity_number;
    entities[last_entity_number] = std::move(copy);
    new_entities.push_back(last_entity_number);
  }
  UpdateAllViews(nullptr);
}

int32_t entity_number_of(const CTolmviewV2Doc& doc, const entitaBase* entity) {
  if (!entity) return 0;
  const auto keyed = doc.entities.find(entity->table_key);
  if (keyed != doc.entities.end() && keyed->second.get() == entity) return keyed->first;
  for (const auto& [number, held] : doc.entities)
    if (held.get() == entity) return number;
  return 0;
}

}  // namespace velmo
