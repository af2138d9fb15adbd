// The game's scene manager (the general one as it is).
#pragma once

#include "ui/PWGameManager.h"

class GameManager : public engine::Behaviour<GameManager, PWGameManager> {};
