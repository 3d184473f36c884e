/*
 * Splits the work so that the costly part runs once: Sample reduces the decoded tiles to a
 * province id and a relief per pixel, Recolour turns those into colours, and paintEvent scales the
 * picture and draws the view rectangle over it. Sync decides what to redo by comparing the map's
 * present colours, table and view with the copies from the last run. Mouse input goes the other
 * way, from widget point to world point to the map, and then returns through Sync. The check state
 * of the menu action is the record of whether the overview is shown.
 */
#include "shell/WorldOverview.h"

#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "map/LandscapeRenderer.h"
#include "map/Map.h"
#include "map/TileDecoder.h"
#include "model/Province.h"

namespace {

constexpr int kSampledZoom = 2;
constexpr int kTileWorldSize = kTileSize << kSampledZoom;        // 128 world pixels
constexpr int kPixelsPerTile = kTileWorldSize / CWorldOverview::kScale;  // 2 each way
constexpr int kBlock = kTileSize / kPixelsPerTile;               // 16 tile pixels each way

// Tiles and picture pixels must divide evenly: Sample writes two by two pixels for each tile
// without bounds checks, so a mismatch would write outside the arrays or leave gaps.
static_assert(kWorldWidth % CWorldOverview::kScale == 0 && kWorldHeight % CWorldOverview::kScale == 0);
static_assert(TilesPerRow(kSampledZoom) * kPixelsPerTile == CWorldOverview::kPictureWidth);
static_assert(TileRows(kSampledZoom) * kPixelsPerTile == CWorldOverview::kPictureHeight);

bool IsWorldProvince(int id) { return id >= 1 && id < kProvinceRows; }

}  // namespace

CWorldOverview::CWorldOverview(CMap& map, QWidget* mapArea, QMenu* viewMenu)
    : QWidget(mapArea), map_(map), mapArea_(mapArea) {
    // Qt does not clear the background for this widget, so paintEvent has to cover all of it: the
    // frame line and the picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::CrossCursor);
    setToolTip(QStringLiteral("Click or drag to move the map"));
    showAction_ = new QAction(QStringLiteral("World overview"), this);
    showAction_->setCheckable(true);
    // Connected to toggled rather than triggered, so that SetShown, which only sets the check
    // mark, takes the same path as a click in the menu. Sync skips its work while unchecked, so it
    // has to catch up here.
    connect(showAction_, &QAction::toggled, this, [this](bool shown) {
        setVisible(shown);
        if (shown) Sync();
    });
    if (viewMenu) {
        viewMenu->addSeparator();
        viewMenu->addAction(showAction_);
    }
    if (mapArea) mapArea->installEventFilter(this);
    Place();
    // An explicit hide keeps Qt from showing this child along with its parent, in agreement with
    // the unchecked action.
    hide();
}

CWorldOverview::~CWorldOverview() {
    if (mapArea_) mapArea_->removeEventFilter(this);
}

void CWorldOverview::SetShown(bool shown) { showAction_->setChecked(shown); }

