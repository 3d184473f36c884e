#include "platform/qt/ControlTable.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStandardItemModel>
#include <QValidator>
#include <algorithm>

#include "platform/qt/TextCodec.h"
#include "text/StringTree.h"

namespace {

// The Windows-1252 text of a list entry, by which the list sorts and searches.
constexpr int kBytesRole = Qt::UserRole + 1;

// One line of digits, with a leading minus where the field is signed or where
// the panel wrote a negative number into it. The validator holds every way in
// (typing, pasting, dropping, an input method): refused text never reaches the
// field, and a paste goes in whole or not at all. Refused keys are also left
// to the window (the keypad's minus still zooms the map).
class CNumberField : public QLineEdit {
public:
    explicit CNumberField(QWidget* parent);
    bool allowMinus = false;
    bool writtenMinus = false;

    // The panel's own text: a negative number keeps its minus while the user edits.
    void Write(const QString& text) {
        writtenMinus = text.startsWith(u'-');
        setText(text);
    }
    bool Takes(const QString& text) const {
        const qsizetype first = text.startsWith(u'-') && (allowMinus || writtenMinus) ? 1 : 0;
        return std::all_of(text.begin() + first, text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const QString text = event->text();
        const bool printable = !text.isEmpty() && text.at(0).isPrint();
        const bool minus = allowMinus && text == QStringLiteral("-") && cursorPosition() == 0 &&
                           !this->text().startsWith(u'-');
        if (printable && (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0 && !minus &&
            !std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
            event->ignore();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }
};

class CNumberValidator : public QValidator {
public:
    explicit CNumberValidator(CNumberField* field) : QValidator(field), field_(field) {}
    State validate(QString& input, int&) const override { return field_->Takes(input) ? Acceptable : Invalid; }

private:
    const CNumberField* field_;
};

CNumberField::CNumberField(QWidget* parent) : QLineEdit(parent) { setValidator(new CNumberValidator(this)); }

// Captions too long for their panel may shrink to this size, no further.
constexpr int kSmallestFontPixels = 8;

// Free text as the scenario files can hold it: no double quote, nothing that
// Windows-1252 has no byte for. Refused input never reaches the field.
class CFileTextValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        return input.contains(u'"') || !FitsWindows1252(input) ? Invalid : Acceptable;
    }
};

bool IsList(ControlKind kind) {
    return kind == ControlKind::DropDownList || kind == ControlKind::SortedDropDownList ||
           kind == ControlKind::EditableDropDown;
}

bool IsSorted(ControlKind kind) {
    return kind == ControlKind::SortedDropDownList || kind == ControlKind::EditableDropDown;
}

std::string BytesOf(const QComboBox& list, int position) {
    const QByteArray bytes = list.itemData(position, kBytesRole).toByteArray();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

bool BeginsWithNoCase(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && CompareNoCase(text.data(), prefix.size(), prefix.data(), prefix.size()) == 0;
}

// The stand-in completer keeps an editable list from making a default one of
// its own, which would be dropped at once; it is taken off again.
QWidget* MakeWidget(const ControlSpec& row, QWidget* parent, QCompleter& standIn) {
    const QString text = ToQString(row.text ? row.text : "");
    switch (row.kind) {
    case ControlKind::Label: return new QLabel(text, parent);
    case ControlKind::GroupFrame: return new QGroupBox(text, parent);
    case ControlKind::TextField: {
        auto* field = new QLineEdit(parent);
        field->setValidator(new CFileTextValidator(field));
        return field;
    }
    case ControlKind::NumberField: return new CNumberField(parent);
    case ControlKind::DropDownList:
    case ControlKind::SortedDropDownList: return new QComboBox(parent);
    case ControlKind::EditableDropDown: {
        auto* list = new QComboBox(parent);
        // The text part setEditable would give, without the drop-down that it
        // makes at once: the list makes that when it is first needed.
        auto* edit = new QLineEdit(list);
        edit->setPalette(list->palette());
        edit->setCompleter(&standIn);
        list->setLineEdit(edit);
        list->setInsertPolicy(QComboBox::NoInsert);
        list->setCompleter(nullptr);  // typed text stays as typed ("No" never becomes "Northern Host")
        list->setValidator(new CFileTextValidator(list));  // typed names end up in the file too
        return list;
    }
    case ControlKind::CheckBox: return new QCheckBox(text, parent);
    case ControlKind::RadioButton: return new QRadioButton(text, parent);
    case ControlKind::PushButton: {
        auto* button = new QPushButton(text, parent);
        button->setAutoDefault(false);
        return button;
    }
    case ControlKind::Slider: {
        auto* slider = new QSlider(Qt::Horizontal, parent);
        slider->setTickPosition(QSlider::TicksBelow);
        slider->setTickInterval(1);
        slider->setRange(0, 100);
        return slider;
    }
    }
    return new QWidget(parent);
}

// The width the caption of a label, check box or radio button needs; 0 for
// other controls.
int CaptionWidth(const QWidget* widget) {
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return label->text().isEmpty() ? 0 : label->fontMetrics().size(0, label->text()).width() + 2;
    if (qobject_cast<const QCheckBox*>(widget) || qobject_cast<const QRadioButton*>(widget))
        return widget->sizeHint().width();  // box or circle, gap and text
    return 0;
}

// How far right of its left edge the control may reach: to the next control of
// its row, and no further than its parent and the parent's parents show
// (a panel is clipped by the 182-pixel strip).
int RoomRightOf(const QWidget* widget, const std::vector<QWidget*>& controls) {
    const QWidget* parent = widget->parentWidget();
    if (!parent) return widget->width();
    int right = parent->width();
    int offset = 0;
    for (const QWidget* inner = parent; !inner->isWindow() && inner->parentWidget(); inner = inner->parentWidget()) {
        offset += inner->x();
        right = std::min(right, inner->parentWidget()->width() - offset);
    }
    const QRect box = widget->geometry();
    for (const QWidget* other : controls) {
        const QRect place = other->geometry();
        if (other == widget || other->parentWidget() != parent || qobject_cast<const QGroupBox*>(other)) continue;
        if (place.left() > box.left() && place.top() <= box.bottom() && place.bottom() >= box.top())
            right = std::min(right, place.left() - 1);
    }
    return std::max(right - box.left(), 0);
}

// A caption wider than its template box would be cut off: labels, check boxes
// and radio buttons grow to their text as far as their row allows; a text
// wider than that takes a smaller font.
void FitToText(QWidget* widget, const std::vector<QWidget*>& controls) {
    constexpr const char* kShrunk = "captionFontShrunk";
    if (widget->property(kShrunk).toBool()) {  // a new text starts from the table's font
        widget->setFont(CControlTable::DialogFont(widget->parentWidget()->font()));
        widget->setProperty(kShrunk, false);
    }
    int wanted = CaptionWidth(widget);
    if (wanted <= widget->width()) return;
    const int room = RoomRightOf(widget, controls);
    widget->resize(std::max(widget->width(), std::min(wanted, room)), widget->height());
    QFont font = widget->font();
    for (int pixels = font.pixelSize(); wanted > widget->width() && pixels > kSmallestFontPixels;
         wanted = CaptionWidth(widget)) {
        font.setPixelSize(--pixels);
        widget->setFont(font);
        widget->setProperty(kShrunk, true);
    }
}

// Lists and sliders take the wheel only while they have the focus: a wheel
// turned over the panel strip must not change an entry the user never chose.
class CWheelGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Wheel || static_cast<QWidget*>(watched)->hasFocus()) return false;
        event->ignore();
        return true;
    }
};

}  // namespace

