// MusicHandler: the one-instance rule; the music itself is silent for now.
#include "core/MusicHandler.h"

#include "engine/scene/World.h"

void MusicHandler::awake() {
    if (instance && instance.get() != this) {
        world()->destroy(node());
        return;
    }
    instance = this;
    if (!node()->parent()) world()->dontDestroyOnLoad(node());
}

void MusicHandler::Play(MUSIC, bool) {}
void MusicHandler::StopMusic() {}
