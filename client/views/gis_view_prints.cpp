// Placeholder until the map view's prints land: the print run of the
// work-list browser reaches these two and nothing is printed yet.
#include "client/views/gis_view.h"

namespace velmo {

void CGISView::StampaFoglio(int, int) {}
void CGISView::StampaQuadroUnione(int, int) {}

}  // namespace velmo
