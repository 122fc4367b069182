#pragma once
// A control array: elements of one kind that share their events, each raised with the
// element's Index. Element 0 is usually a hidden template that is never unloaded; further
// elements come and go with Load and Unload.
#include <functional>
#include <memory>
#include <vector>

namespace forms {

template <class T> class ControlArray {
  public:
    // Raised by every element, with its index.
    std::function<void(int Index)> Click;

    // The loaded element `index`, or nullptr.
    T* operator()(int index) const {
        if (index < 0 || static_cast<std::size_t>(index) >= elements_.size()) return nullptr;
        return elements_[static_cast<std::size_t>(index)].get();
    }
    // Takes element `index` in, replacing one loaded there, and routes its click here.
    T& Load(int index, std::unique_ptr<T> element) {
        const auto slot = static_cast<std::size_t>(index);
        if (slot >= elements_.size()) elements_.resize(slot + 1);
        element->Click = [this, index] {
            if (Click) Click(index);
        };
        if (!elements_[slot]) ++loaded_;
        elements_[slot] = std::move(element);
        return *elements_[slot];
    }
    void Unload(int index) {
        if (index < 0 || static_cast<std::size_t>(index) >= elements_.size()) return;
        if (elements_[static_cast<std::size_t>(index)]) --loaded_;
        elements_[static_cast<std::size_t>(index)].reset();
    }
    // Loaded elements, the template included.
    int Count() const { return loaded_; }

  private:
    std::vector<std::unique_ptr<T>> elements_;
    int loaded_ = 0;
};

} // namespace forms
