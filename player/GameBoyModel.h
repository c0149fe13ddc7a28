// The machines zorvPlay emulates.
#pragma once

namespace zorv::player {

// The Game Boy (the default, so that figures stay comparable), the Game Boy Color, the Game Boy
// Advance (a Game Boy Color that says so at boot).
enum class GameBoyModel { DMG, CGB, AGB };

}  // namespace zorv::player
