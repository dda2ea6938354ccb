/*
 * Acts on a change of thumbnail mode alone, so repeated calls neither scale the font size twice
 * nor overwrite the saved one.
 */
#include "toolkit/charts/KTChartObject.h"

void CKTChartObject::SetThumbnailMode(BOOL thumbnail, double fontScale)
{
    const BOOL entering = thumbnail && !m_bThumbnailMode;
    const BOOL leaving = !thumbnail && m_bThumbnailMode;
    m_bThumbnailMode = thumbnail;
    if (entering) {
        m_dblSavedFontSize = m_dblFontSize;
        m_dblFontSize *= fontScale < 0.01 ? 2.0 / 3.0 : fontScale;
    } else if (leaving) {
        m_dblFontSize = m_dblSavedFontSize;
    }
}
