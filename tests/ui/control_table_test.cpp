/*
 * These tests drive a CControlTable, which builds Qt widgets from rows of ControlSpec, and check
 * it through its own methods and through the widgets it hands out. The fixture builds one table
 * from kRows on a bare parent widget and records what the handler receives as (id, event) pairs.
 * User actions are imitated with events sent straight to a widget or with signals emitted on it,
 * while the panel's side goes through methods such as SetText and Select. A test that needs other
 * rows, another parent or its own font builds a separate table.
 */
#include "platform/qt/ControlTable.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QSlider>
#include <QWheelEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "panels/Fillers.h"
#include "text/StringTree.h"

namespace {

enum : int { kLabel = 10, kNumber, kText, kUnsorted, kSorted, kEditable, kCheck, kRadioA, kRadioB, kButton, kSlider };

// The columns are id, kind, template text, caption, then x, y, width and height in dialog units. A
// row with an empty caption keeps its template text when captions are set.
const ControlSpec kRows[] = {
    {kLabel, ControlKind::Label, "Gold:", CaptionPattern("%s:", "T_GOLD"), 10, 16, 40, 8},
    {kNumber, ControlKind::NumberField, "", {}, 70, 109, 31, 14},
    {kText, ControlKind::TextField, "", {}, 42, 66, 64, 13},
    {kUnsorted, ControlKind::DropDownList, "", {}, 4, 8, 78, 100},
    {kSorted, ControlKind::SortedDropDownList, "", {}, 4, 30, 78, 100},
    {kEditable, ControlKind::EditableDropDown, "", {}, 4, 50, 78, 100},
    {kCheck, ControlKind::CheckBox, "Capital", Caption("T_CAPITAL"), 12, 61, 67, 10},
    {kRadioA, ControlKind::RadioButton, "Owned", {}, 11, 21, 39, 10},
    {kRadioB, ControlKind::RadioButton, "Known", {}, 53, 21, 39, 10},
    {kButton, ControlKind::PushButton, "Next >>", CaptionPattern("%s >>", "T_NEXT"), 74, 279, 32, 14},
    {kSlider, ControlKind::Slider, "", {}, 4, 14, 102, 20},
};

// Each test gets a fresh table and an empty event list, because gtest constructs the fixture anew
// for every TEST_F.
class ControlTableTest : public ::testing::Test {
protected:
    ControlTableTest() : controls(&parent, kRows, false) {
        // The lambda holds this, so events collects what the table reports for as long as the
        // handler stays set. Tests that call SetHandler themselves put another one in its place.
        controls.SetHandler([this](int id, CControlTable::Event event) { events.push_back({id, event}); });
    }

    // What the keyboard would deliver to the field.
    void Type(int id, const QString& keys) {
        // Each character becomes one key press with key code 0, so the field has just the event's
        // text to go by. Sending it directly needs neither focus nor a visible window, and a
        // handler has run for one character before the next arrives.
        QWidget* field = controls.Widget(id);
        for (QChar key : keys) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(key));
            QApplication::sendEvent(field, &press);
        }
    }
    // What a choice in the dropped list delivers.
    void Choose(int id, int position) {
        // QComboBox emits activated for a user's choice and not for setCurrentIndex, so both steps
        // are needed. The index is set first so that a handler reading the selection already sees
        // the new entry.
        auto* list = static_cast<QComboBox*>(controls.Widget(id));
        list->setCurrentIndex(position);
        emit list->activated(position);
    }

    // Members are constructed in the order they are declared, so parent has to stand before
    // controls, whose constructor takes its address.
    QWidget parent;
    CControlTable controls;
    std::vector<std::pair<int, CControlTable::Event>> events;
};

TEST_F(ControlTableTest, DialogUnitsBecomePixels) {
    // Horizontal units count 6/4 pixels and vertical units 13/8: x 10 gives 15, y 16 gives 26,
    // width 40 gives 60 and height 8 gives 13.
    EXPECT_EQ(controls.Widget(kLabel)->geometry(), QRect(15, 26, 60, 13));
    // Fractions are cut off, not rounded: y 279 * 13 / 8 is 453.375 and gives 453, and height 14 *
    // 13 / 8 is 22.75 and gives 22.
    EXPECT_EQ(controls.Widget(kButton)->geometry(), QRect(111, 453, 48, 22));
    // A drop-down's template height includes its dropped list; the box itself is one line.
    EXPECT_EQ(controls.Widget(kSorted)->geometry().topLeft(), QPoint(6, 48));
    // The template height of 100 units would be 162 pixels, far more than a one-line box.
    EXPECT_LT(controls.Widget(kSorted)->height(), CControlTable::PixelsY(100));
}

