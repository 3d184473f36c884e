// bare_window: the bare Qt program that startup_bench starts beside the
// editor. It shows the bare window, lets Qt deliver its first events, draws
// the window whole and ends at once, as `tessarion-editor
// --quit-after-first-frame` does with the editor's window.
#include <QApplication>
#include <cstdlib>

#include "BareWindow.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const std::unique_ptr<QMainWindow> window = MakeBareWindow();
    window->show();
    QApplication::processEvents();
    window->grab();
    std::exit(0);
}
