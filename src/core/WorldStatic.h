// A class-level value that belongs to one world: a new world (a new run, a test) starts it afresh.
#pragma once

#include <cstdint>

#include "engine/scene/World.h"

template <class T> class WorldStatic {
public:
    WorldStatic() = default;
    /// Each new world starts the value at `initial`.
    explicit WorldStatic(T initial) : m_initial(initial), m_value(initial) {}

    T& get() {
        engine::World* world = engine::World::current();
        const std::uint64_t id = world ? world->id() : 0;
        if (id != m_worldId) {
            m_worldId = id;
            m_value = m_initial;
        }
        return m_value;
    }
    WorldStatic& operator=(const T& value) {
        get() = value;
        return *this;
    }

private:
    T m_initial{};
    T m_value{};
    std::uint64_t m_worldId = 0;
};