TEST_F(ControlTableTest, CaptionsFollowTheirPatterns) {
    CStringTree texts;
    texts.Insert("T_GOLD", "Gold", 0);
    texts.Insert("T_NEXT", "Weiter", 0);
    // The lambda refers to texts and copies nothing, so keys inserted further down are found by
    // the same lookup.
    const auto lookup = [&](const std::string& key) { return texts.FindText(key); };
    controls.SetCaptions(lookup);
    EXPECT_EQ(controls.Text(kLabel), "Gold:");
    EXPECT_EQ(controls.Text(kButton), "Weiter >>");
    // T_CAPITAL is deliberately absent from texts at this point, so the lookup itself supplies the
    // placeholder.
    EXPECT_EQ(controls.Text(kCheck), kUnknownString) << "a missing key shows the placeholder";
    EXPECT_EQ(controls.Text(kRadioA), "Owned") << "no caption keeps the template text";

    struct Case {
        CaptionSpec caption;
        std::string expected;
    };
    texts.Insert("T_INFLATION", "Inflation", 0);
    texts.Insert("T_TECH", "Tech", 0);
    texts.Insert("T_TRAITS", "Traits", 0);
    texts.Insert("T_PREV", "Prev", 0);
    // Each %s takes the next key in order, while %c takes the character given as the last argument
    // wherever it stands in the pattern. So "%s%c%s" with T_TECH, T_TRAITS and '/' gives
    // "Tech/Traits". Passing '%' as that character is how a percent sign gets into a caption.
    const Case cases[] = {
        {CaptionPattern("%s (%c):", "T_INFLATION", nullptr, nullptr, '%'), "Inflation (%):"},
        {CaptionPattern("%s%c%s", "T_TECH", "T_TRAITS", nullptr, '/'), "Tech/Traits"},
        {CaptionPattern("%s / %s / %s", "T_TECH", "T_TRAITS", "T_PREV"), "Tech / Traits / Prev"},
        {CaptionPattern("<< %s", "T_PREV"), "<< Prev"},
        {CaptionPattern("%s (0-100):", "T_GOLD"), "Gold (0-100):"},
    };
    for (const Case& c : cases) EXPECT_EQ(BuildCaption(c.caption, lookup), c.expected) << c.caption.pattern;
    EXPECT_EQ(texts.FindText("T_INFLATION"), "Inflation") << "building a caption leaves the table alone";
}

TEST_F(ControlTableTest, UpperCaseCaptionIncludesLettersBeyondAscii) {
    const ControlSpec rows[] = {{1, ControlKind::Label, "COUNTRY", CaptionUpper("T_COUNTRY"), 0, 0, 36, 8}};
    CControlTable table(&parent, rows, true);
    // The lookup returns text with one byte for each character, where \xE4 is a small a with
    // umlaut and \xC4 its capital. An upper-casing that knows just ASCII would leave that byte as
    // it is and fail the next check.
    table.SetCaptions([](const std::string&) { return std::string("L\xE4nder"); });
    EXPECT_EQ(table.Text(1), "L\xC4NDER");
    EXPECT_FALSE(table.IsEnabled(1)) << "created disabled when asked";
}

TEST_F(ControlTableTest, SortedListsOrderWithoutCaseAndKeepItemValues) {
    for (const char* name : {"bravo", "Alpha", "charlie", "ALPHA2"}) {
        // The first letter serves as the value, so an entry can be traced after sorting. "Alpha"
        // and "ALPHA2" both carry 'A', which is why the checks below look up 'b' and 'c', whose
        // values are unique.
        controls.AddItem(kSorted, name, name[0]);
        controls.AddItem(kUnsorted, name, name[0]);
    }
    std::vector<std::string> sorted, unsorted;
    for (int i = 0; i < 4; ++i) {
        sorted.push_back(controls.ItemText(kSorted, i));
        unsorted.push_back(controls.ItemText(kUnsorted, i));
    }
    // Ignoring case, "Alpha" is the beginning of "ALPHA2" and so comes first. A comparison by
    // bytes would put "ALPHA2" in front, since 'L' is less than 'l'.
    EXPECT_EQ(sorted, (std::vector<std::string>{"Alpha", "ALPHA2", "bravo", "charlie"}));
    EXPECT_EQ(unsorted, (std::vector<std::string>{"bravo", "Alpha", "charlie", "ALPHA2"}));
    EXPECT_EQ(controls.ItemValue(kSorted, 2), 'b');
    // QComboBox makes the first item added to an empty list current by itself, so the table has to
    // undo or prevent that for this to hold.
    EXPECT_EQ(controls.Selection(kSorted), -1) << "adding chooses no entry";

    EXPECT_TRUE(controls.SelectValue(kSorted, 'c'));
    EXPECT_EQ(controls.Text(kSorted), "charlie");
    EXPECT_EQ(controls.SelectedValue(kSorted), 'c');
    // "charlie" is selected at this point, so the call must actively clear the choice and not just
    // ignore the bad position.
    controls.Select(kSorted, 99);
    EXPECT_FALSE(controls.SelectedValue(kSorted).has_value()) << "a position outside the list chooses nothing";
}

