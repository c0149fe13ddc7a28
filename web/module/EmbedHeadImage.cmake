# Writes HEAD_IMAGE's bytes into OUTPUT as a C++ array, the head image the page module carries.
file(READ ${HEAD_IMAGE} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT} "// Generated from head.gb.bin by EmbedHeadImage.cmake.\n#include \"HeadImage.h\"\n\nnamespace zorv::web {\n\n"
     "const unsigned char HEAD_IMAGE[] = {\n${bytes}};\nconst unsigned long HEAD_IMAGE_SIZE = ${size};\n\n}  // namespace zorv::web\n")
