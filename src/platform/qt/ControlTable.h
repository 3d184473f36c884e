#pragma once
// CControlTable: the controls of one panel or dialog, built from a table of
// rows (id, kind, template text, caption, position and size in dialog units)
// into Qt widgets. Panel code addresses every control by its id and hears of
// the user's actions by id; what the panel writes into a control itself never
// comes back as a notification. Texts are Windows-1252 on this side.
#include <QFont>
#include <QObject>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <optional>
#include <span>
#include <string>
#include <vector>

class QButtonGroup;
class QComboBox;
class QWidget;

enum class ControlKind {
    Label,
    GroupFrame,
    TextField,
    NumberField,         // digits only, however the text comes in; a minus is refused
    DropDownList,        // entries in the order added
    SortedDropDownList,  // entries in case-insensitive alphabetical order
    EditableDropDown,    // sorted, with a text part the user may type into
    CheckBox,
    RadioButton,         // all radio buttons of one table form one group
    PushButton,
    Slider,              // horizontal, with tick marks
};

// How a control's caption is made from the editor's texts: each "%s" of the
// pattern takes the text of the next key, "%c" the fill character. No
// pattern: the control keeps its template text.
struct CaptionSpec {
    const char* pattern = nullptr;
    const char* key1 = nullptr;
    const char* key2 = nullptr;
    const char* key3 = nullptr;
    char fill = 0;
    bool upperCase = false;
};

constexpr CaptionSpec Caption(const char* key) { return {"%s", key}; }
constexpr CaptionSpec CaptionUpper(const char* key) { return {"%s", key, nullptr, nullptr, 0, true}; }
constexpr CaptionSpec CaptionPattern(const char* pattern, const char* key1, const char* key2 = nullptr,
                                     const char* key3 = nullptr, char fill = 0) {
    return {pattern, key1, key2, key3, fill, false};
}

// The item value of a list entry: wide enough for a record's handle.
using ListValue = int64_t;

// One entry of a list: its Windows-1252 text and its item value.
struct ListEntry {
    std::string text;
    ListValue value;
};

struct ControlSpec {
    int id;  // kNoControlId for labels nobody addresses
    ControlKind kind;
    const char* text;  // template text
    CaptionSpec caption;
    int x, y, width, height;  // dialog units
};

inline constexpr int kNoControlId = -1;

// Builds the caption text from the key lookup (Windows-1252 in and out).
std::string BuildCaption(const CaptionSpec& caption, const std::function<std::string(const std::string&)>& text);

class CControlTable : public QObject {
public:
    // EditFinished: the user ended typing in a field (Enter, or leaving it)
    // after changing its text.
    enum class Event { Clicked, SelectionChanged, TextTyped, EditFinished, SliderReleased };
    using Handler = std::function<void(int id, Event event)>;

    // The controls' font for a parent of the base font: the largest whose
    // average letter is no wider than the 6 pixels four dialog units span, as
    // the dialog font of the tables was. A parent given it beforehand passes
    // it on to its controls.
    static QFont DialogFont(const QFont& base);
    // Dialog units of the 8-point dialog font.
    static constexpr int PixelsX(int units) { return units * 6 / 4; }
    static constexpr int PixelsY(int units) { return units * 13 / 8; }

    // One widget per row, a child of parent at the row's place.
    CControlTable(QWidget* parent, std::span<const ControlSpec> rows, bool createDisabled);
    ~CControlTable() override;
    CControlTable(const CControlTable&) = delete;
    CControlTable& operator=(const CControlTable&) = delete;

    void SetHandler(Handler handler) { handler_ = std::move(handler); }
    // Ends the typing of every field typed into since its last finish, as
    // Enter would: each sends its EditFinished.
    void FinishEdits();
    // Sets the caption of every row that has one.
    void SetCaptions(const std::function<std::string(const std::string& key)>& text);

    QWidget* Widget(int id) const;
    bool Has(int id) const { return widgets_.count(id) != 0; }
    // Every control, labels without id included, in table order.
    const std::vector<QWidget*>& Widgets() const { return ordered_; }

    void EnableAll(bool enabled);
    void Enable(int id, bool enabled);
    bool IsEnabled(int id) const;

    // Text of a label, frame, button, field or the text part of an editable
    // drop-down; the selected entry's text for the other lists.
    std::string Text(int id) const;
    void SetText(int id, const std::string& text);
    void SetNumber(int id, int32_t value);
    // Text fields refuse the double quote (it would end the quoted string in
    // a saved file) and characters that Windows-1252 cannot hold, as they are
    // typed; a limit cuts what is typed or pasted at that many characters.
    void SetTextLimit(int id, int characters);
    // The typed text of an editable list is input for a command (a unit's new
    // name): it stays when the typing ends instead of going back to the entry.
    void KeepTypedText(int id) { keepsTypedText_.insert(id); }
    bool KeepsTypedText(int id) const { return keepsTypedText_.count(id) != 0; }
    // A number field that also takes a leading minus sign. An unsigned field
    // the panel wrote a negative number into keeps that minus while edited.
    void SetSigned(int id, bool allowMinus);

    // A check box partly checked is not checked.
    bool IsChecked(int id) const;
    void SetChecked(int id, bool checked);
    // A check box shows a third state only while the panel sets it partly
    // checked (a value that differs among the records shown): the user's click
    // from there checks it and the box has two states again.
    enum class CheckState { Unchecked, PartlyChecked, Checked };
    void SetCheckState(int id, CheckState state);
    bool IsPartlyChecked(int id) const;

    // Lists. Positions count from 0; -1 is no entry.
    void ClearList(int id);
    int AddItem(int id, const std::string& text, ListValue value);  // the entry's position
    // The list holds these entries and no others, as ClearList and an AddItem
    // for each would leave it (sorted lists keep equal texts in the order
    // given), but filled at once: a list of hundreds costs one insertion.
    void FillList(int id, std::vector<ListEntry> entries);
    void DeleteItem(int id, int position);
    int ItemCount(int id) const;
    std::string ItemText(int id, int position) const;
    ListValue ItemValue(int id, int position) const;
    int Selection(int id) const;
    // A position outside the list selects no entry.
    void Select(int id, int position);
    bool SelectValue(int id, ListValue value);
    std::optional<ListValue> SelectedValue(int id) const;
    // The position of the entry with that value, or -1.
    int FindValue(int id, ListValue value) const;
    // Selects the first entry that begins with prefix, ignoring case; when none
    // does, the selection stays as it was.
    bool SelectByText(int id, const std::string& prefix);
    // The first entry that begins with prefix, ignoring case, or -1.
    int FindPrefix(int id, const std::string& prefix) const;

    // Sliders.
    void SetRange(int id, int low, int high);
    int Position(int id) const;
    void SetPosition(int id, int position);

private:
    QComboBox* List(int id) const;
    // Whether the list keeps its entries sorted by their text.
    bool SortsList(int id) const;
    void Notify(int id, Event event);

    Handler handler_;
    std::vector<ControlSpec> rows_;
    std::map<int, QWidget*> widgets_;
    std::map<int, bool> edited_;
    std::set<int> keepsTypedText_;  // fields typed into since their last finish
    // The text a panel gave an editable list with no entry chosen (a name the
    // list does not hold): typed text that no command takes goes back to it.
    std::map<int, QString> shownText_;
    std::vector<QWidget*> ordered_;
    QButtonGroup* radioGroup_ = nullptr;
};