QFont CControlTable::DialogFont(const QFont& base) {
    // Every panel and page asks for it: made once for each base font.
    struct Made {
        QFont base;
        QFont font;
    };
    static std::vector<Made> made;
    for (const Made& entry : made) {
        if (entry.base == base && entry.base.resolveMask() == base.resolveMask()) return entry.font;
    }
    static const QString kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    constexpr int kLargest = 13;
    constexpr int kSmallest = 8;
    const int widest = 6 * kLetters.size() + kLetters.size() / 2;
    QFont font = base;
    const auto fits = [&](int pixels) {
        font.setPixelSize(pixels);
        return QFontMetrics(font).horizontalAdvance(kLetters) <= widest;
    };
    // Each size tried loads the font at that size: start where the base
    // font's width scales to, and step from there to the largest that fits
    // (the smallest when none does).
    const int baseWidth = std::max(QFontMetrics(base).horizontalAdvance(kLetters), 1);
    int pixels = std::clamp(QFontInfo(base).pixelSize() * widest / baseWidth, kSmallest, kLargest);
    if (fits(pixels)) {
        while (pixels < kLargest && fits(pixels + 1)) ++pixels;
    } else {
        while (pixels > kSmallest && !fits(--pixels)) {}
    }
    font.setPixelSize(pixels);
    made.push_back({base, font});
    return font;
}

