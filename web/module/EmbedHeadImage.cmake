# Writes HEAD_IMAGE's bytes into OUTPUT as the hex digits of a C++ string, which HeadImage.h turns
# into bytes at compile time: the head image the page module carries.
file(READ ${HEAD_IMAGE} hex HEX)
file(WRITE ${OUTPUT} "// Generated from head.gb.bin by EmbedHeadImage.cmake.\n#include \"HeadImage.h\"\n\n"
     "namespace zorv::web {\n\nnamespace {\nconstexpr char HEX[] = \"${hex}\";\n"
     "constexpr auto BYTES = bytesOfHex<sizeof HEX / 2>(HEX);\n}  // namespace\n\n"
     "const unsigned char* const HEAD_IMAGE = BYTES.data();\n"
     "const unsigned long HEAD_IMAGE_SIZE = BYTES.size();\n\n}  // namespace zorv::web\n")
