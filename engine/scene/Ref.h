// Weak handle to a node or component: reads as none once its target is destroyed.
#pragma once

#include <memory>
#include <type_traits>

#include "engine/scene/Object.h"

namespace engine {

namespace detail {
/// While a subtree is being cloned, Refs copied into the clone are redirected through this map.
struct CloneRemap {
    virtual ~CloneRemap() = default;
    virtual std::shared_ptr<ObjectCell> remap(const std::shared_ptr<ObjectCell>& cell) const = 0;
};
const CloneRemap* activeCloneRemap();
void setActiveCloneRemap(const CloneRemap* remap);
} // namespace detail

template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : m_cell(target ? target->cell() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : m_cell(other.cell()) {}

    Ref(const Ref& other) : m_cell(remapped(other.m_cell)) {}
    Ref(Ref&& other) noexcept = default;
    // Self-assignment is safe: remapped returns a new pointer to the cell before it is stored.
    Ref& operator=(const Ref& other) { // NOLINT(bugprone-unhandled-self-assignment)
        m_cell = remapped(other.m_cell);
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept = default;

    /// The target, or nullptr once it has been destroyed (or was never set).
    T* get() const { return m_cell && m_cell->object ? static_cast<T*>(m_cell->object) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    const std::shared_ptr<ObjectCell>& cell() const { return m_cell; }

private:
    static std::shared_ptr<ObjectCell> remapped(const std::shared_ptr<ObjectCell>& cell) {
        const detail::CloneRemap* remap = detail::activeCloneRemap();
        return remap && cell ? remap->remap(cell) : cell;
    }
    std::shared_ptr<ObjectCell> m_cell;
};

} // namespace engine
