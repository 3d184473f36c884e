#pragma once
// CMapWidget: the map area of the main window, at least 608 x 544 and as
// large as the window lets it be. It shows the display's drawing image
// (16-bit RGB 5-6-5; Image() is a QImage over that memory) from its top-left
// corner and asks for a repaint each time the display presents a frame; each
// change of its size is handed on, so that the display can be made again to
// cover it. The image is one pixel per unit of the widget's coordinates,
// scaled once to the screen's pixels where the device pixel ratio is not 1.
// What a paint draws is a copy in the window's 32-bit format, into which only
// the rows that changed since the last paint are converted: an unchanged frame
// is a plain copy to the window, not a conversion of the whole picture.
// Mouse presses are handed on with the press point, and so are the mouse's
// moves over the map (for the status line), the wheel's steps and the moves of
// a drag with the middle button; keys are left to the window, which owns the
// scroll request.
#include <QImage>
#include <QWidget>
#include <functional>
#include <optional>

#include "platform/ZeroedArray.h"

class CDisplay;

class CMapWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 608;
    static constexpr int kHeight = 544;

    // point is in this widget's coordinates.
    using PressHandler = std::function<void(QPoint point, Qt::MouseButton button, Qt::KeyboardModifiers keys)>;
    // The mouse moved with the left or right button held: called for points
    // two pixels apart along the way, so that no province it crosses is missed.
    using StrokeHandler = std::function<void(QPoint point)>;
    // The left or right button was let go.
    using ReleaseHandler = std::function<void()>;
    // The mouse's point over the map; none once it has left the map.
    using HoverHandler = std::function<void(std::optional<QPoint> point)>;
    // One wheel step (120 units of angle, summed over smaller ones) at the point.
    using WheelHandler = std::function<void(QPoint point, bool forward)>;
    // The mouse moved by this much with the middle button held.
    using DragHandler = std::function<void(QPoint moved)>;
    // The widget's new size.
    using ResizeHandler = std::function<void(QSize size)>;

    explicit CMapWidget(QWidget* parent = nullptr);
    ~CMapWidget() override;

    // Shows the display's drawing image and repaints on each present. The
    // display must outlive the widget or be detached first.
    void Attach(CDisplay& display);
    void Detach();
    void SetPressHandler(PressHandler handler) { onPress_ = std::move(handler); }
    void SetHoverHandler(HoverHandler handler) { onHover_ = std::move(handler); }
    void SetStrokeHandler(StrokeHandler handler) { onStroke_ = std::move(handler); }
    void SetReleaseHandler(ReleaseHandler handler) { onRelease_ = std::move(handler); }
    void SetWheelHandler(WheelHandler handler) { onWheel_ = std::move(handler); }
    void SetDragHandler(DragHandler handler) { onDrag_ = std::move(handler); }
    void SetResizeHandler(ResizeHandler handler) { onResize_ = std::move(handler); }

    QSize sizeHint() const override { return QSize(kWidth, kHeight); }

    const QImage& Image() const { return image_; }
    // Presents seen since the widget was attached.
    int Presents() const { return presents_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Brings shown_ up to the display's image, row by row where they differ.
    void ConvertChangedRows();

    CDisplay* display_ = nullptr;
    QImage image_;
    // image_ in the window's format, and image_'s pixels as shown_ last took
    // them; their memory outlives a change of size that it can hold, so that
    // a resize takes no fresh pages, and is first touched by the paint that
    // converts every row.
    QImage shown_;
    ZeroedArray<QRgb> shownPixels_;
    ZeroedArray<uint16_t> seen_;
    size_t capacity_ = 0;  // pixels of both
    bool seenValid_ = false;
    PressHandler onPress_;
    HoverHandler onHover_;
    StrokeHandler onStroke_;
    ReleaseHandler onRelease_;
    std::optional<QPoint> strokeFrom_;  // while the left or right button is held
    WheelHandler onWheel_;
    DragHandler onDrag_;
    ResizeHandler onResize_;
    std::optional<QPoint> dragFrom_;  // while the middle button drags
    int wheelAngle_ = 0;              // not yet a whole step
    int presents_ = 0;
};
