#pragma once
// CPanel: a panel or country page built from its table of controls.
#include <QWidget>

class CPanel : public QWidget {
public:
    explicit CPanel(QWidget* parent) : QWidget(parent) {}
};
