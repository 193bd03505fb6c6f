#pragma once
// The small control layer the main window's logic is written against. It gives the exact
// semantics the selection chain relies on, with no toolkit behind it:
//  - a list's select(i) runs its selection handler at once, nested, when i differs from the
//    selected position, and nothing when it is the same; clear() and add() run nothing;
//  - setting a text box's text runs its change handler when the text differs;
//  - selecting an option button in code runs its click handler like a user's click.
// Views observe a control through `on_changed`, which the model never uses itself.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/colours.h"

namespace tillora {

// What every control has: a name for messages, visibility, and the view's hook.
class Control {
public:
    explicit Control(std::string name) : name_(std::move(name)) {}
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control() = default;

    const std::string& name() const { return name_; }
    bool visible() const { return visible_; }
    void set_visible(bool v);

    // Called after every change of the control's state; set by a view.
    std::function<void()> on_changed;

protected:
    void changed() const {
        if (on_changed) on_changed();
    }

private:
    std::string name_;
    bool visible_ = true;
};

// A select-only drop-down list.
class List : public Control {
public:
    using Control::Control;

    void clear();
    void add(std::string_view entry);
    // Selects position i; runs the selection handler when i differs from the selected position.
    // A position outside the list is a Fault.
    void select(int i) {
        // The selected position is always one of the list's: selecting it again does nothing.
        if (i >= 0 && i == selected_) return;
        select_other(i);
    }

    int selected() const { return selected_; }
    int count() const { return static_cast<int>(entries_.size()); }
    const std::string& entry(int i) const;  // Fault when outside the list
    // The selected entry, or an empty text when nothing is selected.
    const std::string& text() const {
        return selected_ < 0 ? none_ : entries_[static_cast<std::size_t>(selected_)];
    }
    const std::vector<std::string>& entries() const { return entries_; }

    // Locked against user input (the model still selects).
    bool locked() const { return locked_; }
    void set_locked(bool l);

    std::function<void()> on_click;

private:
    void select_other(int i);

    std::vector<std::string> entries_;
    // The texts of cleared entries too long to be kept inside a string, with their memory: a
    // list rebuilt again and again (the stage list at every crop) takes none anew for them.
    std::vector<std::string> spare_;
    int selected_ = -1;
    bool locked_ = false;
    static inline const std::string none_;
};

// A one-line text box with a change notification.
class TextBox : public Control {
public:
    TextBox(std::string name, std::string text)
        : Control(std::move(name)), text_(std::move(text)) {}
    const std::string& text() const { return text_; }
    // Runs the change handler when the text differs.
    void set_text(std::string t);
    std::function<void()> on_change;

private:
    std::string text_;
};

// A label: caption, text colour, visibility; a click handler where the window has one.
class Label : public Control {
public:
    Label(std::string name, std::string caption, Rgb fore = kWindowText)
        : Control(std::move(name)), caption_(std::move(caption)), fore_(fore) {}
    const std::string& caption() const { return caption_; }
    void set_caption(std::string_view c) {
        if (c != caption_) set_other_caption(c);
    }
    Rgb fore_colour() const { return fore_; }
    void set_fore_colour(Rgb c) {
        if (c != fore_) set_other_fore_colour(c);
    }
    std::function<void()> on_click;
    void click() {
        if (on_click) on_click();
    }

private:
    void set_other_caption(std::string_view c);
    void set_other_fore_colour(Rgb c);

    std::string caption_;
    Rgb fore_;
};

// An option button of a group. select() in code runs the click handler like a user's click.
class OptionButton : public Control {
public:
    OptionButton(std::string name, std::string caption)
        : Control(std::move(name)), caption_(std::move(caption)) {}
    const std::string& caption() const { return caption_; }
    bool value() const { return value_; }
    // Marks the button set (and its group mates unset) without running a handler.
    void set_value(bool v);
    std::function<void()> on_click;
    // Group mates: setting one clears the others.
    std::vector<OptionButton*> group;

private:
    std::string caption_;
    bool value_ = false;
};

// A command button.
class Button : public Control {
public:
    Button(std::string name, std::string caption)
        : Control(std::move(name)), caption_(std::move(caption)) {}
    const std::string& caption() const { return caption_; }
    std::function<void()> on_click;
    void click() {
        if (on_click) on_click();
    }

private:
    std::string caption_;
};

// A frame or a plain panel (picture area without a picture): a container that can be hidden.
class Frame : public Control {
public:
    Frame(std::string name, std::string caption = {})
        : Control(std::move(name)), caption_(std::move(caption)) {}
    const std::string& caption() const { return caption_; }

private:
    std::string caption_;
};

// The stacking order of the controls that can be brought to the front. Names are control
// names; the last one lies in front.
class Stacking {
public:
    void bring_to_front(std::string_view control);
    const std::vector<std::string>& order() const { return order_; }
    // The front-most of the given controls, or "" when none of them is stacked.
    std::string front_of(const std::vector<std::string>& among) const;
    bool is_above(const std::string& a, const std::string& b) const;
    std::function<void()> on_changed;

private:
    std::vector<std::string> order_;
};

}  // namespace tillora
