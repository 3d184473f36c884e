#pragma once
// CWorldOverview: a small picture of the whole world over a corner of the map
// area, in the colours the map shows, with a rectangle around the part of the
// world that the map shows. A press or a drag with the left button centres the
// map on the point under the mouse (the world wraps east to west; rows stop at
// the map's scroll limits). The View menu's "World overview" shows and hides it.
//
// The picture is made once from the zoom-2 map at a sixteenth of its size:
// every pixel keeps the province of the largest square of the map's quadtree
// within it (borders only where no province is) and the mean relief there, so that a recolouring of the map (a map mode, a painted
// province, the selection) only looks up the colour table again. Sync, run
// after every frame, repaints it when the provinces' colours or the view
// changed.
#include <QAction>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "map/ColourScales.h"
#include "map/MapGeometry.h"

class CMap;
class QMenu;

class CWorldOverview : public QWidget {
    Q_OBJECT
public:
    // World pixels per picture pixel: the zoom-2 map reduced 16 times.
    static constexpr int kScale = 64;
    static constexpr int kPictureWidth = kWorldWidth / kScale;    // 296
    static constexpr int kPictureHeight = kWorldHeight / kScale;  // 114
    // The gap to the map area's edges, and the frame around the picture.
    static constexpr int kMargin = 8;
    static constexpr int kFrame = 1;
    // The picture takes at most this part of the map area's width.
    static constexpr int kWidthShare = 3;

    // A child of the map area, placed at its bottom-right corner and kept there
    // as the area's size changes; its entry goes at the end of the View menu.
    // The map must outlive it. Hidden until shown.
    CWorldOverview(CMap& map, QWidget* mapArea, QMenu* viewMenu);
    ~CWorldOverview() override;

    // Checkable: shows and hides the overview.
    QAction* ShowAction() const { return showAction_; }
    void SetShown(bool shown);
    bool Shown() const { return showAction_->isChecked(); }
    // Called when a press or drag has moved the map.
    void SetMovedHandler(std::function<void()> handler) { onMoved_ = std::move(handler); }

    // Catches up with the map: recolours the picture when a province's colour or
    // shade or the colour table changed, and repaints when the view moved.
    void Sync();

    // The picture as last coloured (RGB 5-6-5, kPictureWidth x kPictureHeight).
    const QImage& Picture() const { return picture_; }
    // Where the picture lies in this widget (its size follows the map area).
    QRect PictureRect() const;
    // The rectangle of the view in widget coordinates, as last synced; it may
    // reach past the picture's right edge, where the world wraps.
    QRectF ViewRect() const;
    // The world point under a point of the widget (x wrapped, y as it comes).
    QPoint WidgetToWorld(QPoint point) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Decodes the zoom-2 map once: the province and relief of every pixel.
    void Sample();
    void Recolour();
    // Size and place within the map area.
    void Place();
    void CentreAt(QPoint point);

    CMap& map_;
    QPointer<QWidget> mapArea_;
    QAction* showAction_ = nullptr;
    std::function<void()> onMoved_;

    std::vector<uint16_t> provinces_;  // per picture pixel
    std::vector<uint8_t> relief_;      // per picture pixel
    QImage picture_;
    // What the picture was coloured from.
    std::vector<int32_t> colours_;
    std::array<uint16_t, CColourScales::kTableSize> table_{};
    // The view as last synced: its top-left world point and size in world pixels.
    QRect view_;
    bool dragging_ = false;
};