TEST_F(ControlTableTest, SelectByTextTakesTheFirstEntryBeginningWithTheText) {
    for (const char* name : {"Kastel", "Karn", "Karnholm", "Oster"}) controls.AddItem(kSorted, name, 0);
    struct Case {
        const char* text;
        bool found;
        std::string selected;
    };
    // The cases share one list and run in order, so a failed search is expected to leave the
    // selection of the case before it: "Zeta" and "Karnholmen" both still show "Oster". The sorted
    // order is Karn, Karnholm, Kastel, Oster, so "karn" stops at "Karn". "Karnholmen" fails
    // because the entry must begin with the text, not the text with the entry.
    const Case cases[] = {
        {"karn", true, "Karn"}, {"KARNH", true, "Karnholm"}, {"o", true, "Oster"}, {"Zeta", false, "Oster"},
        {"Karnholmen", false, "Oster"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(controls.SelectByText(kSorted, c.text), c.found) << c.text;
        EXPECT_EQ(controls.Text(kSorted), c.selected) << c.text;
    }
}

TEST_F(ControlTableTest, NumberFieldRefusesTypedMinusAndLetters) {
    // Typed keys are judged one at a time, so the digits stay and the minus, the letter and the
    // space drop out. Text that arrives in one piece is treated differently, as the next test
    // shows.
    Type(kNumber, "-1a2 3");
    EXPECT_EQ(controls.Text(kNumber), "123");
    Type(kText, "-1a");
    EXPECT_EQ(controls.Text(kText), "-1a") << "a text field takes anything";
}

// Text that reaches a number field other than by typed keys passes the same
// filter: Ctrl+V, a drop and an input method's text all go in whole or not at all.
TEST_F(ControlTableTest, NumberFieldFiltersPastedDroppedAndComposedText) {
    auto* field = static_cast<QLineEdit*>(controls.Widget(kNumber));
    enum How { Paste, Drop, Compose };
    struct Case {
        How how;
        bool allowMinus;
        const char* before;  // the cursor stands at its end
        QString added;
        const char* after;
    };
    const Case cases[] = {
        {Paste, false, "12", "-5", "12"},  {Paste, false, "", "12abc", ""},  {Paste, false, "4", "  7", "4"},
        {Paste, false, "4", "7 ", "4"},    {Paste, false, "", "+3", ""},     {Paste, false, "", "1.5", ""},
        {Paste, false, "", "\u0663", ""},  {Paste, false, "4", "07", "407"}, {Paste, true, "", "-5", "-5"},
        {Paste, true, "3", "-5", "3"},     {Paste, true, "-", "-5", "-"},    {Paste, true, "-", "5", "-5"},
        {Paste, false, "-12", "x", "-12"}, {Paste, false, "-12", "5", "-125"},  // the panel's minus stays
        {Drop, false, "", "-5", ""},       {Drop, false, "", "x", ""},       {Drop, false, "", "25", "25"},
        {Compose, false, "", "-5", ""},    {Compose, false, "1", "a", "1"},  {Compose, false, "1", "2", "12"},
        {Compose, true, "", "-5", "-5"},
    };
    for (const Case& c : cases) {
        const std::string what = c.added.toStdString() + " after " + c.before;
        // The sign rule is set anew for each case because the field is shared and the setting
        // persists. SetText then replaces what the last case left, and clearing events after both
        // makes the count below cover the insertion alone.
        controls.SetSigned(kNumber, c.allowMinus);
        controls.SetText(kNumber, c.before);
        events.clear();
        if (c.how == Paste) {
            QApplication::clipboard()->setText(c.added);
            // The clipboard is filled first, then Ctrl+V is sent as a key press, so the paste
            // takes the same way through the field as a user's shortcut.
            QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
            QApplication::sendEvent(field, &paste);
        } else if (c.how == Drop) {
            QMimeData data;
            data.setText(c.added);
            // The drop position is the right edge at half height, which lies beyond the text, so
            // the text would go in at the end.
            const QPointF end(field->width() - 1, field->height() / 2);
            // A drag enter comes before the drop, as in a real drag. Both events merely point to
            // data, which therefore has to outlive the two sendEvent calls.
            QDragEnterEvent enter(end.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(field, &enter);
            QDropEvent drop(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(field, &drop);
        } else {
            QInputMethodEvent compose;
            // The commit string is the finished text of an input method. It reaches the field
            // without any key press, so a filter on key events alone would miss it.
            compose.setCommitString(c.added);
            QApplication::sendEvent(field, &compose);
        }
        EXPECT_EQ(controls.Text(kNumber), c.after) << what;
        // A whole piece counts as one change however many characters it has: dropping "25" gives
        // one event, not two.
        const bool changed = std::string(c.after) != c.before;
        EXPECT_EQ(events.size(), changed ? 1u : 0u) << what << ": what goes in is reported, what is refused is not";
    }
    // The clipboard is shared beyond this test, so the last pasted text is not left in it.
    QApplication::clipboard()->clear();
}

TEST_F(ControlTableTest, OnlyTheUsersActionsAreNotified) {
    controls.AddItem(kSorted, "one", 1);
    controls.AddItem(kSorted, "two", 2);
    controls.SetText(kNumber, "5");
    controls.SetChecked(kCheck, true);
    controls.Select(kSorted, 1);
    controls.SetPosition(kSlider, 7);
    // The range is set after the position, so the value has to move from 7 to 5, and that change
    // made by the panel must stay silent too.
    controls.SetRange(kSlider, 0, 5);  // clamps the value to 5
    EXPECT_TRUE(events.empty());

    Type(kNumber, "4");
    // The box was checked above, so this click unchecks it.
    static_cast<QAbstractButton*>(controls.Widget(kCheck))->click();
    Choose(kSorted, 0);
    static_cast<QAbstractButton*>(controls.Widget(kButton))->click();
    // The Left key lowers the slider by one step, from 5 to 4, which is the position checked at
    // the end.
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QApplication::sendEvent(controls.Widget(kSlider), &right);  // every change of the value is reported
    using E = CControlTable::Event;
    EXPECT_EQ(events, (std::vector<std::pair<int, E>>{{kNumber, E::TextTyped},
                                                       {kCheck, E::Clicked},
                                                       {kSorted, E::SelectionChanged},
                                                       {kButton, E::Clicked},
                                                       {kSlider, E::SliderReleased}}));
    EXPECT_EQ(controls.Text(kNumber), "54");
    EXPECT_FALSE(controls.IsChecked(kCheck));
    EXPECT_EQ(controls.SelectedValue(kSorted), 1);
    EXPECT_EQ(controls.Position(kSlider), 4);
}

// A drag reports each position it passes and, once the handle is let go, its
// end; whether the handle is still held tells the two apart.
TEST_F(ControlTableTest, ADragIsReportedToItsEnd) {
    std::vector<bool> down;
    // This handler takes the place of the fixture's, so it has to record the events itself. The
    // slider's state is read inside the call because by the time the drag is over the handle is no
    // longer down.
    controls.SetHandler([&](int id, CControlTable::Event event) {
        events.push_back({id, event});
        down.push_back(static_cast<QSlider*>(controls.Widget(id))->isSliderDown());
    });
    auto* slider = static_cast<QSlider*>(controls.Widget(kSlider));
    slider->setSliderDown(true);
    slider->setValue(30);
    slider->setValue(40);
    // Letting go changes no value, yet it must bring a third report. Without it a panel that waits
    // for the end of a drag would never act.
    slider->setSliderDown(false);
    using E = CControlTable::Event;
    EXPECT_EQ(events, (std::vector<std::pair<int, E>>(3, {kSlider, E::SliderReleased})));
    // Two reports with the handle down for 30 and 40, then one with it up for the end.
    EXPECT_EQ(down, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(controls.Position(kSlider), 40);
}

// The wheel over the panel strip passes lists and sliders that have no focus.
TEST_F(ControlTableTest, WheelChangesListsAndSlidersOnlyWithTheFocus) {
    for (const char* entry : {"Alpha", "Beta", "Gamma"}) {
        controls.AddItem(kUnsorted, entry, 0);
        controls.AddItem(kEditable, entry, 0);
    }
    // The middle of three entries is chosen so that a wheel step in either direction would show as
    // a change. The slider at 50 serves the same purpose.
    controls.Select(kUnsorted, 1);
    controls.Select(kEditable, 1);
    controls.SetPosition(kSlider, 50);
    parent.show();
    QApplication::processEvents();
    auto wheel = [](QWidget* widget) {
        // An angle of -120 is one notch of a common wheel turned towards the user, which moves a
        // list to its next entry.
        QWheelEvent event(QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(widget, &event);
    };
    for (int id : {kUnsorted, kEditable, kSlider}) wheel(controls.Widget(id));
    EXPECT_EQ(controls.Selection(kUnsorted), 1);
    EXPECT_EQ(controls.Selection(kEditable), 1);
    EXPECT_EQ(controls.Position(kSlider), 50);
    EXPECT_TRUE(events.empty());

    // With the focus the wheel acts (and is reported) as before.
    parent.activateWindow();
    controls.Widget(kUnsorted)->setFocus();
    QApplication::processEvents();
    // Some platforms grant no focus to a test window, and then the rest cannot be judged. The
    // checks without focus have already run by this point.
    if (!controls.Widget(kUnsorted)->hasFocus()) GTEST_SKIP() << "the platform gives no focus";
    wheel(controls.Widget(kUnsorted));
    EXPECT_EQ(controls.Selection(kUnsorted), 2);
    using E = CControlTable::Event;
    EXPECT_EQ(events, (std::vector<std::pair<int, E>>{{kUnsorted, E::SelectionChanged}}));
}

TEST_F(ControlTableTest, EditableDropDownDoesNotCompleteTypedText) {
    controls.AddItem(kEditable, "Northern Host", 1);
    controls.AddItem(kEditable, "Nomad Riders", 2);
    // The keys go to the line edit inside the drop-down, since that is the widget a user types
    // into.
    QLineEdit* edit = static_cast<QComboBox*>(controls.Widget(kEditable))->lineEdit();
    // Both entries begin with "No", so inline completion, which an editable QComboBox has by
    // default, would extend the text to one of them.
    for (QChar key : QString("No")) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(key));
        QApplication::sendEvent(edit, &press);
    }
    EXPECT_EQ(controls.Text(kEditable), "No");
    EXPECT_EQ(controls.Selection(kEditable), -1);
}

// Typed text that nothing takes goes back to what the panel showed: the chosen
// entry, or the text it gave the list without an entry (a name the list lacks).
TEST_F(ControlTableTest, EditableDropDownGoesBackToWhatThePanelShowed) {
    controls.AddItem(kEditable, "Northern Host", 1);
    QLineEdit* edit = static_cast<QComboBox*>(controls.Widget(kEditable))->lineEdit();
    // Setting the text and emitting editingFinished stands for typing and leaving the field. No
    // handler takes the "22", so the table has to put the earlier text back.
    const auto typeAndFinish = [&](const QString& text) {
        edit->setText(text);
        emit edit->editingFinished();
    };
    // The choice is cleared before the text is set, so "Gone Country" belongs to no entry and must
    // be remembered as text.
    controls.Select(kEditable, -1);
    controls.SetText(kEditable, "Gone Country");
    typeAndFinish("22");
    EXPECT_EQ(controls.Text(kEditable), "Gone Country");
    // Choosing an entry replaces the remembered text, so from here the entry's own text comes
    // back.
    controls.Select(kEditable, 0);
    typeAndFinish("22");
    EXPECT_EQ(controls.Text(kEditable), "Northern Host");
    // Clearing the choice must also forget both earlier texts. Otherwise "Gone Country" or
    // "Northern Host" would reappear below.
    controls.Select(kEditable, -1);  // no entry and no text of the panel's
    typeAndFinish("22");
    EXPECT_EQ(controls.Text(kEditable), "");
}

TEST_F(ControlTableTest, RadioButtonsOfOneTableFormOneGroup) {
    static_cast<QAbstractButton*>(controls.Widget(kRadioA))->click();
    static_cast<QAbstractButton*>(controls.Widget(kRadioB))->click();
    EXPECT_FALSE(controls.IsChecked(kRadioA));
    EXPECT_TRUE(controls.IsChecked(kRadioB));
    // Qt ignores setChecked(false) on the checked button of an exclusive group, so the table needs
    // more than that plain call to leave no button checked.
    controls.SetChecked(kRadioB, false);
    EXPECT_FALSE(controls.IsChecked(kRadioA) || controls.IsChecked(kRadioB)) << "the panel may clear the group";
}

TEST_F(ControlTableTest, APartlyCheckedBoxChecksOnAClickAndHasTwoStatesAgain) {
    using State = CControlTable::CheckState;
    auto* box = static_cast<QCheckBox*>(controls.Widget(kCheck));
    controls.SetCheckState(kCheck, State::PartlyChecked);
    EXPECT_TRUE(controls.IsPartlyChecked(kCheck));
    EXPECT_FALSE(controls.IsChecked(kCheck)) << "partly checked is not checked";
    EXPECT_TRUE(events.empty());
    // A three-state QCheckBox steps from partly checked to checked, so one click gives a definite
    // value.
    box->click();
    EXPECT_TRUE(controls.IsChecked(kCheck));
    // If the third state stayed on, the box would pass through partly checked again on a later
    // click, after being unchecked.
    EXPECT_FALSE(box->isTristate());
    box->click();
    EXPECT_FALSE(controls.IsChecked(kCheck));
    EXPECT_FALSE(controls.IsPartlyChecked(kCheck)) << "a box the user clicks never becomes partly checked";
    EXPECT_EQ(events.size(), 2u);
    controls.SetCheckState(kCheck, State::PartlyChecked);
    // Leaving the third state must work from the panel's side as well as by a click.
    controls.SetChecked(kCheck, true);
    EXPECT_FALSE(box->isTristate()) << "a value shown again leaves the third state";
}

TEST_F(ControlTableTest, EditableDropDownKeepsTypedTextApartFromItsEntries) {
    controls.AddItem(kEditable, "New Army", 7);
    EXPECT_EQ(controls.Selection(kEditable), -1);
    controls.Select(kEditable, 0);
    // Setting the text on the line edit changes the text part alone; the entry at position 0 must
    // not be renamed by it.
    static_cast<QComboBox*>(controls.Widget(kEditable))->lineEdit()->setText("Guard");
    EXPECT_EQ(controls.Text(kEditable), "Guard");
    EXPECT_EQ(controls.ItemText(kEditable, 0), "New Army");
    EXPECT_TRUE(events.empty()) << "typing into a drop-down is not acted on";
}

TEST_F(ControlTableTest, TypedNumbersCommitOnceAndClampWithoutASecondCommit) {
    struct Case {
        const char* text;
        std::optional<int32_t> maximum;
        int32_t value;
        std::string shown;
    };
    // Leading spaces and a sign are read, reading stops at the first character that is no digit,
    // and text without a number gives 0. The field is rewritten just when the maximum cuts the
    // value: "150" with 100 becomes "100", while "6" with 6 and "abc" stay as they are.
    // "99999999999" does not fit in 32 bits and must still end at the maximum instead of wrapping
    // round.
    const Case cases[] = {
        {"  -12", std::nullopt, -12, "  -12"}, {"+7x", std::nullopt, 7, "+7x"}, {"abc", 100, 0, "abc"},
        {"150", 100, 100, "100"},              {"6", 6, 6, "6"},                 {"99999999999", 6, 6, "6"},
    };
    for (const Case& c : cases) {
        controls.SetText(kText, c.text);
        EXPECT_EQ(ReadTypedNumber(controls, kText, c.maximum), c.value) << c.text;
        EXPECT_EQ(controls.Text(kText), c.shown) << c.text;
    }

    std::vector<int32_t> commits;
    // ReadTypedNumber may write the clamped text back from inside the handler. If that SetText
    // were reported, the handler would be entered again and commits would hold an extra value.
    controls.SetHandler([&](int id, CControlTable::Event) { commits.push_back(ReadTypedNumber(controls, id, 100)); });
    controls.SetText(kNumber, "");
    Type(kNumber, "150");
    // Each key commits once: "1" gives 1, "15" gives 15 and "150" is clamped to 100.
    EXPECT_EQ(commits, (std::vector<int32_t>{1, 15, 100}));
    EXPECT_EQ(controls.Text(kNumber), "100");
}

}  // namespace

TEST(ControlTableCaptions, GrowToTheirTextWithinTheirRowAndTheStrip) {
    QWidget strip;
    strip.resize(182, 300);
    QWidget panel(&strip);
    panel.setGeometry(0, 0, 200, 300);  // wider than the strip that shows it
    enum : int { kGold = 1, kCapital, kField, kCentre };
    // Capital and the text field share y 20, so the field at x 70 (105 pixels) limits how far the
    // caption can grow. The other two rows have nothing to their right, so there the strip's edge
    // is the limit.
    const ControlSpec rows[] = {
        {kGold, ControlKind::Label, "Gold:", {}, 4, 4, 20, 8},
        {kCapital, ControlKind::CheckBox, "Capital", {}, 4, 20, 20, 10},
        {kField, ControlKind::TextField, "", {}, 70, 20, 30, 12},
        {kCentre, ControlKind::RadioButton, "Conscription Centre", {}, 4, 40, 20, 10},
    };
    CControlTable table(&panel, rows, false);
    QWidget* centre = table.Widget(kCentre);
    EXPECT_GE(centre->width(), centre->sizeHint().width()) << "a template text fits from the start";

    QWidget* capital = table.Widget(kCapital);
    table.SetText(kCapital, "Capital Province of the Whole Realm");
    // The template width of 20 units is 30 pixels.
    EXPECT_GT(capital->width(), CControlTable::PixelsX(20));
    EXPECT_LT(capital->geometry().right(), table.Widget(kField)->x()) << "never over the next control of its row";

    QWidget* gold = table.Widget(kGold);
    const int templateWidth = gold->width();
    const int fontPixels = gold->font().pixelSize();
    table.SetText(kGold, "Leader / Attackers / Overlord / Members / Defenders / Vassals");
    // The label starts at 6 pixels and so may be 176 wide. Measured against the panel it could
    // reach 200, where its end would be hidden.
    EXPECT_EQ(gold->x() + gold->width(), 182) << "no wider than the strip shows";
    EXPECT_LT(gold->font().pixelSize(), fontPixels) << "a text too long for the strip takes a smaller font";
    table.SetText(kGold, "Gold");
    // The font is chosen anew for each text, so one long caption does not leave later ones small.
    EXPECT_EQ(gold->font().pixelSize(), fontPixels);
    EXPECT_GE(gold->width(), templateWidth) << "a short text keeps the template width";
}

TEST_F(ControlTableTest, TextFieldsTakeOnlyWhatAScenarioFileCanHold) {
    controls.SetTextLimit(kText, 5);
    // The quote and the Greek capital omega are refused, while the euro sign has the byte \x80 in
    // Windows-1252. That leaves a, b, euro, c and d, which fill the limit of 5, so e, f and g are
    // refused as well.
    Type(kText, QString::fromUtf8("a\"b\u20AC\u03A9cdefg"));
    // The expected literal is in two parts because c and d are hex digits and would otherwise be
    // read as part of the \x80 escape.
    EXPECT_EQ(controls.Text(kText), "ab\x80" "cd") << "no quote, no character without a Windows-1252 byte, 5 at most";

    controls.SetSigned(kNumber, true);
    Type(kNumber, "-12-3");
    EXPECT_EQ(controls.Text(kNumber), "-123") << "a signed field takes one leading minus";
}

TEST_F(ControlTableTest, FinishingIsReportedOnceAfterTyping) {
    auto* field = static_cast<QLineEdit*>(controls.Widget(kNumber));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(field, &enter);
    EXPECT_TRUE(events.empty()) << "nothing typed, nothing finished";
    Type(kNumber, "7");
    QApplication::sendEvent(field, &enter);
    // The second Enter follows no new typing, so it must add nothing to the list.
    QApplication::sendEvent(field, &enter);
    const std::vector<std::pair<int, CControlTable::Event>> expected = {
        {kNumber, CControlTable::Event::TextTyped}, {kNumber, CControlTable::Event::EditFinished}};
    EXPECT_EQ(events, expected);
}

// A list filled at once holds what ClearList and one AddItem for each entry
// would leave in it: the same entries in the same order (equal texts in the
// order given), the same values, no entry chosen and an empty text part.
TEST(ControlTableLists, FillingAtOnceLeavesWhatAddingOneByOneLeaves) {
    enum : int { kUnsorted = 1, kSorted, kEditable };
    const ControlSpec rows[] = {
        {kUnsorted, ControlKind::DropDownList, "", {}, 4, 8, 78, 100},
        {kSorted, ControlKind::SortedDropDownList, "", {}, 4, 30, 78, 100},
        {kEditable, ControlKind::EditableDropDown, "", {}, 4, 50, 78, 100},
    };
    // The cases cover an empty fill, texts that differ in case alone, a letter beyond ASCII, an
    // empty text, and equal texts with different values. With Alpha 2, alpha 4 and ALPHA 5 the
    // values show whether entries that compare equal keep the order in which they were given.
    const std::vector<ListEntry> cases[] = {
        {},
        {{"bravo", 1}, {"Alpha", 2}, {"charlie", 3}, {"alpha", 4}, {"ALPHA", 5}, {"\xC4gypten", 6}, {"", 7}},
        {{"1418", 1418}, {"1419", 1419}, {"01", 0}, {"1418", -1}},
    };
    for (const std::vector<ListEntry>& entries : cases) {
        QWidget parent;
        CControlTable filled(&parent, rows, false);
        CControlTable added(&parent, rows, false);
        for (int list : {kUnsorted, kSorted, kEditable}) {
            SCOPED_TRACE(testing::Message() << "list " << list << ", " << entries.size() << " entries");
            // Both start from a list that held entries, one of them chosen, and typed text.
            for (CControlTable* table : {&filled, &added}) {
                table->AddItem(list, "old", 99);
                table->Select(list, 0);
                table->SetText(list, "typed");
            }
            // FillList gets no ClearList before it, unlike the other table, so it must itself
            // remove the old entry, its selection and the typed text.
            filled.FillList(list, entries);
            added.ClearList(list);
            for (const ListEntry& entry : entries) added.AddItem(list, entry.text, entry.value);
            ASSERT_EQ(filled.ItemCount(list), added.ItemCount(list));
            for (int i = 0; i < added.ItemCount(list); ++i) {
                EXPECT_EQ(filled.ItemText(list, i), added.ItemText(list, i)) << "entry " << i;
                EXPECT_EQ(filled.ItemValue(list, i), added.ItemValue(list, i)) << "entry " << i;
                const auto* box = static_cast<QComboBox*>(filled.Widget(list));
                // ItemText returns a byte string, so the widgets' own Unicode texts are compared
                // too, which shows that both ways convert the bytes alike.
                EXPECT_EQ(box->itemText(i), static_cast<QComboBox*>(added.Widget(list))->itemText(i));
            }
            EXPECT_EQ(filled.Selection(list), -1);
            EXPECT_EQ(filled.Text(list), added.Text(list));
            EXPECT_EQ(filled.Text(list), "");
            // Entries added afterwards sort in among the filled ones as among added ones.
            EXPECT_EQ(filled.AddItem(list, "b", 50), added.AddItem(list, "b", 50));
        }
    }
}

// The controls of a panel take the dialog font from the panel as they are
// made, and so do their drop-downs and text parts; a table on a parent that
// keeps its own font sets the dialog font on each control.
TEST(ControlTableFonts, ControlsAndTheirDropDownsShowTheDialogFont) {
    // Every caption fits its box: none takes a smaller font.
    const ControlSpec rows[] = {
        {1, ControlKind::Label, "Gold:", {}, 4, 4, 60, 8},
        {2, ControlKind::GroupFrame, "Flags", {}, 4, 14, 200, 40},
        {3, ControlKind::TextField, "", {}, 4, 60, 60, 13},
        {4, ControlKind::NumberField, "", {}, 70, 60, 40, 13},
        {5, ControlKind::DropDownList, "", {}, 4, 80, 78, 100},
        {6, ControlKind::SortedDropDownList, "", {}, 4, 100, 78, 100},
        {7, ControlKind::EditableDropDown, "", {}, 4, 120, 78, 100},
        {8, ControlKind::CheckBox, "Capital", {}, 4, 140, 100, 10},
        {9, ControlKind::RadioButton, "Owned", {}, 4, 160, 100, 10},
        {10, ControlKind::PushButton, "Next", {}, 4, 180, 60, 14},
        {11, ControlKind::Slider, "", {}, 4, 200, 102, 20},
    };
    QWidget strip;
    strip.resize(400, 400);
    const QFont dialog = CControlTable::DialogFont(strip.font());
    QWidget panel(&strip);
    panel.resize(400, 400);
    // The panel takes the dialog font before any table is built on it, whereas window keeps the
    // default, so the loop covers both ways a control can come by its font.
    panel.setFont(CControlTable::DialogFont(panel.font()));
    QWidget window;
    window.resize(400, 400);
    for (QWidget* parent : {&panel, &window}) {
        SCOPED_TRACE(parent == &panel ? "on a panel of the dialog font" : "on a parent of its own font");
        const QFont before = parent->font();
        CControlTable table(parent, rows, true);
        EXPECT_EQ(parent->font(), before) << "the table leaves its parent's font alone";
        for (const ControlSpec& row : rows) {
            QWidget* widget = table.Widget(row.id);
            EXPECT_EQ(widget->font(), dialog) << "control " << row.id;
            auto* list = qobject_cast<QComboBox*>(widget);
            if (!list) continue;
            // The drop-down's view and the text part are widgets of their own, so the list's font
            // alone does not prove theirs. The line edit exists just for the editable kind and is
            // null for the others.
            EXPECT_EQ(list->view()->font(), dialog) << "the drop-down of list " << row.id;
            if (list->lineEdit()) {
                EXPECT_EQ(list->lineEdit()->font(), dialog) << "the text part of list " << row.id;
            }
        }
    }
}

// The dialog font is the largest pixel size from 13 down to 8 at which the
// average letter is no wider than 6 pixels (8 when none is), whatever size
// the base font has: the same font for every base of one family.
TEST(ControlTableFonts, DialogFontIsTheLargestWhoseLettersFit) {
    const QString letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // There are 52 letters, so 6 pixels each make 312 and the added half pixel each makes 338. An
    // average of up to 6.5 pixels therefore still passes as 6.
    const int widest = 6 * letters.size() + letters.size() / 2;
    QFont base = QApplication::font();
    std::optional<int> chosen;
    for (int pixels : {5, 8, 12, 20, 40}) {
        base.setPixelSize(pixels);
        const QFont font = CControlTable::DialogFont(base);
        EXPECT_EQ(font.family(), base.family());
        const int size = font.pixelSize();
        ASSERT_GE(size, 8);
        ASSERT_LE(size, 13);
        // The first base fixes the size that the other four have to reproduce, so no particular
        // number is expected of the font installed.
        if (!chosen) chosen = size;
        EXPECT_EQ(size, *chosen) << "from a base of " << pixels << " pixels";
        QFont larger = font;
        larger.setPixelSize(size + 1);
        // At 8 the search has reached its floor and the letters may still be too wide, so the
        // width is checked just above it.
        if (size > 8) {
            EXPECT_LE(QFontMetrics(font).horizontalAdvance(letters), widest);
        }
        // At 13 the cap decides, and a larger size might fit as well. Below it, one pixel more
        // must be too wide, or the chosen size was not the largest.
        if (size < 13) {
            EXPECT_GT(QFontMetrics(larger).horizontalAdvance(letters), widest);
        }
    }
}
