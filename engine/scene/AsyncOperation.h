// Progress of a background scene load, with activation that can be held back.
#pragma once

namespace engine {

/// Progress runs from 0 to 0.9 while loading; with activation allowed it reaches 1 and the
/// operation is done once the scene has replaced the active one.
class AsyncOperation {
public:
    float progress() const { return m_progress; }
    bool isDone() const { return m_done; }
    bool allowSceneActivation() const { return m_allowActivation; }
    void setAllowSceneActivation(bool allow) { m_allowActivation = allow; }

private:
    friend class World;
    float m_progress = 0.0f;
    bool m_done = false;
    bool m_allowActivation = true;
};

} // namespace engine
