// The persisted forms of the font description ("Ft") and the text object
// ("Tx", holding the text and its "Ft").
#include <ymbase/persist/pcex_base.h>
#include <ymbase/text/font.h>
#include <ymbase/text/text_qn.h>

namespace YM {

void FontSpecs::PersistXML(PCExBase& pc)
{
    if (!pc.PersistElement("Ft", true))
        return;
    pc.PersistString("N", m_strName);
    pc.PersistInt("Sz", m_nSize);
    pc.PersistDataByte("Co", m_color, 3, true);
    pc.PersistDataByte("Bk", m_bkColor, 3, true);
    pc.PopElement(false);
}

void TextQN::PersistXML(PCExBase& pc)
{
    if (!pc.PersistElement("Tx", true))
        return;
    pc.PersistString("St", m_strText);
    m_specs.PersistXML(pc);
    pc.PopElement(false);
}

} // namespace YM
