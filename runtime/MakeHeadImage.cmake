# Cuts the linked Intel hex into the head image with makebin, at the size zorvBuild copies, which
# zorv_agreements writes into HEAD_SIZE_FILE. Run by the build and, included, by the
# reproducibility test.
# Usage: cmake -DMAKEBIN=makebin -DHEAD_SIZE_FILE=head_size.cmake -DIHX=head.ihx -DOUTPUT=head.bin
#              -P MakeHeadImage.cmake

include(${HEAD_SIZE_FILE})
execute_process(COMMAND ${MAKEBIN} -s ${HEAD_COPY_SIZE} ${IHX} ${OUTPUT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "makebin failed")
endif()
file(SIZE "${OUTPUT}" size)
if(NOT size EQUAL HEAD_COPY_SIZE)
  message(FATAL_ERROR "head image is ${size} bytes, not ${HEAD_COPY_SIZE}")
endif()
