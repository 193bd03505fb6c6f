/*
 * Applies state changes to the controls and tells the view of each through changed(); the setters
 * that compare skip an unchanged value. A list keeps the memory of long cleared entries for later
 * adds. Setting an option button unsets its mates. Stacking keeps control names in a vector whose
 * last element lies in front.
 */
#include "platform/controls.h"

#include <algorithm>
#include <iterator>

#include "platform/fault.h"

namespace tillora {

void Control::set_visible(bool v) {
    if (visible_ == v) return;
    visible_ = v;
    changed();
}

void List::clear() {
    // Only strings whose capacity exceeds an empty string's are kept; short ones hold nothing
    // worth saving.
    for (std::string& e : entries_)
        if (e.capacity() > std::string().capacity()) spare_.push_back(std::move(e));
    entries_.clear();
    selected_ = -1;
    changed();
}

void List::add(std::string_view entry) {
    // A spare is taken only for an entry longer than an empty string's capacity.
    if (entry.size() > std::string().capacity() && !spare_.empty()) {
        entries_.push_back(std::move(spare_.back()));
        spare_.pop_back();
        entries_.back().assign(entry);
    } else {
        entries_.emplace_back(entry);
    }
    changed();
}

void List::select_other(int i) {
    // Reached from select only when i is negative or differs from the selection. The handler runs
    // after the position is stored and the view told.
    if (i < 0 || i >= count())
        throw UnplacedFault(name() + ": list position " + std::to_string(i) +
                            " does not exist (the list has " + std::to_string(count()) +
                            " entries)");
    selected_ = i;
    changed();
    if (on_click) on_click();
}

const std::string& List::entry(int i) const {
    if (i < 0 || i >= count())
        throw UnplacedFault(name() + ": list position " + std::to_string(i) +
                            " does not exist (the list has " + std::to_string(count()) +
                            " entries)");
    return entries_[i];
}

void List::set_locked(bool l) {
    if (locked_ == l) return;
    locked_ = l;
    changed();
}

void TextBox::set_text(std::string t) {
    if (t == text_) return;
    text_ = std::move(t);
    changed();
    if (on_change) on_change();
}

void Label::set_other_caption(std::string_view c) {
    caption_ = c;
    changed();
}

void Label::set_other_fore_colour(Rgb c) {
    fore_ = c;
    changed();
}

void OptionButton::set_value(bool v) {
    if (v) {
        // Mates are unset even when this button is already set.
        for (OptionButton* mate : group)
            if (mate != this && mate->value_) {
                mate->value_ = false;
                mate->changed();
            }
    }
    if (value_ == v) return;
    value_ = v;
    changed();
}

void Stacking::bring_to_front(std::string_view control) {
    // Each name is stacked once; the controls brought forward lie near the front, so the search
    // starts there.
    auto it = std::find(order_.rbegin(), order_.rend(), control);
    if (it != order_.rend()) {
        // Already in front: nothing changes and on_changed does not run.
        if (it == order_.rbegin()) return;
        // std::next(it).base() is the forward iterator to the element `it` points at.
        order_.erase(std::next(it).base());
    }
    order_.emplace_back(control);
    if (on_changed) on_changed();
}

std::string Stacking::front_of(const std::vector<std::string>& among) const {
    for (auto it = order_.rbegin(); it != order_.rend(); ++it)
        if (std::find(among.begin(), among.end(), *it) != among.end()) return *it;
    return {};
}

bool Stacking::is_above(const std::string& a, const std::string& b) const {
    auto ia = std::find(order_.begin(), order_.end(), a);
    auto ib = std::find(order_.begin(), order_.end(), b);
    // A name that is not stacked is neither above nor below any other.
    return ia != order_.end() && ib != order_.end() && ia > ib;
}

}  // namespace tillora
