#include "client/entities/entita_factory.h"

#include "client/entities/entita_area.h"
#include "client/entities/entita_frame.h"
#include "client/entities/entita_mappa_cxf.h"
#include "client/entities/entita_overlay.h"
#include "client/entities/entita_particelle.h"
#include "client/entities/entita_rilievi.h"

namespace velmo {

std::unique_ptr<entitaBase> make_entita(int32_t kind) {
  switch (kind) {
    case 1: return std::make_unique<entitaComune>();
    case 2: return std::make_unique<entitaFoglio>();
    case 3: return std::make_unique<entitaParticelle>();
    case 4: return std::make_unique<entitaSoggetto>();
    case 5: return std::make_unique<entitaSuolo>();
    case 7: return std::make_unique<entitaSuoloContinuo>();
    case 8: return std::make_unique<entitaIsoleContinuo>();
    case 9: return std::make_unique<entitaOverlay>();
    case 10: return std::make_unique<entitaSospensioni>();
    case 11: return std::make_unique<entitaPiante>();
    case 12: return std::make_unique<entitaPolGPS>();
    case 13: return std::make_unique<entitaScatto>();
    case 14: return std::make_unique<entitaFotoCampo>();
    case 15: return std::make_unique<entitaMappaCxf>();
    case 16: return std::make_unique<entitaRilVino>();
    default: return nullptr;
  }
}

}  // namespace velmo
