// A list of listeners a UI element calls (a button's click, a slider's change).
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

/// Listeners are called in the order they were added. A listener may add or remove listeners
/// (even itself) while it runs. Copying the event copies each listener's callable, so a listener
/// that captures Refs by value follows a cloned subtree: the clone's event calls the clone's parts.
template <class... Args> class UiEvent {
public:
    UiEvent() = default;
    UiEvent(const UiEvent& other) { copyFrom(other); }
    UiEvent& operator=(const UiEvent& other) {
        if (this != &other) {
            m_listeners.clear();
            copyFrom(other);
        }
        return *this;
    }

    /// Returns an id for removeListener.
    int addListener(std::function<void(Args...)> fn) {
        const int id = ++m_lastId;
        m_listeners.push_back({id, std::make_shared<std::function<void(Args...)>>(std::move(fn))});
        return id;
    }
    void removeListener(int id) {
        std::erase_if(m_listeners, [id](const Entry& e) { return e.id == id; });
    }
    void removeAllListeners() { m_listeners.clear(); }
    std::size_t listenerCount() const { return m_listeners.size(); }

    void invoke(Args... args) const {
        // Index loop plus a shared hold on the running callable: listeners may edit the list.
        for (std::size_t i = 0; i < m_listeners.size(); ++i) {
            const std::shared_ptr<std::function<void(Args...)>> fn = m_listeners[i].fn;
            if (fn && *fn) (*fn)(args...);
        }
    }

private:
    struct Entry {
        int id;
        std::shared_ptr<std::function<void(Args...)>> fn;
    };
    void copyFrom(const UiEvent& other) {
        m_lastId = other.m_lastId;
        m_listeners.reserve(other.m_listeners.size());
        for (const Entry& e : other.m_listeners)
            m_listeners.push_back({e.id, std::make_shared<std::function<void(Args...)>>(*e.fn)});
    }
    std::vector<Entry> m_listeners;
    int m_lastId = 0;
};

} // namespace engine
