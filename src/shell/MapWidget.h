#pragma once
// CMapWidget: the 608 x 544 map area of the main window. It shows the
// display's drawing image as a QImage over the same memory (16-bit RGB 5-6-5,
// no copy) and asks for a repaint each time the display presents a frame.
// Mouse presses are handed on with the press point; keys are left to the
// window, which owns the scroll request.
#include <QImage>
#include <QWidget>
#include <functional>

class CDisplay;

class CMapWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 608;
    static constexpr int kHeight = 544;

    // point is in this widget's coordinates.
    using PressHandler = std::function<void(QPoint point, Qt::MouseButton button, bool ctrl)>;

    explicit CMapWidget(QWidget* parent = nullptr);
    ~CMapWidget() override;

    // Shows the display's drawing image and repaints on each present. The
    // display must outlive the widget or be detached first.
    void Attach(CDisplay& display);
    void Detach();
    void SetPressHandler(PressHandler handler) { onPress_ = std::move(handler); }

    const QImage& Image() const { return image_; }
    // Presents seen since the widget was attached.
    int Presents() const { return presents_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    CDisplay* display_ = nullptr;
    QImage image_;
    PressHandler onPress_;
    int presents_ = 0;
};
