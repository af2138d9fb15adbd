// The clone remap that Ref copies consult while a subtree is being cloned.
#include "engine/scene/Ref.h"

namespace engine::detail {
namespace {
thread_local const CloneRemap* t_remap = nullptr;
}
const CloneRemap* activeCloneRemap() {
    return t_remap;
}
void setActiveCloneRemap(const CloneRemap* remap) {
    t_remap = remap;
}
} // namespace engine::detail