std::string BuildCaption(const CaptionSpec& caption, const std::function<std::string(const std::string&)>& text) {
    std::string result;
    if (!caption.pattern) return result;
    const char* keys[] = {caption.key1, caption.key2, caption.key3};
    size_t nextKey = 0;
    for (const char* p = caption.pattern; *p; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            if (nextKey < 3 && keys[nextKey]) result += text(keys[nextKey]);
            ++nextKey;
            ++p;
        } else if (p[0] == '%' && p[1] == 'c') {
            if (caption.fill) result += caption.fill;
            ++p;
        } else if (p[0] == '%' && p[1] == '%') {
            result += '%';
            ++p;
        } else {
            result += *p;
        }
    }
    return result;
}

CControlTable::CControlTable(QWidget* parent, std::span<const ControlSpec> rows, bool createDisabled)
    : rows_(rows.begin(), rows.end()) {
    const QFont font = DialogFont(parent->font());
    auto* wheelGuard = new CWheelGuard(this);
    auto* standIn = new QCompleter(this);
    for (const ControlSpec& row : rows_) {
        QWidget* widget = MakeWidget(row, parent, *standIn);
        // Set only where it does not come from the parent already: a change
        // of font makes a list build its drop-down at once.
        if (widget->font() != font) widget->setFont(font);
        int height = PixelsY(row.height);
        if (IsList(row.kind)) {
            // The template height includes the dropped list; the closed box is one line.
            auto* list = static_cast<QComboBox*>(widget);
            const int line = PixelsY(13);
            list->setMaxVisibleItems(std::max(1, (height - line) / 14));
            height = std::min(height, line);
        }
        widget->setGeometry(PixelsX(row.x), PixelsY(row.y), PixelsX(row.width), height);
        if (IsList(row.kind) || row.kind == ControlKind::Slider) {
            widget->setFocusPolicy(Qt::StrongFocus);  // the wheel gives no focus either
            widget->installEventFilter(wheelGuard);
        }
        widget->setEnabled(!createDisabled);
        if (row.kind == ControlKind::GroupFrame) widget->lower();
        ordered_.push_back(widget);
        if (row.id != kNoControlId) widgets_.emplace(row.id, widget);

        const int id = row.id;
        switch (row.kind) {
        case ControlKind::CheckBox:
            connect(static_cast<QCheckBox*>(widget), &QAbstractButton::clicked, this, [this, id, widget] {
                // A click leaves the partly checked state for good.
                auto* box = static_cast<QCheckBox*>(widget);
                if (box->checkState() != Qt::PartiallyChecked) box->setTristate(false);
                Notify(id, Event::Clicked);
            });
            break;
        case ControlKind::PushButton:
            connect(static_cast<QAbstractButton*>(widget), &QAbstractButton::clicked, this,
                    [this, id] { Notify(id, Event::Clicked); });
            break;
        case ControlKind::RadioButton:
            if (!radioGroup_) {
                radioGroup_ = new QButtonGroup(this);
                radioGroup_->setExclusive(true);
            }
            radioGroup_->addButton(static_cast<QAbstractButton*>(widget));
            connect(static_cast<QAbstractButton*>(widget), &QAbstractButton::clicked, this,
                    [this, id] { Notify(id, Event::Clicked); });
            break;
        case ControlKind::TextField:
        case ControlKind::NumberField:
            connect(static_cast<QLineEdit*>(widget), &QLineEdit::textEdited, this, [this, id] {
                edited_[id] = true;
                Notify(id, Event::TextTyped);
            });
            // Enter and leaving the field both end the typing; once is enough.
            connect(static_cast<QLineEdit*>(widget), &QLineEdit::editingFinished, this, [this, id] {
                if (!edited_[id]) return;
                edited_[id] = false;
                Notify(id, Event::EditFinished);
            });
            break;
        case ControlKind::EditableDropDown: {
            // Typed text that no command takes goes back to the entry chosen
            // once the typing ends: the list never shows a value it does not hold.
            auto* list = static_cast<QComboBox*>(widget);
            connect(list->lineEdit(), &QLineEdit::editingFinished, this, [this, id, list] {
                if (keepsTypedText_.count(id) != 0) return;
                const auto shown = shownText_.find(id);
                list->setEditText(list->currentIndex() >= 0 ? list->itemText(list->currentIndex())
                                  : shown != shownText_.end() ? shown->second
                                                              : QString());
            });
            [[fallthrough]];
        }
        case ControlKind::DropDownList:
        case ControlKind::SortedDropDownList:
            static_cast<QComboBox*>(widget)->setCurrentIndex(-1);
            connect(static_cast<QComboBox*>(widget), &QComboBox::activated, this,
                    [this, id] { Notify(id, Event::SelectionChanged); });
            break;
        case ControlKind::Slider:
            // Every change the user makes (drag, keys, wheel with the focus, a
            // click on the groove) is reported as a release is, and so is the
            // end of a drag, when the handle is let go; the panel's own
            // SetRange and SetPosition are not.
            connect(static_cast<QSlider*>(widget), &QSlider::valueChanged, this,
                    [this, id] { Notify(id, Event::SliderReleased); });
            connect(static_cast<QSlider*>(widget), &QSlider::sliderReleased, this,
                    [this, id] { Notify(id, Event::SliderReleased); });
            break;
        case ControlKind::Label:
        case ControlKind::GroupFrame: break;
        }
    }
    // Template texts too: once every control of the table stands at its place.
    for (QWidget* widget : ordered_) FitToText(widget, ordered_);
}

