// A list of enabled components with constant-time add and remove: each member remembers its slot.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

/// The slot value of a component that is in no list.
inline constexpr std::size_t kNotListed = static_cast<std::size_t>(-1);

/// Appends `item` and records its position in `item->*slot`.
template <class T> void addToSlotList(std::vector<T*>& list, T* item, std::size_t T::*slot) {
    item->*slot = list.size();
    list.push_back(item);
}

/// Removes `item` by moving the last member into its place (order is not kept); an item that is
/// not in the list is left alone. Its slot reads kNotListed afterwards.
template <class T> void removeFromSlotList(std::vector<T*>& list, T* item, std::size_t T::*slot) {
    const std::size_t index = item->*slot;
    if (index < list.size() && list[index] == item) {
        list[index] = list.back();
        list[index]->*slot = index;
        list.pop_back();
    }
    item->*slot = kNotListed;
}

} // namespace engine
