// The head image of the native build, carried inside the page module (generated HeadImage.cpp).
#pragma once

namespace zorv::web {

extern const unsigned char HEAD_IMAGE[];
extern const unsigned long HEAD_IMAGE_SIZE;

}  // namespace zorv::web
