// The machines zorvPlay emulates: one table of each model's name on the command line, the
// emulator's model and what the runtime finds at boot, read by the options, the tests and the
// benchmarks alike.
#pragma once

#include <string_view>

#include "RuntimeInterface.h"

namespace zorv::player {

// The Game Boy (the default, so that figures stay comparable), the Game Boy Color, the Game Boy
// Advance (a Game Boy Color that says so at boot).
enum class GameBoyModel { DMG, CGB, AGB };

struct ModelRow {
    std::string_view name;  // as --model takes it
    GameBoyModel model;
    runtime::Model runtimeModel;  // the hModel the runtime keeps on this model
};

inline constexpr ModelRow MODEL_ROWS[] = {
    {"dmg", GameBoyModel::DMG, runtime::MODEL_DMG},
    {"cgb", GameBoyModel::CGB, runtime::MODEL_CGB},
    {"agb", GameBoyModel::AGB, runtime::MODEL_AGB},
};

// The row named `name`, or null.
constexpr const ModelRow* findModel(std::string_view name) {
    for (const ModelRow& row : MODEL_ROWS) {
        if (row.name == name) return &row;
    }
    return nullptr;
}

constexpr const ModelRow& modelRow(GameBoyModel model) {
    for (const ModelRow& row : MODEL_ROWS) {
        if (row.model == model) return row;
    }
    return MODEL_ROWS[0];
}

// The row of the model on which the runtime keeps `model` in hModel.
constexpr const ModelRow& modelRowOf(runtime::Model model) {
    for (const ModelRow& row : MODEL_ROWS) {
        if (row.runtimeModel == model) return row;
    }
    return MODEL_ROWS[0];
}

}  // namespace zorv::player
