#include "shell/MapWidget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QResizeEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cstring>
#include <new>

#include "gfx/DirectDraw.h"

namespace {

// RGB 5-6-5 to 8-8-8, each channel's top bits repeated below it, as Qt
// converts between the two formats.
QRgb Rgb32Of(uint16_t pixel) {
    const uint32_t red = pixel >> 11;
    const uint32_t green = (pixel >> 5) & 0x3F;
    const uint32_t blue = pixel & 0x1F;
    return 0xFF000000u | ((red << 3 | red >> 2) << 16) | ((green << 2 | green >> 4) << 8) | (blue << 3 | blue >> 2);
}

}  // namespace

CMapWidget::CMapWidget(QWidget* parent) : QWidget(parent) {
    setMinimumSize(kWidth, kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setFocusPolicy(Qt::ClickFocus);
    // The image covers every pixel: no background fill before each paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves without a button pressed too: the status line follows the mouse.
    setMouseTracking(true);
}

CMapWidget::~CMapWidget() { Detach(); }

void CMapWidget::Attach(CDisplay& display) {
    Detach();
    display_ = &display;
    CImageBase* drawing = display.DrawingImage();
    if (drawing && drawing->HasPixels() && drawing->BitsPerPixel() == 16) {
        // A QImage over the drawing image's own memory: made again whenever
        // the display makes its images again.
        image_ = QImage(drawing->Pixels(), drawing->Width(), drawing->Height(), drawing->Pitch(),
                        QImage::Format_RGB16);
        const size_t pixels = static_cast<size_t>(image_.width()) * image_.height();
        if (capacity_ < pixels) {
            // Nothing of the old rows is kept: the first paint converts them all.
            shownPixels_ = MakeZeroedArray<QRgb>(pixels);
            seen_ = MakeZeroedArray<uint16_t>(pixels);
            if (!shownPixels_ || !seen_) throw std::bad_alloc();
            capacity_ = pixels;
        }
        shown_ = QImage(reinterpret_cast<uchar*>(shownPixels_.get()), image_.width(), image_.height(),
                        image_.width() * static_cast<int>(sizeof(QRgb)), QImage::Format_RGB32);
        // Nothing seen yet: the first paint converts every row.
        seenValid_ = false;
    }
    display.SetPresentHook([this](const CImageBase&, const ImageRect&) {
        ++presents_;
        update();
    });
}

void CMapWidget::Detach() {
    if (display_) display_->SetPresentHook(nullptr);
    display_ = nullptr;
    image_ = QImage();
    shown_ = QImage();
    seenValid_ = false;
}

void CMapWidget::ConvertChangedRows() {
    const int width = image_.width();
    const int height = image_.height();
    const size_t rowBytes = static_cast<size_t>(width) * sizeof(uint16_t);
    const bool first = !seenValid_;
    seenValid_ = true;
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uint16_t*>(image_.constScanLine(y));
        uint16_t* seen = seen_.get() + static_cast<size_t>(y) * width;
        if (!first && std::memcmp(row, seen, rowBytes) == 0) continue;
        std::memcpy(seen, row, rowBytes);
        QRgb* out = shownPixels_.get() + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x) out[x] = Rgb32Of(row[x]);
    }
}

void CMapWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // Whatever the image leaves uncovered (none while the display follows the
    // widget's size) is black.
    const QRect covered = image_.isNull() ? QRect() : QRect(QPoint(0, 0), image_.size());
    const QRegion uncovered = QRegion(event->rect()).subtracted(covered);
    for (const QRect& part : uncovered) painter.fillRect(part, Qt::black);
    if (image_.isNull()) return;
    ConvertChangedRows();
    // The whole image in one piece, the painter clipping it to what needs
    // painting: at a device pixel ratio other than 1 it is scaled once, with
    // the nearest pixel, so that no seams open between the parts repainted.
    painter.drawImage(QPoint(0, 0), shown_);
}

namespace {
bool StrokeButton(Qt::MouseButton button) { return button == Qt::LeftButton || button == Qt::RightButton; }
}  // namespace

void CMapWidget::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::MiddleButton) dragFrom_ = point;
    if (StrokeButton(event->button())) strokeFrom_ = point;
    if (onPress_) onPress_(point, event->button(), event->modifiers());
    QWidget::mousePressEvent(event);
}

void CMapWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (dragFrom_ && (event->buttons() & Qt::MiddleButton)) {
        const QPoint moved = point - *dragFrom_;
        dragFrom_ = point;
        if (onDrag_ && !moved.isNull()) onDrag_(moved);
    }
    if (strokeFrom_ && (event->buttons() & (Qt::LeftButton | Qt::RightButton))) {
        const QPoint from = *strokeFrom_;
        strokeFrom_ = point;
        const QPoint way = point - from;
        const int steps = std::max(1, way.manhattanLength() / 2);
        for (int step = 1; step <= steps && onStroke_; ++step) onStroke_(from + way * step / steps);
    }
    if (onHover_) onHover_(rect().contains(point) ? std::optional<QPoint>(point) : std::nullopt);
    QWidget::mouseMoveEvent(event);
}

void CMapWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton) dragFrom_.reset();
    if (StrokeButton(event->button()) && strokeFrom_) {
        strokeFrom_.reset();
        if (onRelease_) onRelease_();
    }
    QWidget::mouseReleaseEvent(event);
}

void CMapWidget::wheelEvent(QWheelEvent* event) {
    // Fine-grained wheels and touch pads send parts of a step.
    wheelAngle_ += event->angleDelta().y();
    const QPoint point = event->position().toPoint();
    for (; wheelAngle_ >= QWheelEvent::DefaultDeltasPerStep; wheelAngle_ -= QWheelEvent::DefaultDeltasPerStep) {
        if (onWheel_) onWheel_(point, true);
    }
    for (; wheelAngle_ <= -QWheelEvent::DefaultDeltasPerStep; wheelAngle_ += QWheelEvent::DefaultDeltasPerStep) {
        if (onWheel_) onWheel_(point, false);
    }
    event->accept();
}

void CMapWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (onResize_) onResize_(event->size());
}

void CMapWidget::leaveEvent(QEvent* event) {
    if (onHover_) onHover_(std::nullopt);
    QWidget::leaveEvent(event);
}