// Needs the decoder to itself: each DecodeTile call replaces the tile that the following
// WalkQuadtree reads.
void CWorldOverview::Sample() {
    CTileDecoder& decoder = map_.Decoder();
    provinces_.assign(static_cast<size_t>(kPictureWidth) * kPictureHeight, 0);
    relief_.assign(provinces_.size(), 0);
    struct Square {
        int area = 0;      // of the largest leaf of a world province in it
        int province = -1;
        int relief = 0;    // summed over its pixels
    };
    for (int row = 0; row < TileRows(kSampledZoom); ++row) {
        for (int column = 0; column < TilesPerRow(kSampledZoom); ++column) {
            decoder.DecodeTile(column * kTileWorldSize, row * kTileWorldSize, kSampledZoom);
            std::array<Square, kPixelsPerTile * kPixelsPerTile> squares{};
            decoder.WalkQuadtree([&](int x, int y, int size, int leaf) {
                const int province = decoder.ListEntry(decoder.LeafValue(leaf));
                const int relief = decoder.ReliefValue(leaf);
                for (int sy = 0; sy < kPixelsPerTile; ++sy) {
                    for (int sx = 0; sx < kPixelsPerTile; ++sx) {
                        // The overlap of the leaf with this square. A leaf covering the whole
                        // 32-pixel tile gives 16 by 16 in each of the four squares; a leaf at x 16
                        // of size 8 gives width 0 for sx 0 and is skipped there.
                        const int width = std::min(x + size, (sx + 1) * kBlock) - std::max(x, sx * kBlock);
                        const int height = std::min(y + size, (sy + 1) * kBlock) - std::max(y, sy * kBlock);
                        if (width <= 0 || height <= 0) continue;
                        Square& square = squares[sy * kPixelsPerTile + sx];
                        const int area = width * height;
                        // Weighted by area, so that dividing the sum by the square's 256 pixels
                        // gives the mean.
                        square.relief += area * relief;
                        // Borders and other pseudo-provinces only where no province is.
                        if (square.province < 0 || (IsWorldProvince(province) && area > square.area)) {
                            // For a pseudo-province the area stays 0, so the first world province
                            // to follow replaces it, however small. Leaves are compared singly,
                            // not summed by province: five 4x4 leaves of one province lose to one
                            // 8x8 leaf of another. On equal areas the earlier leaf stays.
                            if (IsWorldProvince(province)) square.area = area;
                            square.province = province;
                        }
                    }
                }
            });
            for (int sy = 0; sy < kPixelsPerTile; ++sy) {
                for (int sx = 0; sx < kPixelsPerTile; ++sx) {
                    const Square& square = squares[sy * kPixelsPerTile + sx];
                    const size_t at = static_cast<size_t>(row * kPixelsPerTile + sy) * kPictureWidth +
                                      column * kPixelsPerTile + sx;
                    provinces_[at] = static_cast<uint16_t>(std::max(square.province, 0));
                    relief_[at] = static_cast<uint8_t>(square.relief / (kBlock * kBlock));
                }
            }
        }
    }
    // The map's own look-ups decode their tile again.
    decoder.InvalidateCache();
}

void CWorldOverview::Recolour() {
    if (picture_.isNull()) picture_ = QImage(kPictureWidth, kPictureHeight, QImage::Format_RGB16);
    for (int y = 0; y < kPictureHeight; ++y) {
        auto* line = reinterpret_cast<uint16_t*>(picture_.scanLine(y));
        for (int x = 0; x < kPictureWidth; ++x) {
            const size_t at = static_cast<size_t>(y) * kPictureWidth + x;
            // An id without a slot in colours_ is painted as slot 0.
            const int id = provinces_[at] < kProvinceSlots ? provinces_[at] : 0;
            // Undoes the packing done in Sync: the colour code above the low byte, the shade in
            // it. Colour 5 with shade 3 is stored as 1283.
            const int32_t colour = colours_[id] >> 8;
            const int32_t shade = colours_[id] & 0xFF;
            // Relief raises the level and shade lowers it. The clamp keeps the table index within
            // the rows the renderer uses.
            const int level = std::clamp(CLandscapeRenderer::kBaseLevel + relief_[at] - shade,
                                         CLandscapeRenderer::kMinLevel, CLandscapeRenderer::kMaxLevel);
            line[x] = table_[static_cast<size_t>(level) * CColourScales::kColours + colour];
        }
    }
}

void CWorldOverview::Sync() {
    if (!Shown()) return;
    // Put off until the overview is first shown, so a hidden one never decodes the map.
    if (provinces_.empty()) Sample();
    // What each province is painted with, as the renderer reads it.
    std::vector<int32_t> colours(kProvinceSlots);
    for (int id = 0; id < kProvinceSlots; ++id) {
        const CProvince& province = map_.Province(id);
        const int32_t colour =
            province.colourCode >= 0 && province.colourCode < CColourScales::kColours ? province.colourCode : 0;
        const int32_t shade = std::clamp<int32_t>(province.shade, 0, CLandscapeRenderer::kMaxShade);
        colours[id] = colour << 8 | shade;
    }
    const auto& table = map_.ColourScales().Table();
    bool changed = false;
    // The copies are replaced before Recolour, which reads only them and not the map.
    if (colours != colours_ || table != table_ || picture_.isNull()) {
        colours_ = std::move(colours);
        table_ = table;
        Recolour();
        changed = true;
    }
    const ImageRect shown = map_.ViewRect();
    // The map's rectangle is in screen pixels, and each zoom level doubles the world pixels behind
    // one: 800 pixels at zoom 2 span 3200.
    const QRect view(map_.OriginX(), map_.OriginY(), (shown.right - shown.left) << map_.Zoom(),
                     (shown.bottom - shown.top) << map_.Zoom());
    if (view != view_) {
        view_ = view;
        changed = true;
    }
    if (changed) update();
}

