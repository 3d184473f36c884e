#pragma once
// The bare Qt window that the start-up of the editor is measured against: a
// main window of the editor's size with a menu bar, a panel column and, in the
// map area, a picture of the map's size drawn whole.
#include <QHBoxLayout>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QWidget>
#include <memory>

// The size both are measured at (the editor's smallest --size).
inline constexpr QSize kBareWindowSize(800, 598);

class CBarePictureWidget : public QWidget {
public:
    static constexpr int kWidth = 608;  // the editor's map area
    static constexpr int kHeight = 544;

    explicit CBarePictureWidget(QWidget* parent)
        : QWidget(parent), picture_(kWidth, kHeight, QImage::Format_RGB16) {
        picture_.fill(Qt::darkCyan);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, picture_); }

private:
    QImage picture_;
};

inline std::unique_ptr<QMainWindow> MakeBareWindow() {
    auto window = std::make_unique<QMainWindow>();
    window->menuBar()->addMenu("File");
    auto* client = new QWidget(window.get());
    auto* columns = new QHBoxLayout(client);
    columns->addWidget(new QWidget(client));
    columns->addWidget(new CBarePictureWidget(client), 1);
    window->setCentralWidget(client);
    window->resize(kBareWindowSize);
    return window;
}
