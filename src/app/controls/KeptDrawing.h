#pragma once

#include <QPainter>
#include <QPixmap>
#include <QSize>

// A drawing kept for the screen's scale and drawn again only when it would look otherwise: for
// parts of a window that the style draws slowly and that are drawn anew, unchanged, each time
// the window is shown.
class KeptDrawing {
  public:
    // The drawing of `size` (in device-independent pixels) at `scale`: the one kept while `alike`
    // says it would look the same, else drawn anew by `draw` on a transparent pixmap.
    template <typename Draw> const QPixmap& drawing(QSize size, qreal scale, bool alike, Draw draw) {
        if (size.isEmpty()) {
            forget();
            return m_pixmap;
        }
        if (m_pixmap.isNull() || m_pixmap.devicePixelRatio() != scale || m_pixmap.size() != size * scale ||
            !alike) {
            m_pixmap = QPixmap(size * scale);
            m_pixmap.setDevicePixelRatio(scale);
            m_pixmap.fill(Qt::transparent);
            QPainter painter(&m_pixmap);
            draw(painter);
        }
        return m_pixmap;
    }
    void forget() { m_pixmap = QPixmap(); }

  private:
    QPixmap m_pixmap;
};
