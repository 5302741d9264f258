// The tool window's plant-tab commands and the tree-unit commands of its
// soil tab, over client/editing/tree_commands.h and unar_commands.h.
#include "client/editing/edit_tools.h"
#include "client/editing/tree_commands.h"
#include "client/editing/unar_commands.h"
#include "client/tolmview_doc.h"

namespace velmo {

void CEditTools::OnRicavaPianteDaOrtofoto() {
  if (m_pDoc) RicavaPianteDaOrtofoto(*m_pDoc, this);
}
void CEditTools::OnDrawPuntinaturaPiante() {
  if (m_pDoc) DrawPuntinaturaPiante(*m_pDoc);
}
void CEditTools::OnSuoloDaPiante() {
  if (m_pDoc) SuoloDaPiante(*m_pDoc, this, [this] { UpdateSelectionInfo(); });
}
void CEditTools::OnDeletePianteInPolygon() {
  if (m_pDoc) DeletePianteInPolygon(*m_pDoc);
}
void CEditTools::OnUnarOfSuolo() {
  if (m_pDoc) UnarOfSuolo(*m_pDoc, this);
}
void CEditTools::OnUnarOfParticella() {
  if (m_pDoc) UnarOfParticella(*m_pDoc, this);
}
void CEditTools::OnSplitSuoloOnBuffer() {
  if (m_pDoc) SplitSuoloOnBuffer(*m_pDoc, this);
}

}  // namespace velmo
