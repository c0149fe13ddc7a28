// The machines the emulator tests run on: the Game Boy, and the Game Boy Color, where the runtime
// runs at double speed and sends on the fast serial clock. A test instantiates its suite with
// ON_EVERY_MODEL.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "GameBoyModel.h"

namespace zorv::emulator {

inline std::string modelName(const ::testing::TestParamInfo<player::GameBoyModel>& info) {
    return std::string(player::modelRow(info.param).name);
}

}  // namespace zorv::emulator

#define ON_EVERY_MODEL(suite)                                                                                         \
    INSTANTIATE_TEST_SUITE_P(Models, suite,                                                                           \
                             ::testing::Values(::zorv::player::GameBoyModel::DMG, ::zorv::player::GameBoyModel::CGB), \
                             ::zorv::emulator::modelName)