CControlTable::~CControlTable() = default;

void CControlTable::Notify(int id, Event event) {
    if (handler_) handler_(id, event);
}

void CControlTable::SetCaptions(const std::function<std::string(const std::string& key)>& text) {
    for (size_t i = 0; i < rows_.size(); ++i) {
        const ControlSpec& row = rows_[i];
        if (!row.caption.pattern) continue;
        QString caption = ToQString(BuildCaption(row.caption, text));
        if (row.caption.upperCase) caption = caption.toUpper();
        QWidget* widget = ordered_[i];
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            label->setText(caption);
        } else if (auto* frame = qobject_cast<QGroupBox*>(widget)) {
            frame->setTitle(caption);
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            button->setText(caption);
        }
        FitToText(widget, ordered_);
    }
}

QWidget* CControlTable::Widget(int id) const {
    const auto found = widgets_.find(id);
    return found == widgets_.end() ? nullptr : found->second;
}

void CControlTable::FinishEdits() {
    std::vector<int> typed;
    for (auto& [id, edited] : edited_) {
        if (edited) typed.push_back(id);
        edited = false;
    }
    for (int id : typed) Notify(id, Event::EditFinished);
}

QComboBox* CControlTable::List(int id) const { return qobject_cast<QComboBox*>(Widget(id)); }

void CControlTable::EnableAll(bool enabled) {
    for (QWidget* widget : ordered_) widget->setEnabled(enabled);
}

void CControlTable::Enable(int id, bool enabled) {
    if (QWidget* widget = Widget(id)) widget->setEnabled(enabled);
}

bool CControlTable::IsEnabled(int id) const {
    const QWidget* widget = Widget(id);
    return widget && widget->isEnabled();
}

std::string CControlTable::Text(int id) const {
    QWidget* widget = Widget(id);
    if (auto* label = qobject_cast<QLabel*>(widget)) return FromQString(label->text());
    if (auto* frame = qobject_cast<QGroupBox*>(widget)) return FromQString(frame->title());
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) return FromQString(button->text());
    if (auto* field = qobject_cast<QLineEdit*>(widget)) return FromQString(field->text());
    if (auto* list = qobject_cast<QComboBox*>(widget)) {
        if (list->isEditable()) return FromQString(list->currentText());
        return list->currentIndex() < 0 ? std::string() : BytesOf(*list, list->currentIndex());
    }
    return {};
}

