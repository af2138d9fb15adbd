// Stack: remembers the tile's scale when it joins the ring.
#include "game/Stack.h"

#include "engine/scene/SceneNode.h"

void Stack::awake() {
    m_vOrgScale = m_vDesiredScale = node()->localScale();
}
