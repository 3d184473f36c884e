#include "shell/MapWidget.h"

#include <QMouseEvent>
#include <QPainter>

#include "gfx/DirectDraw.h"

CMapWidget::CMapWidget(QWidget* parent) : QWidget(parent) {
    setFixedSize(kWidth, kHeight);
    setFocusPolicy(Qt::ClickFocus);
    // The image covers every pixel: no background fill before each paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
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
    if (onPress_) onPress_(event->position().toPoint(), event->button(),
                           (event->modifiers() & Qt::ControlModifier) != 0);
    QWidget::mousePressEvent(event);
}