void CControlTable::SetText(int id, const std::string& text) {
    QWidget* widget = Widget(id);
    const QString converted = ToQString(text);
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(converted);
        FitToText(label, ordered_);
    } else if (auto* frame = qobject_cast<QGroupBox*>(widget)) {
        frame->setTitle(converted);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(converted);
        FitToText(button, ordered_);
    } else if (auto* number = dynamic_cast<CNumberField*>(widget)) {
        number->Write(converted);
    } else if (auto* field = qobject_cast<QLineEdit*>(widget)) {
        field->setText(converted);  // textEdited is the user's only
    } else if (auto* list = qobject_cast<QComboBox*>(widget); list && list->isEditable()) {
        list->setEditText(converted);
        shownText_[id] = converted;
    }
}

void CControlTable::SetNumber(int id, int32_t value) { SetText(id, std::to_string(value)); }

void CControlTable::SetTextLimit(int id, int characters) {
    if (auto* field = qobject_cast<QLineEdit*>(Widget(id))) field->setMaxLength(characters);
    if (auto* list = qobject_cast<QComboBox*>(Widget(id)); list && list->lineEdit()) list->lineEdit()->setMaxLength(characters);
}

void CControlTable::SetSigned(int id, bool allowMinus) {
    if (auto* field = dynamic_cast<CNumberField*>(Widget(id))) field->allowMinus = allowMinus;
}

bool CControlTable::IsChecked(int id) const {
    if (const auto* box = qobject_cast<const QCheckBox*>(Widget(id))) return box->checkState() == Qt::Checked;
    const auto* button = qobject_cast<QAbstractButton*>(Widget(id));
    return button && button->isChecked();
}

void CControlTable::SetCheckState(int id, CheckState state) {
    auto* box = qobject_cast<QCheckBox*>(Widget(id));
    if (!box) {
        SetChecked(id, state == CheckState::Checked);
        return;
    }
    if (state == CheckState::PartlyChecked) {
        box->setTristate(true);
        box->setCheckState(Qt::PartiallyChecked);
        return;
    }
    box->setCheckState(state == CheckState::Checked ? Qt::Checked : Qt::Unchecked);
    box->setTristate(false);
}

bool CControlTable::IsPartlyChecked(int id) const {
    const auto* box = qobject_cast<const QCheckBox*>(Widget(id));
    return box && box->checkState() == Qt::PartiallyChecked;
}

void CControlTable::SetChecked(int id, bool checked) {
    if (qobject_cast<QCheckBox*>(Widget(id))) {
        SetCheckState(id, checked ? CheckState::Checked : CheckState::Unchecked);
        return;
    }
    auto* button = qobject_cast<QAbstractButton*>(Widget(id));
    if (!button) return;
    if (!checked && radioGroup_ && radioGroup_->buttons().contains(button)) {
        // An exclusive group keeps one button on; unchecking one by hand is allowed.
        radioGroup_->setExclusive(false);
        button->setChecked(false);
        radioGroup_->setExclusive(true);
        return;
    }
    button->setChecked(checked);
}

void CControlTable::ClearList(int id) {
    if (QComboBox* list = List(id)) {
        list->clear();
        if (list->isEditable()) list->setEditText(QString());
    }
}

bool CControlTable::SortsList(int id) const {
    const auto row = std::find_if(rows_.begin(), rows_.end(), [id](const ControlSpec& spec) { return spec.id == id; });
    return row != rows_.end() && IsSorted(row->kind);
}

int CControlTable::AddItem(int id, const std::string& text, ListValue value) {
    QComboBox* list = List(id);
    if (!list) return -1;
    int position = list->count();
    if (SortsList(id)) {
        // After the last entry that does not sort after the new one.
        int low = 0, high = list->count();
        while (low < high) {
            const int middle = (low + high) / 2;
            if (CompareNoCase(BytesOf(*list, middle), text) <= 0) {
                low = middle + 1;
            } else {
                high = middle;
            }
        }
        position = low;
    }
    const int selected = list->currentIndex();
    const QString edit = list->isEditable() ? list->currentText() : QString();
    list->insertItem(position, ToQString(text), QVariant(static_cast<qlonglong>(value)));
    list->setItemData(position, QByteArray(text.data(), static_cast<qsizetype>(text.size())), kBytesRole);
    // Adding never chooses an entry (an empty box would otherwise select the first).
    if (selected < 0) {
        list->setCurrentIndex(-1);
        if (list->isEditable()) list->setEditText(edit);
    }
    return position;
}