QRect CWorldOverview::PictureRect() const {
    return QRect(kFrame, kFrame, width() - 2 * kFrame, height() - 2 * kFrame);
}

QRectF CWorldOverview::ViewRect() const {
    const QRect picture = PictureRect();
    const double sx = double(picture.width()) / kWorldWidth;
    const double sy = double(picture.height()) / kWorldHeight;
    return QRectF(picture.left() + view_.x() * sx, picture.top() + view_.y() * sy, view_.width() * sx,
                  view_.height() * sy);
}

QPoint CWorldOverview::WidgetToWorld(QPoint point) const {
    const QRect picture = PictureRect();
    // The half aims at the middle of the pixel: at full size, the first column gives world x 32.
    // floor rounds down left of the picture as well, where x is negative until it is wrapped.
    const double x = (point.x() - picture.left() + 0.5) * kWorldWidth / picture.width();
    const double y = (point.y() - picture.top() + 0.5) * kWorldHeight / picture.height();
    return QPoint(WrapWorldX(static_cast<int64_t>(std::floor(x))), static_cast<int>(std::floor(y)));
}

void CWorldOverview::CentreAt(QPoint point) {
    const QPoint world = WidgetToWorld(point);
    // The map keeps its rows within its scroll limits.
    map_.SetViewCentre(world.x(), std::clamp(world.y(), 0, kWorldHeight - 1));
    Sync();
    if (onMoved_) onMoved_();
}

void CWorldOverview::Place() {
    if (!mapArea_) return;
    // The lower bound of 1 also keeps PictureRect from being empty, as WidgetToWorld divides by
    // its sides.
    const int pictureWidth = std::clamp(mapArea_->width() / kWidthShare, 1, kPictureWidth);
    // Rounded to the nearest pixel: an area 450 wide gives a picture 150 wide, and 17100 / 296 =
    // 57.8 becomes 58 high.
    const int pictureHeight = std::max(1, (pictureWidth * kPictureHeight + kPictureWidth / 2) / kPictureWidth);
    const QSize size(pictureWidth + 2 * kFrame, pictureHeight + 2 * kFrame);
    setGeometry(QRect(QPoint(mapArea_->width() - size.width() - kMargin, mapArea_->height() - size.height() - kMargin),
                      size));
}

bool CWorldOverview::eventFilter(QObject* watched, QEvent* event) {
    if (watched == mapArea_ && event->type() == QEvent::Resize) Place();
    // The event is only observed, not consumed, so the map area still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void CWorldOverview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(QColor(40, 40, 40));
    // A one-pixel outline covers one pixel more than its rectangle each way, hence the shrinking
    // here and for the view below.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const QRect picture = PictureRect();
    if (picture_.isNull()) {
        painter.fillRect(picture, Qt::black);
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(picture, picture_);
    painter.setClipRect(picture);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(Qt::NoBrush);
    const QRectF view = ViewRect();
    // Where the view runs past the world's east edge, the rest shows at the west.
    for (const double shift : {0.0, -double(picture.width())}) {
        // In a picture 296 wide, a view from 280 to 320 is drawn again from -16 to 24. The clip
        // cuts both copies at the edges and hides the second when nothing runs over.
        const QRectF part = view.translated(shift, 0);
        painter.drawRect(QRectF(part.topLeft(), part.size() - QSizeF(1, 1)));
    }
}

void CWorldOverview::mousePressEvent(QMouseEvent* event) {
    // Other buttons do nothing here, and never reach the map under the overview.
    if (event->button() != Qt::LeftButton) return;
    dragging_ = true;
    CentreAt(event->position().toPoint());
}

void CWorldOverview::mouseMoveEvent(QMouseEvent* event) {
    // The button state is checked as well, so a release that never arrived here does not leave the
    // map following the mouse.
    if (dragging_ && (event->buttons() & Qt::LeftButton)) CentreAt(event->position().toPoint());
}

void CWorldOverview::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) dragging_ = false;
}
