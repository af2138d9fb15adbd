// A slot array addressed by generation-checked handles, so stale handles are detected, not reused.
#pragma once

#include "engine/render/RenderTypes.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

/// Stores items of type T and hands out Handle<Tag> values: the low 20 bits are the slot index + 1,
/// the high 12 bits the slot's generation, bumped on every erase. Lookups are O(1).
template <class T, class Tag> class HandlePool {
public:
    using Id = Handle<Tag>;

    Id insert(T item) {
        std::uint32_t index;
        if (!m_free.empty()) {
            index = m_free.back();
            m_free.pop_back();
        } else {
            if (m_slots.size() >= indexMask) return Id{};
            index = static_cast<std::uint32_t>(m_slots.size());
            m_slots.push_back({});
            // Room to free every slot: an erase never allocates.
            m_free.reserve(m_slots.capacity());
        }
        Slot& slot = m_slots[index];
        slot.item = std::move(item);
        slot.alive = true;
        ++m_size;
        return Id{(slot.generation << indexBits) | (index + 1)};
    }

    T* get(Id id) {
        Slot* slot = find(id);
        return slot ? &slot->item : nullptr;
    }
    const T* get(Id id) const { return const_cast<HandlePool*>(this)->get(id); }

    /// Removes the item and returns it through `out`; false when the handle is stale or unknown.
    bool erase(Id id, T& out) {
        Slot* slot = find(id);
        if (!slot) return false;
        out = std::move(slot->item);
        slot->item = T{};
        slot->alive = false;
        slot->generation = (slot->generation + 1) & generationMask;
        m_free.push_back((id.value & indexMask) - 1);
        --m_size;
        return true;
    }

    std::size_t size() const { return m_size; }

    template <class F> void forEach(F&& f) {
        for (Slot& slot : m_slots)
            if (slot.alive) f(slot.item);
    }

private:
    static constexpr std::uint32_t indexBits = 20;
    static constexpr std::uint32_t indexMask = (1u << indexBits) - 1;
    static constexpr std::uint32_t generationMask = (1u << (32 - indexBits)) - 1;

    struct Slot {
        T item{};
        std::uint32_t generation = 0;
        bool alive = false;
    };

    Slot* find(Id id) {
        const std::uint32_t index = id.value & indexMask;
        if (index == 0 || index > m_slots.size()) return nullptr;
        Slot& slot = m_slots[index - 1];
        if (!slot.alive || slot.generation != (id.value >> indexBits)) return nullptr;
        return &slot;
    }

    std::vector<Slot> m_slots;
    std::vector<std::uint32_t> m_free;
    std::size_t m_size = 0;
};

} // namespace engine
