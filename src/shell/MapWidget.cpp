#include "shell/MapWidget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "gfx/DirectDraw.h"

CMapWidget::CMapWidget(QWidget* parent) : QWidget(parent) {
    setFixedSize(kWidth, kHeight);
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
        image_ = QImage(drawing->Pixels(), drawing->Width(), drawing->Height(), drawing->Pitch(),
                        QImage::Format_RGB16);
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
}

void CMapWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (image_.isNull()) {
        painter.fillRect(event->rect(), Qt::black);
        return;
    }
    painter.drawImage(event->rect().topLeft(), image_, event->rect());
}

void CMapWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton) dragFrom_ = event->position().toPoint();
    if (onPress_) onPress_(event->position().toPoint(), event->button(),
                           (event->modifiers() & Qt::ControlModifier) != 0);
    QWidget::mousePressEvent(event);
}

void CMapWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (dragFrom_ && (event->buttons() & Qt::MiddleButton)) {
        const QPoint moved = point - *dragFrom_;
        dragFrom_ = point;
        if (onDrag_ && !moved.isNull()) onDrag_(moved);
    }
    if (onHover_) onHover_(rect().contains(point) ? std::optional<QPoint>(point) : std::nullopt);
    QWidget::mouseMoveEvent(event);
}

void CMapWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton) dragFrom_.reset();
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

void CMapWidget::leaveEvent(QEvent* event) {
    if (onHover_) onHover_(std::nullopt);
    QWidget::leaveEvent(event);
}