void CControlTable::FillList(int id, std::vector<ListEntry> entries) {
    QComboBox* list = List(id);
    if (!list) return;
    ClearList(id);
    if (SortsList(id)) {
        std::stable_sort(entries.begin(), entries.end(), [](const ListEntry& a, const ListEntry& b) {
            return CompareNoCase(a.text, b.text) < 0;
        });
    }
    auto* model = qobject_cast<QStandardItemModel*>(list->model());
    if (!model) {
        for (const ListEntry& entry : entries) AddItem(id, entry.text, entry.value);
        return;
    }
    QList<QStandardItem*> items;
    items.reserve(static_cast<qsizetype>(entries.size()));
    for (const ListEntry& entry : entries) {
        auto* item = new QStandardItem(ToQString(entry.text));
        item->setData(QVariant(static_cast<qlonglong>(entry.value)), Qt::UserRole);
        item->setData(QByteArray(entry.text.data(), static_cast<qsizetype>(entry.text.size())), kBytesRole);
        items.append(item);
    }
    model->invisibleRootItem()->appendRows(items);
    // An empty box chooses the first entry it is given; filling chooses none.
    list->setCurrentIndex(-1);
    if (list->isEditable()) list->setEditText(QString());
}

void CControlTable::DeleteItem(int id, int position) {
    QComboBox* list = List(id);
    if (!list || position < 0 || position >= list->count()) return;
    const bool wasSelected = list->currentIndex() == position;
    list->removeItem(position);
    if (wasSelected) list->setCurrentIndex(-1);
}

int CControlTable::ItemCount(int id) const {
    const QComboBox* list = List(id);
    return list ? list->count() : 0;
}

std::string CControlTable::ItemText(int id, int position) const {
    const QComboBox* list = List(id);
    if (!list || position < 0 || position >= list->count()) return {};
    return BytesOf(*list, position);
}

ListValue CControlTable::ItemValue(int id, int position) const {
    const QComboBox* list = List(id);
    if (!list || position < 0 || position >= list->count()) return -1;
    return list->itemData(position).toLongLong();
}

int CControlTable::Selection(int id) const {
    const QComboBox* list = List(id);
    return list ? list->currentIndex() : -1;
}

void CControlTable::Select(int id, int position) {
    QComboBox* list = List(id);
    if (!list) return;
    list->setCurrentIndex(position >= 0 && position < list->count() ? position : -1);
    shownText_.erase(id);
}

int CControlTable::FindValue(int id, ListValue value) const {
    const QComboBox* list = List(id);
    if (!list) return -1;
    for (int i = 0; i < list->count(); ++i) {
        if (list->itemData(i).toLongLong() == value) return i;
    }
    return -1;
}

bool CControlTable::SelectValue(int id, ListValue value) {
    const int position = FindValue(id, value);
    if (position < 0) return false;
    List(id)->setCurrentIndex(position);
    return true;
}

std::optional<ListValue> CControlTable::SelectedValue(int id) const {
    const QComboBox* list = List(id);
    if (!list || list->currentIndex() < 0) return std::nullopt;
    return list->itemData(list->currentIndex()).toLongLong();
}

int CControlTable::FindPrefix(int id, const std::string& prefix) const {
    const QComboBox* list = List(id);
    if (!list) return -1;
    for (int i = 0; i < list->count(); ++i) {
        if (BeginsWithNoCase(BytesOf(*list, i), prefix)) return i;
    }
    return -1;
}

bool CControlTable::SelectByText(int id, const std::string& prefix) {
    const int position = FindPrefix(id, prefix);
    if (position < 0) return false;
    List(id)->setCurrentIndex(position);
    return true;
}

void CControlTable::SetRange(int id, int low, int high) {
    if (auto* slider = qobject_cast<QSlider*>(Widget(id))) {
        const QSignalBlocker quiet(slider);  // a clamped value is the panel's, not the user's
        slider->setRange(low, high);
    }
}

int CControlTable::Position(int id) const {
    const auto* slider = qobject_cast<QSlider*>(Widget(id));
    return slider ? slider->value() : 0;
}

void CControlTable::SetPosition(int id, int position) {
    if (auto* slider = qobject_cast<QSlider*>(Widget(id))) {
        const QSignalBlocker quiet(slider);
        slider->setValue(position);
    }
}
