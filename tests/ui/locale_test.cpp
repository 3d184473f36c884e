// The desktop program takes its locale from the environment (LANG); numbers in
// scenarios and game tables must read and write the same in every locale.
#include <QAction>
#include <QLocale>
#include <cmath>

#include "EditorFixture.h"

// Runs the editor with a decimal comma in both the C library's locale and Qt's default, so code
// that reads or writes numbers by locale would change the values.
class CommaLocaleTest : public EditorTest {
protected:
    // Both locales are switched before the base SetUp, because the editor reads its game tables
    // while it starts.
    void SetUp() override {
        locale_ = std::make_unique<ScopedCommaLocale>();
        ASSERT_TRUE(locale_->Active()) << "no de_DE.UTF-8 locale and none generated (localedef, package locales)";
        previousQtLocale_ = QLocale();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        EditorTest::SetUp();
    }
    // Undone in reverse order, so the editor also shuts down under the comma locale.
    void TearDown() override {
        EditorTest::TearDown();
        QLocale::setDefault(previousQtLocale_);
        locale_.reset();
    }

    std::unique_ptr<ScopedCommaLocale> locale_;
    QLocale previousQtLocale_;
};

TEST_F(CommaLocaleTest, ScenarioWithFractionsSavesBackByteForByte) {
    const std::string original = ReadBytes(std::string(TESSARION_DEMO_GAME) + "/Scenarios/Demo World.kst");
    ASSERT_NE(original.find(".500"), std::string::npos);  // fractional values to lose
    const std::string in = dir_.Write("Demo World.kst", original);
    const std::string out = dir_.Path() + "/saved.kst";
    // The answers are used in order: Open takes the first path and Save As the second.
    dialogs_.fileAnswers = {in, out};
    Command(CMainWindow::kOpen);
    ASSERT_TRUE(Window().DocumentOpen());
    Command(CMainWindow::kSaveAs);
    EXPECT_TRUE(errors_.messages.empty()) << errors_.messages.front();
    EXPECT_TRUE(dialogs_.messages.empty());
    // Comparing inside EXPECT_TRUE keeps a failure from printing two whole scenarios.
    EXPECT_TRUE(ReadBytes(out) == original) << "the saved scenario differs from the one opened";
}

TEST_F(CommaLocaleTest, ProvinceTableKeepsItsDecimals) {
    int fractional = 0;
    for (int id = 1; id < kProvinceRowCount; ++id) {
        const float ferocity = editor_->Game().ProvinceById(id).ferocity;
        // A parser that expects a comma stops at the point and would read 1.5 as 1, leaving no
        // value with a fraction.
        if (ferocity != std::floor(ferocity)) ++fractional;
    }
    EXPECT_GT(fractional, 0) << "every ferocity was cut to a whole number";
}
