#pragma once
// A list of at most Capacity items kept inside the object: nothing is allocated,
// so nothing can fail or throw while the saver runs. An item beyond the capacity
// is not added.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>

template <typename Item, int32_t Capacity>
class BoundedList {
public:
    BoundedList() = default;
    BoundedList(std::initializer_list<Item> items) {
        for (const Item& item : items) push_back(item);
    }

    // False, and the list unchanged, when it is full.
    bool push_back(Item item) {
        if (count_ == Capacity) return false;
        items_[count_++] = std::move(item);
        return true;
    }
    void clear() {
        while (count_ > 0) items_[--count_] = Item();
    }

    size_t size() const { return size_t(count_); }
    bool empty() const { return count_ == 0; }
    Item& operator[](size_t index) { return items_[index]; }
    const Item& operator[](size_t index) const { return items_[index]; }
    Item& back() { return items_[count_ - 1]; }
    const Item& back() const { return items_[count_ - 1]; }
    Item* begin() { return items_; }
    Item* end() { return items_ + count_; }
    const Item* begin() const { return items_; }
    const Item* end() const { return items_ + count_; }

private:
    Item items_[Capacity] = {};
    int32_t count_ = 0;
};
