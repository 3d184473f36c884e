#pragma once
// The About box: the program's title line, who designed it and who made it,
// and an OK button (control id 1044). OK and Escape close it.
#include <QDialog>
#include <memory>
#include <string>

class CControlTable;
class CStringTree;

class CAboutBox : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTitleId = 1040;
    static constexpr int kOkButtonId = 1044;

    CAboutBox(const CStringTree& editorTexts, QWidget* owner);
    ~CAboutBox() override;

    CControlTable& Controls() { return *controls_; }

private:
    std::unique_ptr<CControlTable> controls_;
};

// "%s 2 %s %s" from T_TESSARION, T_SCENARIO_EDITOR and the version.
std::string AboutTitle(const CStringTree& editorTexts);

// Shows the box modally.
void ShowAboutBox(const CStringTree& editorTexts, QWidget* owner);
